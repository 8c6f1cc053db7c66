#pragma once

#include <Kiv/Flags.h>
#include <Kiv/ListRaw.h>
#include <Kiv/PtrInterface.h>
#include <Kiv/String8.h>

namespace Kiv {

class ActivityConfig;
class ActivitySm;
class Entity;

/// An object that stands for or watches one entity, its notifier: the base of reactors, adapters and generic
/// interfaces. It holds a count on its notifier unless it is weak. A weak one that outlives its notifier has none.
class PtrInterface::NotifieeConst : public PtrInterface, public ListLink<PtrInterface::NotifieeConst> {
 public:
  using Kiv_BitSet = Flags;

  /// Values of `pendingAttributeId()` besides the id of the one attribute that has changed.
  static constexpr AttributeId nothingPending = 0;
  static constexpr AttributeId replayAll = -1;
  static constexpr AttributeId replayAllWithoutKeys = -2;

  ~NotifieeConst() override;

  /// Null, or an object that is no `watchedType()`, leaves it without a notifier.
  virtual void notifierIs(Ptr<PtrInterface const> const& notifier);
  Entity* rawNotifier() const { return notifier_; }
  virtual KivType const* watchedType() const;
  /// The notifier's name; empty without one.
  Name name() const;

  bool isRegisteredNotifiee() const { return registered_; }
  virtual void isRegisteredNotifieeIs(bool registered) const;

  bool isWeakReference() const { return weak_; }
  void isWeakReferenceIs(bool weak);

  /// Switching off unregisters; switching on registers again what was registered then.
  void hasNotificationActiveIs(bool active) override;
  /// Parks the object, which marks it for deletion, or revives it.
  virtual void kivDoZombieReactors(bool parked);

  Flags const& flags() const { return flags_; }
  Flags& flags() { return flags_; }

  /// The object for which this one acts: itself, unless it forwards to another.
  virtual Ptr<NotifieeConst> kivReactor() const;
  virtual NotifieeConst* kivRawReactor() const;
  virtual bool isStreamAdapter() const;

  /// The notifier has lost its last count and is about to be destroyed.
  virtual void onZeroReferences();
  /// The handler of this attribute has thrown. The exception is still current, so `throw;` reaches it.
  virtual void onNotificationException(AttributeId id);

  /// Asked before a change is reported. True: it has been deferred, `pendingCount` (if given) has risen,
  /// stopping at 255, and `handleNotification` will be called.
  bool kivOnAttribute(AttributeId id, U8* pendingCount);
  AttributeId pendingAttributeId() const { return pendingAttributeId_; }
  void pendingAttributeIdIs(AttributeId id) { pendingAttributeId_ = id; }
  /// Replays what `pendingAttributeId()` names. This default only clears it.
  virtual void handleNotification(ActivityConfig* activity);
  /// The state of this object's observers; null when it never had one.
  virtual ActivitySm* actsm();
  /// Lets the next report of a replay through, where it would be deferred again.
  static void redispatch(ActivitySm* machine);

 protected:
  NotifieeConst() = default;

  /// Makes `entity` the notifier, whatever its type.
  void watch(Entity* entity);

 private:
  friend Entity;

  Flags flags_ = Flag::mayWrite;
  AttributeId pendingAttributeId_ = nothingPending;
  Entity* notifier_ = nullptr;  // counted unless weak_
  mutable bool registered_ = false;
  bool weak_ = false;
};

}  // namespace Kiv
