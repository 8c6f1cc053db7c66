/*
 * Expands the enumeration form of the macro, which also takes the class name.
 */
#include <generic/PmbusEncodingGenericIf.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ENUMERATION_GENERIC_IF(PmbusEncoding, PmbusEncoding_GenericIf_)

}  // namespace Hardware::PowerSupply::Pmbus
