/*
 * Expands the macro that defines HwPmbusPowerStatusDir's generic interface out of line.
 */
#include <generic/HwPmbusPowerStatusDirGenericIf.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_GENERIC_IF(HwPmbusPowerStatusDir)

}  // namespace Hardware::PowerSupply
