/*
 * Completes the adapter class nested in ValidRegisterValues from its attribute list; the
 * PmbusDevice adapter header includes it.
 */
#pragma once

#include <model/Vornel/ValidRegisterValues.h>
#include <pattern/adapter/Adapter.h>

namespace Hardware::PowerSupply::Pmbus {

class ValidRegisterValues::KivNboAttrLogSa : public Kiv::Pattern::Adapter<ValidRegisterValues> {
  PATTERN_ADAPTER(0, VALID_REGISTER_VALUES_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply::Pmbus
