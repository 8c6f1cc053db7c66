#include <pattern/adapter/TextReplicator.h>

namespace Kiv::Pattern {
namespace {

using Position = String8::IteratorConst;

/// Outside a pass, a piece goes only into this much free space.
constexpr std::size_t roomForImmediatePiece = 0xc000;

/// True when it was the last.
bool writePiece(AdapterCore& adapter, AttributeId id, Position& at) {
  auto const& out = adapter.nboAttrLogOut();
  writeRecord(out, NboAttrLog::MsgHeader::variable(adapter.entityId(), id), [&] { out << at; });
  return at.rest().empty();
}

bool continueInPass(AdapterCore& adapter, AttributeId id, String8 const& text) {
  PendingState& pending = *adapter.pending();
  Position at = pending.bookmarkDeq<Position>(id).value_or(text.begin());
  adapter.abortTransfer();  // another attribute's: the peer follows one transfer at a time

  auto const& out = adapter.nboAttrLogOut();
  while (adapter.continueFlowOut() && out->maxMessageSize() <= out->freeSpace()) {
    if (writePiece(adapter, id, at)) return true;
  }
  pending.bookmarkIs(id, std::move(at));
  return false;
}

bool startOutsidePass(AdapterCore& adapter, Slot const& slot, String8 const& text) {
  if (PendingState const* const pending = adapter.pending()) {
    adapter.prepareImmediateTransmission(slot.id, true);
    if (!adapter.flags().has(Flag::flowControlled) || pending->interruptedAttribute() != 0) {
      adapter.holdBackAttribute(slot.id);
      return false;
    }
  }

  Position at = text.begin();
  if (adapter.nboAttrLogOut()->freeSpace() >= roomForImmediatePiece) {
    // The first piece replaces whatever the peer has gathered. An abort after it would discard this text.
    if (adapter.pending()) adapter.pending()->pendingAbortDel(slot.id);
    if (writePiece(adapter, slot.id, at)) return true;
  }
  if (adapter.holdBack(slot.id)) {
    adapter.pending()->bitIs(slot, true);
    adapter.pending()->bookmarkIs(slot.id, std::move(at));
  }
  return false;
}

}  // namespace

bool writeText(AdapterCore& adapter, Slot const& slot, String8 const& text) {
  AdapterCore::Gate const gate = adapter.pass(slot);
  if (gate != AdapterCore::Gate::open) return gate != AdapterCore::Gate::suspended;
  bool const inPass = adapter.pending() && adapter.flags().has(Flag::inFlowOut);
  return inPass ? continueInPass(adapter, slot.id, text) : startOutsidePass(adapter, slot, text);
}

std::optional<String8> receivePiece(AdapterCore& adapter, AttributeId id, Incoming const& record) {
  NboAttrLog::Demuxer* const demuxer = adapter.streamDemuxer();
  if (!demuxer) return std::nullopt;
  String8::Iterator text;
  if (adapter.handlingFlowInFor(id)) text = std::exchange(demuxer->flowIn(adapter.entityId())->iter(), {});
  if (record.size != 0) record.in >> text;

  if (text.position() == 0) {
    // Before the text is applied, so that a reactor's answer to it is not silenced.
    demuxer->flowInDel(adapter.entityId());
    return text.text();
  }
  Ptr<NboAttrLog::FlowIn> const flowIn = demuxer->flowInIs(adapter.entityId());
  flowIn->aidIs(id);
  flowIn->iterIs(std::move(text));
  return std::nullopt;
}

}  // namespace Kiv::Pattern
