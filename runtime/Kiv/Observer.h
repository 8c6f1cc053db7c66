// How a generic tool hears changes: at once, or when its host drains an activity.
#pragma once

#include <Kiv/GenericIf.h>

#include <deque>

namespace Kiv {

/// Hears the changes of the entity behind one generic interface. Neither keeps the other alive, and either may
/// be dropped at any time, also from inside `onAttribute`. A change of `isNondestructing` is not reported.
class GenericIf::Observer : public PtrInterface, public ListLink<GenericIf::Observer> {
 public:
  /// Without an activity the observer is immediate: it hears each change inside the writer's call.
  /// With one it is deferred until that is drained. Changes are merged meanwhile: several keys of a collection
  /// are reported as one change without a key, and changes of several attributes as a change of all.
  explicit Observer(Ptr<ActivityConfig> activity = nullptr);
  ~Observer() override;

  /// Observes `interface`, or nothing for null. The observers of one interface share their activity, or their
  /// lack of one: otherwise this throws InternalException, and a `clone()` is what to observe.
  void notifierIs(Ptr<GenericIf> const& interface);
  /// Null once the interface is gone.
  Ptr<GenericIf> notifier() const;

  /// `key` is null when the attribute has changed as a whole, or at several keys.
  virtual void onAttribute(AttributeId id, Ptr<GenericIf const> const& key) = 0;
  /// `onAttribute` has thrown. The other observers are still told, and what this throws in turn is dropped.
  virtual void onNotificationException(AttributeId id);

  void zeroReferencesIs(bool) override;

 private:
  friend ActivitySm;

  Ptr<ActivityConfig> activity_;
  Ptr<ActivitySm> machine_;
};

/// The observers of one interface, and where their deferred replay stands.
class ActivitySm : public PtrInterface {
 public:
  explicit ActivitySm(GenericIf& owner) : owner_(&owner) {}

  /// Whether the change that is about to be reported must wait for a drain. If so, the replay is scheduled.
  bool defer();
  /// While set, the next report is part of a replay and goes through.
  void dispatchingIs(bool dispatching) { dispatching_ = dispatching; }
  void report(AttributeId id, Ptr<GenericIf const> const& key);
  void ownerGone() { owner_ = nullptr; }

 private:
  friend ActivityConfig;
  friend GenericIf::Observer;

  ActivityConfig* activity() const { return observers_.empty() ? nullptr : observers_.head()->activity_.get(); }

  GenericIf* owner_;
  ListRaw<GenericIf::Observer> observers_;
  ActivityConfig* scheduledOn_ = nullptr;
  bool dispatching_ = false;
};

/// The interfaces whose deferred observers have something to hear. The host drains it from its own loop.
class ActivityConfig : public PtrInterface {
 public:
  ~ActivityConfig() override;

  bool idle() const { return scheduled_.empty(); }
  /// Replays what has been deferred so far. What the observers change meanwhile is heard by the next call at
  /// the latest.
  void drain();

 private:
  friend ActivitySm;

  std::deque<Ptr<ActivitySm>> scheduled_;
};

}  // namespace Kiv
