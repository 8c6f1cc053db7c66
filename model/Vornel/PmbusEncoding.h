#pragma once

#include <pattern/entity/Enumeration.h>

// In value order, from 0. The values are on the wire: only append.
#define PMBUS_ENCODINGS(X)                 \
  X(pmbusEncodingLinear11)                 \
  X(pmbusEncodingLinear11UnsignedMantissa) \
  X(pmbusEncodingLinear16)                 \
  X(pmbusEncodingDirect11)                 \
  X(pmbusEncodingDirect16)

namespace Hardware::PowerSupply::Pmbus {

/// The numeric format in which a supply reports a measurement or takes a command. An attribute stores any
/// number; only `PmbusEncodingInstance` refuses one that is no enumerator, with a RangeException.
PATTERN_ENUMERATION(PmbusEncoding, "Hardware::PowerSupply::Pmbus::PmbusEncoding", PMBUS_ENCODINGS);

}  // namespace Hardware::PowerSupply::Pmbus
