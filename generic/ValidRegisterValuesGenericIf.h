/*
 * Declares the generic interface of ValidRegisterValues from its attribute list, with no
 * attributes in the macro's first argument.
 */
#pragma once

#include <model/Vornel/ValidRegisterValues.h>
#include <pattern/generic/GenericInterface.h>

namespace Hardware::PowerSupply::Pmbus {

class ValidRegisterValues::GenericIf_ : public Kiv::Pattern::GenericInterface<ValidRegisterValues> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, VALID_REGISTER_VALUES_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply::Pmbus
