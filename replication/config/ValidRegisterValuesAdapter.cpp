/*
 * Expands the adapter definitions for ValidRegisterValues in one translation unit.
 */
#include <replication/config/ValidRegisterValuesAdapter.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ADAPTER(ValidRegisterValues)

}  // namespace Hardware::PowerSupply::Pmbus
