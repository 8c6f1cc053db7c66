/*
 * Expands the adapter definitions for PowerFuseRelay of the Inventory namespace.
 */
#include <replication/status/InventoryPowerFuseRelayAdapter.h>

namespace Inventory::Pmbus {

PATTERN_DEFINE_ADAPTER(PowerFuseRelay)

}  // namespace Inventory::Pmbus
