/*
 * Expands the macro that defines MfrData's generic interface out of line.
 */
#include <generic/MfrDataGenericIf.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_GENERIC_IF(MfrData)

}  // namespace Hardware::PowerSupply
