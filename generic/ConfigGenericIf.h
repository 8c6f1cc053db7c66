#pragma once

#include <model/Vornel/Config.h>
#include <pattern/generic/GenericInterface.h>

namespace Hardware::PowerSupply::Pmbus {

class Config::GenericIf_ : public Kiv::Pattern::GenericInterface<Config> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, PMBUS_CONFIG_ATTRIBUTES);

  /// The non-const interface of a new root, from an argument list that holds its name.
  static Kiv::Ptr<Kiv::GenericIf> genericIfListConstructor(Kiv::Ptr<Kiv::GenericIf const> const& arguments) {
    return rootFrom(arguments, configFactory);
  }
};

}  // namespace Hardware::PowerSupply::Pmbus
