#include <pattern/adapter/SingleReplicator.h>

namespace Kiv::Pattern {

void passOn(AdapterCore const& source, Entity const& entity, AttributeId id) {
  for (auto const& adapter : entity.kivAdapters()) {
    if (adapter == &source) continue;
    // As in a notification pass, another stream's failure is that stream's business.
    try {
      adapter->doNotification(id, nullptr);
    } catch (...) {
      adapter->onNotificationException(id);
    }
  }
}

}  // namespace Kiv::Pattern
