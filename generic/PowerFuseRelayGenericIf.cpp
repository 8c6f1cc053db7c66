/*
 * Expands the macro that defines the configuration PowerFuseRelay's generic interface.
 */
#include <generic/PowerFuseRelayGenericIf.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_GENERIC_IF(PowerFuseRelay)

}  // namespace Hardware::PowerSupply::Pmbus
