/*
 * Declares the generic interface of HwPmbusPowerStatus from its attribute list, without a list
 * constructor of its own.
 */
#pragma once

#include <model/Vornel/HwPmbusPowerStatus.h>
#include <pattern/generic/GenericInterface.h>

namespace Hardware::PowerSupply {

class HwPmbusPowerStatus::GenericIf_ : public Kiv::Pattern::GenericInterface<HwPmbusPowerStatus> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, HW_PMBUS_POWER_STATUS_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply
