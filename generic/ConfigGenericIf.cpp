/*
 * Expands the macro that defines Config's generic interface out of line.
 */
#include <generic/ConfigGenericIf.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_GENERIC_IF(Config)

}  // namespace Hardware::PowerSupply::Pmbus
