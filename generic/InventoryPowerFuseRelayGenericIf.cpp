/*
 * Expands the macro that defines the inventory PowerFuseRelay's generic interface.
 */
#include <generic/InventoryPowerFuseRelayGenericIf.h>

namespace Inventory::Pmbus {

PATTERN_DEFINE_GENERIC_IF(PowerFuseRelay)

}  // namespace Inventory::Pmbus
