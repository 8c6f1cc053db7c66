/*
 * Expands the adapter definitions for MfrData in one translation unit.
 */
#include <replication/status/MfrDataAdapter.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_ADAPTER(MfrData)

}  // namespace Hardware::PowerSupply
