#pragma once

#include <Kiv/HashMap.h>
#include <Kiv/StreamAdapter.h>

namespace Kiv {

namespace NboAttrLog {
class Roots;
class Scheduler;
}  // namespace NboAttrLog

/// The runtime's half of an entity's attribute-log adapter: its identity on the stream, and the services that
/// the writers and readers of every type call. From the moment it has an id, its stream holds it.
class Entity::KivNboAttrLogSa : public StreamAdapter {
 public:
  /// Holds `Flag::inFlowOut` for a pass.
  struct HandlingScheduledFlowOutAnchor : FlagScope {
    explicit HandlingScheduledFlowOutAnchor(KivNboAttrLogSa& adapter)
        : FlagScope(adapter.flags(), Flag::inFlowOut, adapter.flowOut() != nullptr) {}
  };

  EntityId fwkKey() const { return entityId_; }
  /// True once the peer knows the entity by this adapter's id.
  bool isAnnounced() const { return announced_; }

  /// Gives the adapter an id of this end's, unless it is on the stream already.
  void kivOnInit();
  /// Takes the id that the peer has given the entity, in place of any other.
  void doEntityIdIs(EntityId id, NboAttrLog::Demuxer* demuxer, bool = true);
  /// Follows a record that announces the entity. The peer may just have made it anew, so its whole state is owed.
  void doThis();
  /// The same, after a member record.
  void kivOnMemberRecord();

  /// True while a transfer of that attribute is coming in on this stream.
  bool handlingFlowInFor(AttributeId id) const { return flowIn_ && flowIn_->aid() == id; }
  /// Whether a read-only end may write after all. Access never changes behind the publisher's back here.
  virtual bool convertedToWritable(bool);
  /// Whether a read-only peer may write this attribute after all. None is exempt here.
  virtual bool readOnlyRemoteOk(AttributeId id) const;
  /// Throws InternalException when the peer may not write the attribute.
  void checkPeerMayWrite(AttributeId id) {
    if (flags().has(Flag::readOnlyPeer)) [[unlikely]] {
      refuseUnlessExempt(id);
    }
  }

  /// Asked before a write on a stream without flow control: true when it may go now. A text that is
  /// `blocked` has been superseded, so what was parked of it is given up.
  virtual bool prepareImmediateTransmission(AttributeId id, bool blocked);
  /// Creates the FlowOut if there is none, and owes it another lap. Null when the adapter is on no stream.
  NboAttrLog::FlowOut* holdBack(AttributeId id);
  /// The same for an attribute that cannot name an entity yet: sets the blocked mark and owes no further lap.
  NboAttrLog::FlowOut* holdBackBlocked(AttributeId id);
  /// Gives up the interrupted transfer, if there is one, and tells the peer at once. It stays owed.
  void abortTransfer();
  void sendTransactionMarker(AttributeId id, AttrTransactionType type, U32 count);
  /// The runtime's part of a received marker: the FlowIn follows the transfer, and ends with it.
  virtual void handleAttrTransaction(AttributeId id, AttrTransactionType type, U32 count);

  /// Applies a received `isNondestructing`. The stream undoes it when it lets the entity go.
  void applyIsNondestructing(bool value);
  /// To be called when `isNondestructing` has changed, by whoever's hand.
  void noteIsNondestructing() { pinnedByPeer_ = pinnedByPeer_ && kivNotifierEntity()->isNondestructing(); }
  /// Applies a received sync mode to this adapter and to its twins: the entity's adapters with the same id.
  void applySyncMode(SyncMode mode);

  /// Leaves the stream for `out`, where the entity is announced anew; or for none. The adapters of its members
  /// leave the old stream with it. The caller must hold the adapter.
  virtual void doRemountSelf(Ptr<NboAttrLog::Out> const& out);

  /// Releases the id and leaves the stream.
  void onZeroReferences() override;
  /// Records a write to a read-only mirror as the stream's last error. Any other failure has lost a change,
  /// and closes the stream.
  void onNotificationException(AttributeId id) override;

 protected:
  KivNboAttrLogSa(Flags bits, U32 /*count*/, Ptr<NboAttrLog::Out> const& out, PtrInterface* channel)
      : StreamAdapter(bits, out, channel) {}

  /// The middle of `doRemountSelf`: the adapter has given up its id, and `nboAttrLogOut()` is still the old one.
  virtual void remountMembers() = 0;

 private:
  friend NboAttrLog::Demuxer;
  friend NboAttrLog::Roots;
  friend NboAttrLog::Scheduler;
  friend HashMap<KivNboAttrLogSa, EntityId, KivNboAttrLogSa>;

  void refuseUnlessExempt(AttributeId id);
  bool isPinnedByAnyPeer() const;

  bool announced_ = false;
  bool announcedAlone_ = false;  // by a create-entity record of this end's
  bool pinnedByPeer_ = false;
  bool scheduled_ = false;
  Ptr<Entity> held_;  // the entity, while it goes by the peer's id
  Ptr<KivNboAttrLogSa> fwkHmNext;
};

}  // namespace Kiv
