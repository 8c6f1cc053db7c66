/*
 * Expands the adapter definitions for PowerFuseRelay of the Hardware namespace.
 */
#include <replication/config/PowerFuseRelayAdapter.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ADAPTER(PowerFuseRelay)

}  // namespace Hardware::PowerSupply::Pmbus
