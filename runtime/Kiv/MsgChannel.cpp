/*
 * Looks up who holds the id that a received member is about to take, and throws if the peer may
 * not move that id.
 */
#include <Kiv/MsgChannel.h>
#include <Kiv/NboAttrLog/Demuxer.h>

namespace Kiv::MsgChannel {

DeserializingEidAnchor::DeserializingEidAnchor(EntityId id, Entity::KivNboAttrLogSa const& parent) {
  auto* const demuxer = parent.streamDemuxer();
  auto const* const holder = demuxer ? demuxer->addressee(id) : nullptr;
  if (!holder) return;

  // The member takes the id from whoever has it now.
  if (holder->flags().has(Flag::readOnlyPeer)) {
    NboAttrLog::In::throwMalformed("member takes the id of a read-only entity");
  }
  // The walk starts at the parent's own entity, so taking the id of the parent itself is refused
  // too.
  for (Ptr<Entity> ancestor = parent.kivNotifierEntity(); ancestor; ancestor = ancestor->parent()) {
    if (ancestor == holder->kivNotifierEntity()) NboAttrLog::In::throwMalformed("member takes the id of its ancestor");
  }
}

}  // namespace Kiv::MsgChannel
