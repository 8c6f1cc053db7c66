#pragma once

#include <model/Vornel/HwPmbusPowerStatusDir.h>
#include <pattern/generic/GenericInterface.h>

namespace Hardware::PowerSupply {

class HwPmbusPowerStatusDir::GenericIf_ : public Kiv::Pattern::GenericInterface<HwPmbusPowerStatusDir> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, HW_PMBUS_POWER_STATUS_DIR_ATTRIBUTES);

  /// The non-const interface of a new root, from an argument list that holds its name.
  static Kiv::Ptr<Kiv::GenericIf> genericIfListConstructor(Kiv::Ptr<Kiv::GenericIf const> const& arguments) {
    return rootFrom(arguments, hwPmbusPowerStatusDirFactory);
  }
};

}  // namespace Hardware::PowerSupply
