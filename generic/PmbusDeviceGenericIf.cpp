/*
 * Expands the macro that defines PmbusDevice's generic interface out of line.
 */
#include <generic/PmbusDeviceGenericIf.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_GENERIC_IF(PmbusDevice)

}  // namespace Hardware::PowerSupply::Pmbus
