/*
 * Expands the macro that defines ValidRegisterValues' generic interface out of line.
 */
#include <generic/ValidRegisterValuesGenericIf.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_GENERIC_IF(ValidRegisterValues)

}  // namespace Hardware::PowerSupply::Pmbus
