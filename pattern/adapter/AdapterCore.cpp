#include <pattern/adapter/AdapterCore.h>

#include <algorithm>
#include <optional>

namespace Kiv::Pattern {

using NboAttrLog::FlowOut;
using NboAttrLog::In;

void Incoming::skipRestOfElement() const {
  if (elementLength == 0) return;
  std::size_t const consumed = origin - in->available();
  if (elementLength < consumed) In::throwMalformed("envelope's element is shorter than its parameters");
  in->nextBytes(elementLength - consumed);
}

bool Replicator::resend(AdapterCore& adapter, PendingState& pending) const {
  if (pending.bit(slot)) notify(adapter, nullptr);
  return true;
}

ReplicatorTable::ReplicatorTable(KivType const* type, ReplicatorTable const* base,
                                 std::vector<Replicator const*> const& own)
    : type_(type), firstOwnId_(own.empty() ? FlowOut::nothing : own.front()->slot.id) {
  if (base) rows_ = base->rows_;
  rows_.insert(rows_.end(), own.begin(), own.end());
  for (Replicator const* const row : rows_) {
    auto const id = static_cast<std::size_t>(row->slot.id);
    if (id < byId_.size()) throwInternalException("attribute ids of " + type->name() + " do not ascend");
    byId_.resize(id);
    byId_.push_back(row);
    hasMembers_ |= isInstantiating(row->slot.kind);
    hasTransfers_ |= isInstantiating(row->slot.kind) || isKeyed(row->slot.kind) || row->slot.kind == Kind::text;
  }
}

ReplicatorTable::Rows ReplicatorTable::from(AttributeId id) const {
  if (id >= firstOwnId_ && !find(id)) return {};
  return {std::find_if(rows_.begin(), rows_.end(), [id](auto* row) { return row->slot.id >= id; }), rows_.end()};
}

void AdapterCore::attach(Entity* entity) {
  isWeakReferenceIs(flags().has(Flag::weak));
  watch(entity);
  followSyncMode();
}

bool AdapterCore::mayWriteNow(Slot const& slot) {
  bool const room = nboAttrLogOut()->hasSufficientBuffer();
  if (flags().has(Flag::flowControlled)) return flags().has(Flag::inFlowOut) || (room && !flags().has(Flag::deferred));
  return isKeyed(slot.kind) ? prepareImmediateTransmission(slot.id, false) && room
                            : prepareImmediateTransmission(slot.id, !room);
}

bool AdapterCore::writeOrMark(Slot const& slot) {
  if (!mayWriteNow(slot)) {
    if (holdBack(slot.id)) pending()->bitIs(slot, true);
    return false;
  }
  if (pending() && !flags().has(Flag::flowControlled)) pending()->bitIs(slot, false);
  return true;
}

void AdapterCore::markBlocked(Slot const& slot) {
  if (holdBackBlocked(slot.id)) pending()->bitIs(slot, true);
}

void AdapterCore::holdBackAttribute(AttributeId id) {
  if (holdBack(id)) pending()->bitIs(table_->find(id)->slot, true);
}

void AdapterCore::bindMember(Entity& member) {
  auto const& out = nboAttrLogOut();
  if (!out) return;
  Ptr<In> const& in = out->reverseLog();
  auto const adapter = member.kivNboAttrLogSaIs(memberBits(), 1, out, msgChannel().get());
  adapter->doEntityIdIs(in->nextEntityId(), demuxFor(in), true);
  if (!entityId().isAssigned()) in->lastEntityIdIs(entityId());
  adapter->flags().clear(Flag::stale);
}

void AdapterCore::noteUpdate() const {
  if (msgChannel()) msgChannel()->modeIs(MsgChannel::Constrainer::KivEntry::Mode::updated);
}

AttributeId AdapterCore::handleAttrFlowOut(AttributeId from) {
  HandlingScheduledFlowOutAnchor const anchor(*this);
  Ptr<PendingState> const owed = pending();
  if (!owed || !kivNotifierEntity()) return 0;

  owed->set(FlowOut::blocked, false);
  while (!owed->pendingAborts().empty()) {
    AttributeId const id = owed->pendingAborts().front();
    sendTransactionMarker(id, AttrTransactionType::abort, 0);
    owed->pendingAbortDel(id);
  }

  Replicator const* previous = nullptr;
  for (Replicator const* const row : table_->from(from)) {
    AttributeId const id = row->slot.id;
    if (id != from && !continueFlowOut()) {
      // Only a collection or a text is worth asking whether it was the last thing owed.
      bool const wasLong = previous && (isKeyed(previous->slot.kind) || previous->slot.kind == Kind::text);
      return wasLong && !owed->hasDirtyAttributes() ? 0 : id;
    }
    owed->attrIdIs(id);
    if (!row->resend(*this, *owed) || owed->has(FlowOut::blocked)) return id;
    previous = row;
  }
  return 0;
}

AttributeId AdapterCore::attributeAfter(AttributeId id) const {
  auto const rest = table_->from(id);
  return rest.size() > 1 ? rest[1]->slot.id : 0;
}

void AdapterCore::kivInstantiateSerialize() {
  if (!kivNotifierEntity()) return;
  for (Replicator const* const row : table_->rows()) row->instantiate(*this);
}

void AdapterCore::remountMembers() {
  for (Replicator const* const row : table_->rows()) row->detachMembers(*this);
}

void AdapterCore::doNotification(AttributeId id, void* key) {
  Replicator const* const row = table_->find(id);
  if (row && kivNotifierEntity() && (id > 0 || isKeyed(row->slot.kind))) row->notify(*this, key);
}

void AdapterCore::handleAttrDeserialization(AttributeId id, DeserializationOptions options, U32 size,
                                            Ptr<In> const& given) {
  if ((!given && !nboAttrLogOut()) || !kivNotifierEntity()) return;
  Ptr<In> const in = given ? given : nboAttrLogOut()->reverseLog();
  std::optional<FlagScope> applying;
  if (!given) {
    if (flags().has(Flag::applying)) throwInternalException("entity reactor is already active");
    applying.emplace(flags(), Flag::applying);
    checkPeerMayWrite(id);
  }

  if (id == NboAttrLog::RecordId::syncMode) return applySyncMode(SyncModeInstance(in->nextU32()));
  Incoming record{in, given != nullptr, size, in->available()};
  bool const isEnvelope = id == NboAttrLog::RecordId::envelope || id == -NboAttrLog::RecordId::envelope;
  AttributeId const carried = isEnvelope && table_->hasMembers() ? openEnvelope(id, record) : id;

  Replicator const* const row = table_->find(carried);
  record.removal = carried < 0;
  if (row && (!record.removal || isKeyed(row->slot.kind) || isInstantiating(row->slot.kind))) {
    row->receive(*this, record);
  } else {
    doBaseKivNboAttrLogSaMsg(id, options, size, given);
  }
}

AttributeId AdapterCore::openEnvelope(AttributeId id, Incoming& record) const {
  In& in = *record.in;
  std::size_t const length = in.nextU16();
  record.elementLength = in.nextU16();
  if (length > record.origin || record.elementLength > record.origin) {
    In::throwMalformed("envelope is longer than its record");
  }

  auto const consumed = [&] { return record.origin - in.available(); };
  while (consumed() < length) {
    AttributeId const listed = in.nextint();
    Replicator const* const row = table_->find(listed);
    if (!row || !isInstantiating(row->slot.kind)) continue;
    if (consumed() > length) In::throwMalformed("envelope ends inside an attribute id");
    in.nextBytes(length - consumed());
    id = listed;
  }
  if (id > 0) in.nextU32();
  return id;
}

void AdapterCore::handleAttrTransaction(AttributeId id, AttrTransactionType type, U32 count) {
  auto* const demuxer = streamDemuxer();
  // A transfer that begins silences its attribute here until the runtime ends it, at its end or abort marker.
  bool const opens = type == AttrTransactionType::begin && !flowIn_ && !flags().has(Flag::suspended);
  if (demuxer && table_->hasTransfers() && opens) demuxer->flowInIs(entityId())->aidIs(id);
  Replicator const* const row = id > 0 ? table_->find(id) : nullptr;
  if (row && kivNotifierEntity()) row->transaction(*this, type);
  KivNboAttrLogSa::handleAttrTransaction(id, type, count);
}

void AdapterCore::syncModeIs(SyncMode mode) {
  KivNboAttrLogSa::syncModeIs(mode);
  followSyncMode();
}

void AdapterCore::followSyncMode() {
  if (!flags().has(Flag::applying) || !streamDemuxer()) return;
  if (streamDemuxer()->state() > NboAttrLog::Demuxer::State::open) return;
  auto const type = syncMode() == SyncMode::syncing ? AttrTransactionType::begin : AttrTransactionType::end;
  for (Replicator const* const row : table_->rows()) {
    if (isKeyed(row->slot.kind) || hasChildren(row->slot.kind)) handleAttrTransaction(row->slot.id, type, 0);
  }
}

}  // namespace Kiv::Pattern
