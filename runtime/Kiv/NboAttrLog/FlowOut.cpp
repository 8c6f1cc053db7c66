/*
 * Tells whether an interrupted transfer has begun for the peer, and queues aborts without
 * duplicates.
 */
#include <Kiv/NboAttrLog/FlowOut.h>

namespace Kiv::NboAttrLog {

bool FlowOut::transferIsOpen() const {
  auto const* const text = std::any_cast<String8::IteratorConst>(&bookmark_);
  // A text parked at position 0 has sent nothing.
  return text ? text->position() != 0 : bookmark_.has_value();
}

void FlowOut::pendingAbortIs(AttributeId id) {
  pendingAbortDel(id);
  pendingAborts_.push_back(id);
}

}  // namespace Kiv::NboAttrLog
