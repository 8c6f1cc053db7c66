/*
 * Expands the adapter definitions for Config, whose adapter class the header completes.
 */
#include <replication/config/ConfigAdapter.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ADAPTER(Config)

}  // namespace Hardware::PowerSupply::Pmbus
