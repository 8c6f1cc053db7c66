/*
 * Expands the adapter definitions for HwPmbusPowerStatus in one translation unit.
 */
#include <replication/status/HwPmbusPowerStatusAdapter.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_ADAPTER(HwPmbusPowerStatus)

}  // namespace Hardware::PowerSupply
