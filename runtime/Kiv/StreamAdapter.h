#pragma once

#include <Kiv/MsgChannel.h>
#include <Kiv/NboAttrLog/FlowIn.h>
#include <Kiv/NboAttrLog/FlowOut.h>
#include <Kiv/NboAttrLog/Out.h>

namespace Kiv {

using EntityUriPath = String8;

/// Where the two ends of a connection keep an entity. A link names its entities by id, and leaves both empty.
struct ConnectDesc {
  EntityUriPath local;
  EntityUriPath remote;
};

/// What an entity type implements to mirror one entity into one stream, and what it knows of that stream.
class StreamAdapter : public PtrInterface::NotifieeConst {
 public:
  enum class SyncMode : U32 { unsynced = 0, synced = 1, syncing = 2 };
  /// The markers around the transfer of a whole collection.
  enum class AttrTransactionType : U32 { begin = 0, abort = 1, end = 2 };
  struct DeserializationOptions {
    NboAttrLog::RecordKind kind = NboAttrLog::RecordKind::plain;
  };

  /// Throws RangeException for a number that is no SyncMode.
  static SyncMode SyncModeInstance(U32 number);

  bool isStreamAdapter() const final { return true; }
  Entity* kivNotifierEntity() const { return rawNotifier(); }

  /// Null once the adapter has left its stream.
  Ptr<NboAttrLog::Out> const& nboAttrLogOut() const { return out_; }
  NboAttrLog::Demuxer* streamDemuxer() const { return out_ ? demuxFor(out_->reverseLog()) : nullptr; }
  EntityId entityId() const { return entityId_; }
  /// True when the adapter goes by the id that the peer gave its own entity.
  bool hasUnifiedEntityId() const { return entityId_.isThePeers(); }

  Ptr<MsgChannel::Constrainer::KivEntry> const& msgChannel() const { return msgChannel_; }
  void msgChannelIs(Ptr<MsgChannel::Constrainer::KivEntry> entry) { msgChannel_ = std::move(entry); }
  SyncMode syncMode() const { return syncMode_; }
  virtual void syncModeIs(SyncMode mode);

  /// What is held back; null when nothing is.
  Ptr<NboAttrLog::FlowOut> const& flowOut() const { return flowOut_; }
  bool continueFlowOut() const { return out_ && out_->continueFlowOut(); }

  /// Makes this type's FlowOut, owing every attribute from `start` on.
  virtual Ptr<NboAttrLog::FlowOut> flowOutIs(Ptr<NboAttrLog::Out> const& out, ConnectDesc const& desc, bool flag,
                                             AttributeId start) = 0;
  /// One pass: resends what is held back from attribute `from` on, and returns where to resume; 0 at the end.
  virtual AttributeId handleAttrFlowOut(AttributeId from) = 0;
  /// The attribute that is resent after `id`; 0 after the last.
  virtual AttributeId attributeAfter(AttributeId id) const = 0;
  /// Marks a single-valued attribute for the next lap.
  virtual void holdBackAttribute(AttributeId id) = 0;
  /// Drops the bookmark or parked text of `flowOut`'s current attribute.
  virtual void freeResyncState(Ptr<NboAttrLog::FlowOut> const& flowOut);

  /// Writes the create-entity record.
  virtual void doSerializeOrphan() = 0;
  /// Writes the records of the entity's members.
  virtual void kivInstantiateSerialize() = 0;
  /// Acts as if the entity had just notified attribute `id`; for a collection, `key` points to the key.
  virtual void doNotification(AttributeId id, void* key) = 0;

  /// Reads one record with `size` bytes of payload. Without `in` it comes from the output's reverse log and is
  /// applied. With `in` it is consumed, and answered with the entity's own state.
  virtual void handleAttrDeserialization(AttributeId id, DeserializationOptions options, U32 size,
                                         Ptr<NboAttrLog::In> const& in) = 0;
  /// A record that the type does not know. It is counted and skipped, so that a newer peer may have more attributes.
  virtual void doBaseKivNboAttrLogSaMsg(AttributeId id, DeserializationOptions options, U32 size,
                                        Ptr<NboAttrLog::In> const& in);

  /// Throws ReadOnlyException. `attribute` is null when the type was never described.
  [[noreturn]] void doThrowReadOnly(KivAttr const* attribute) const;
  /// Gives a member's adapter the flags that come from the stream and are not inherited with the others.
  void doFixChildFlags(Ptr<StreamAdapter> const& child) const;

 protected:
  /// The adapter starts with notification off. `channel` counts only if it is a KivEntry.
  StreamAdapter(Flags bits, Ptr<NboAttrLog::Out> const& out, PtrInterface* channel);

  void nboAttrLogOutIs(Ptr<NboAttrLog::Out> out);

  EntityId entityId_;
  Ptr<NboAttrLog::FlowOut> flowOut_;
  Ptr<NboAttrLog::FlowIn> flowIn_;

 private:
  Ptr<NboAttrLog::Out> out_;
  Ptr<MsgChannel::Constrainer::KivEntry> msgChannel_;
  SyncMode syncMode_ = SyncMode::unsynced;
};

}  // namespace Kiv
