/*
 * Expands the adapter definitions for HwPmbusPowerStatusDir in one translation unit.
 */
#include <replication/status/HwPmbusPowerStatusDirAdapter.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_ADAPTER(HwPmbusPowerStatusDir)

}  // namespace Hardware::PowerSupply
