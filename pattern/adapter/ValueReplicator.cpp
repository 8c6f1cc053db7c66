/*
 * Ends any earlier wait, passes the gate, then writes the target's id; when no id is available,
 * marks the slot blocked and queues a new wait.
 */
#include <pattern/adapter/ValueReplicator.h>

namespace Kiv::Pattern {

void writeReference(AdapterCore& adapter, Slot const& slot, Entity* target) {
  auto* const demuxer = adapter.streamDemuxer();
  // Comes before the gate, so a wait for a former target ends even when nothing is written.
  if (demuxer) demuxer->scheduler().stopWaiting(adapter, slot.id);
  if (adapter.pass(slot) != AdapterCore::Gate::open || !adapter.writeOrMark(slot)) return;

  auto const& out = adapter.nboAttrLogOut();
  try {
    retrying([&] {
      EntityId const id = target ? target->entityId(out, false, true, true) : EntityId();
      writeRecord(out, MsgHeader::variable(adapter.entityId(), slot.id), [&] { out << id.value(); });
    });
  } catch (EntityIdUnavailableException const&) {
    adapter.markBlocked(slot);
    if (demuxer && target) demuxer->scheduler().awaitEntityId(adapter, slot.id, *target);
  }
}

}  // namespace Kiv::Pattern
