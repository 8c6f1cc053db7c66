#pragma once

#include <Kiv/KivType.h>
#include <Kiv/NboAttrLog/Protocol.h>
#include <Kiv/NotifieeConst.h>

#include <vector>

namespace Kiv {

/// A named object with attributes, whose changes reach its reactors synchronously. A parent owns its members;
/// a member's link to its parent owns nothing. One tree, with its reactors and links, is used by one thread
/// at a time.
class Entity : public PtrInterface {
 public:
  class KivNboAttrLogSa;

  /// The base of every reactor interface. A reactor hears its notifier while it is registered.
  class NotifieeConst : public PtrInterface::NotifieeConst, public ListLink<NotifieeConst> {
   public:
    ~NotifieeConst() override;

    /// Accepts an entity that shares a model type with this interface; anything else counts as none.
    void notifierIs(Ptr<PtrInterface const> const& notifier) override;
    /// The reactor of an attribute-log adapter goes to the head of the notifier's list, any other to its tail.
    void isRegisteredNotifieeIs(bool registered) const override;
    void zeroReferencesIs(bool) override;

    virtual void onIsNondestructing() {}

    /// How many levels of the notifier's type, counted from Entity, this reactor has handlers for.
    U8 reach() const { return reach_; }

   private:
    void link();
    void unlink();

    U8 reach_ = 0;
  };
  using Notifiee = NotifieeConst;

  /// The number of model types between Entity and this class, itself included.
  static constexpr U8 kivDepth = 0;

  explicit Entity(Name name) : name_(std::move(name)) {}
  /// Reactors that are still watching are not told; they are left without a notifier.
  ~Entity() override;

  static KivType* _fwkType();
  KivType* fwkType() const override;

  Name const& name() const { return name_; }
  /// The names from the topmost ancestor down, joined by slashes.
  String8 fullName() const;

  Ptr<Entity> parent() const { return parent_; }
  void parentIs(Ptr<Entity> const& parent) { parent_ = parent.get(); }
  AttributeId parentAttrId() const { return parentAttrId_; }
  void parentAttrIdIs(AttributeId id) { parentAttrId_ = id; }
  /// The parent's attribute that holds this entity; null without a parent.
  Ptr<KivAttr const> parentAttr() const;

  virtual String8 attributeString(AttributeId id) const;

  /// Notifies `onIsNondestructing` of a change.
  void isNondestructingIs(bool value) override;
  /// Notifies `onZeroReferences`.
  void zeroReferencesIs(bool) override;

  ListRaw<NotifieeConst> const& reactors() const { return reactors_; }

  /// The notification pass: calls `handler`, which the reactor interface at `depth` declares, on the reactors
  /// that are registered now, in list order. What a handler throws goes to that reactor's
  /// `onNotificationException` and the pass goes on; what that throws in turn ends it.
  template <class... Key>
  [[gnu::noinline]] void kivNotify(AttributeId id, U8 depth, void (NotifieeConst::*handler)(Key...),
                                   Key const&... key) const {
    for (SnapshotIterator<NotifieeConst> reactor(reactors_); reactor; ++reactor) {
      if (reactor->reach() < depth) continue;
      try {
        Expect const expect(Exception::Id::any);
        ((*reactor).*handler)(key...);
      } catch (...) {
        reactor->onNotificationException(id);
      }
    }
  }

  virtual bool kivHasAttrLogInterface() const;
  /// The adapter that serves `out`, or null. For a null `out`: one that has no output, or whose id a live peer gave.
  virtual Ptr<KivNboAttrLogSa> kivNboAttrLogSa(Ptr<NboAttrLog::Out const> const& out) const;
  /// Another adapter of this entity, with an id on a live stream, on the message channel of `other`; or null.
  virtual Ptr<KivNboAttrLogSa> kivNboAttrLogSaForMsgChannel(Ptr<KivNboAttrLogSa> const& other) const;
  /// Finds the adapter on `out` and gives it `bits`, or creates it. Writes no record. The caller holds the
  /// adapter until it has an id. Throws RangeException for a null `out`.
  virtual ValidPtr<KivNboAttrLogSa> kivNboAttrLogSaIs(Flags bits, U32 count, Ptr<NboAttrLog::Out> const& out,
                                                      PtrInterface* channel);
  /// Makes the stream forget the adapter on `out` and returns it, still registered here; null when there is none.
  virtual Ptr<KivNboAttrLogSa> kivNboAttrLogSaDel(Ptr<NboAttrLog::Out const> const& out);
  /// Every adapter that hears this entity, on any stream.
  std::vector<Ptr<KivNboAttrLogSa>> kivAdapters() const;

  /// The id by which a record on `out` names this entity. When the peer does not know it yet, `introduce`
  /// announces it ahead of the open record; without that, throws EntityIdUnavailableException.
  virtual EntityId entityId(Ptr<NboAttrLog::Out const> const& out, bool introduce, bool = true, bool = true);

 private:
  friend PtrInterface::NotifieeConst;

  AttributeId parentAttrId_ = 0;
  Name name_;
  Entity* parent_ = nullptr;
  ListRaw<NotifieeConst> reactors_;
  ListRaw<PtrInterface::NotifieeConst> weakWatchers_;
};

/// `object` as a T, or null when it is null or of another type. Like a reactor's notifier, the result is mutable.
template <class T>
T* entityCast(PtrInterface const* object) {
  if (!object || !object->fwkType()->isA(T::_fwkType())) return nullptr;
  return const_cast<T*>(static_cast<T const*>(object));
}

}  // namespace Kiv
