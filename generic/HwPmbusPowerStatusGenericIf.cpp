/*
 * Expands the macro that defines HwPmbusPowerStatus's generic interface out of line.
 */
#include <generic/HwPmbusPowerStatusGenericIf.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_GENERIC_IF(HwPmbusPowerStatus)

}  // namespace Hardware::PowerSupply
