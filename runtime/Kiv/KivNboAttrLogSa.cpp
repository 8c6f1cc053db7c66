/*
 * Ties an entity's adapter to its stream: it obtains ids through the demuxer, owes state to the
 * scheduler once the entity is announced, and parks changes that cannot go yet in a FlowOut.
 * Received markers steer the FlowIn in turn, and received modes and pins are applied to the
 * entity. An adapter on no stream has no demuxer, and then announcing, holding back and letting go
 * do nothing.
 */
#include <Kiv/Dir.h>
#include <Kiv/KivNboAttrLogSa.h>
#include <Kiv/NboAttrLog/Demuxer.h>

#include <algorithm>

namespace Kiv {

using Adapter = Entity::KivNboAttrLogSa;
using NboAttrLog::FlowOut;

void Adapter::kivOnInit() {
  if (auto* const demuxer = streamDemuxer()) demuxer->assignId(*this);
}

void Adapter::doEntityIdIs(EntityId id, NboAttrLog::Demuxer* demuxer, bool) {
  if (demuxer) demuxer->bind(*this, id);
}

void Adapter::doThis() {
  auto* const demuxer = streamDemuxer();
  if (!demuxer) return;
  announced_ = true;
  demuxer->scheduler().oweWholeState(*this);
  demuxer->scheduler().entityHasId(*kivNotifierEntity());
}

// The exchange clears the mark even without a demuxer, so one lone announcement leads to one
// resync at most.
void Adapter::kivOnMemberRecord() {
  // The peer has made a new member for it, and what it mirrored so far still refers to the lone copy.
  if (std::exchange(announcedAlone_, false) && streamDemuxer()) streamDemuxer()->roots().oweResync();
  doThis();
}

bool Adapter::convertedToWritable(bool) { return false; }

bool Adapter::readOnlyRemoteOk(AttributeId) const { return false; }

// Both hooks return false here, so the write is refused unless a derived adapter overrides one of
// them.
void Adapter::refuseUnlessExempt(AttributeId id) {
  if (readOnlyRemoteOk(id) || convertedToWritable(false)) return;
  throwInternalException("write-update from readonly proxy: " + kivNotifierEntity()->fullName() +
                         " peerName: " + nboAttrLogOut()->peerName());
}

// A blocked text never goes now; the parked state is freed only if the interrupted attribute is
// this very one. An abort is left pending only for a transfer that is still open.
bool Adapter::prepareImmediateTransmission(AttributeId id, bool blocked) {
  if (blocked && flowOut_ && flowOut_->interruptedAttribute() == id) {
    if (flowOut_->transferIsOpen()) flowOut_->pendingAbortIs(id);
    flowOut_->attrIdIs(id);
    freeResyncState(flowOut_);
  }
  return !blocked;
}

FlowOut* Adapter::holdBack(AttributeId id) {
  auto* const demuxer = streamDemuxer();
  if (!demuxer || demuxer->closed()) return nullptr;
  // Read before `createFlowOut` fills `flowOut_`: a new FlowOut takes the id in either mode, an
  // existing one only under flow control.
  bool const isNew = !flowOut_;
  demuxer->createFlowOut(*this, FlowOut::nothing);
  if (isNew || flags().has(Flag::flowControlled)) flowOut_->attrIdIs(id);
  demuxer->scheduler().oweLap(*this);
  return flowOut_.get();
}

FlowOut* Adapter::holdBackBlocked(AttributeId id) {
  // During a pass the FlowOut at hand is used, because `holdBack` would owe another lap. Outside a
  // pass `holdBack` may return null, which is handed on.
  FlowOut* const owed = flags().has(Flag::inFlowOut) ? flowOut_.get() : holdBack(id);
  if (owed) owed->set(FlowOut::blocked, true);
  return owed;
}

void Adapter::abortTransfer() {
  if (!flowOut_) return;
  if (flowOut_->transferIsOpen()) {
    sendTransactionMarker(flowOut_->interruptedAttribute(), AttrTransactionType::abort, 0);
  }
  flowOut_->bookmarkDel();
}

void Adapter::sendTransactionMarker(AttributeId id, AttrTransactionType type, U32 count) {
  auto const& out = nboAttrLogOut();
  // The length is fixed in advance at 3 * 4 = 12 bytes, so the body must stay exactly three U32
  // words.
  auto const header = NboAttrLog::MsgHeader::fixed(entityId_, NboAttrLog::RecordId::transactionMarker, 3 * sizeof(U32));
  writeRecord(out, header, [&] { out << id << static_cast<U32>(type) << count; });
}

// A begin turns the FlowIn to its attribute. After a begin for 7, an end for 9 changes nothing,
// while an end or abort for 7 deletes the FlowIn.
void Adapter::handleAttrTransaction(AttributeId id, AttrTransactionType type, U32) {
  if (!flowIn_) return;
  if (type == AttrTransactionType::begin) {
    flowIn_->aidIs(id);
  } else if (flowIn_->aid() == id && (type == AttrTransactionType::end || type == AttrTransactionType::abort)) {
    streamDemuxer()->flowInDel(entityId_);
  }
}

void Adapter::applyIsNondestructing(bool value) {
  Entity& entity = *kivNotifierEntity();
  // What this process has pinned by itself is not the stream's to undo.
  pinnedByPeer_ = value && (!entity.isNondestructing() || isPinnedByAnyPeer());
  // Must follow the test above, which needs the earlier state: if only this process had pinned the
  // entity, a received true leaves `pinnedByPeer_` false.
  entity.isNondestructingIs(value);
}

bool Adapter::isPinnedByAnyPeer() const {
  auto const adapters = kivNotifierEntity()->kivAdapters();
  return pinnedByPeer_ ||
         std::any_of(adapters.begin(), adapters.end(), [](auto const& adapter) { return adapter->pinnedByPeer_; });
}

void Adapter::applySyncMode(SyncMode mode) {
  Ptr<Entity> const entity = kivNotifierEntity();
  // Going through the entity's own adapters touches no stream that another thread may be serving.
  for (auto const& twin : entity->kivAdapters()) {
    // Without the check for an assigned id, adapters that have none yet could pass for twins.
    if (!entityId_.isAssigned() || twin->entityId() != entityId_ || !twin->streamDemuxer()) continue;
    FlagScope const suspended(twin->flags(), Flag::suspended);
    twin->syncModeIs(mode);
  }
  if (msgChannel()) msgChannel()->modeIs(MsgChannel::Constrainer::KivEntry::Mode::syncModeChanged);

  auto* const dir = dynamic_cast<Dir*>(entity->parent().get());
  if (mode != SyncMode::synced || !dir) return;
  flags().clear(Flag::applying);
  Dir::Entry* const entry = dir->entry(entity->name());
  // The name may by now belong to another entity, whose entry must not be marked as synced.
  if (entry && entry->entity() == entity) entry->modeIs(Dir::Entry::Mode::synced);
}

void Adapter::doRemountSelf(Ptr<NboAttrLog::Out> const& out) {
  Ptr<NboAttrLog::Out> const destination = out;  // NOLINT(performance-unnecessary-copy-initialization): may be ours
  Ptr<Entity> const entity = kivNotifierEntity();
  // Held by a Ptr because `settle` is still called on it after the adapter has moved to the new
  // stream.
  Ptr<NboAttrLog::Demuxer> const former = streamDemuxer();
  if (former) former->forget(*this);
  if (entity) remountMembers();
  nboAttrLogOutIs(destination);
  if (former) former->settle();

  if (!entity || !streamDemuxer()) return;
  kivOnInit();
  doSerializeOrphan();
}

void Adapter::onZeroReferences() {
  if (auto* const demuxer = streamDemuxer()) demuxer->letGo(*this);
}

void Adapter::onNotificationException(AttributeId) {
  if (auto* const demuxer = streamDemuxer()) demuxer->writerFailed();
}

}  // namespace Kiv
