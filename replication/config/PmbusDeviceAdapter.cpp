/*
 * Expands the adapter definitions for PmbusDevice in one translation unit.
 */
#include <replication/config/PmbusDeviceAdapter.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ADAPTER(PmbusDevice)

}  // namespace Hardware::PowerSupply::Pmbus
