#pragma once

#include <pattern/entity/EntityClass.h>

// ValidRegisterValues's attributes. Ids are on the wire: never renumber.
// clang-format off
#define VALID_REGISTER_VALUES_ATTRIBUTES(X)                          \
  X(Parameter, 258, regName,     RegName,     Kiv::String8)          \
  X(ValueSet,  259, validValues, ValidValues, Kiv::U16)              \
  X(Key,       0,   fwkKey,      FwkKey,      Kiv::String8, RegName)
// clang-format on

namespace Hardware::PowerSupply::Pmbus {

/// The values that one register of a power supply may validly hold.
class ValidRegisterValues : public Kiv::Entity {
  PATTERN_ENTITY(ValidRegisterValues, Kiv::Entity, "Hardware::PowerSupply::Pmbus::ValidRegisterValues",
                 VALID_REGISTER_VALUES_ATTRIBUTES);
  using Parameters = Kiv::Pattern::List<NameAttr, RegNameAttr>;
  using MemberParameters = Kiv::Pattern::List<RegNameAttr>;

  ValidRegisterValues(Kiv::Name name, Kiv::String8 regName) : Entity(std::move(name)), regName_(std::move(regName)) {}
  /// A supply's member is named after its register.
  explicit ValidRegisterValues(Kiv::String8 const& regName) : ValidRegisterValues(regName, regName) {}
};

}  // namespace Hardware::PowerSupply::Pmbus
