/*
 * Declares PmbusDevice's generic interface from two attribute lists, the power supply device's
 * first and then its own.
 */
#pragma once

#include <model/Vornel/PmbusDevice.h>
#include <pattern/generic/GenericInterface.h>

namespace Hardware::PowerSupply::Pmbus {

class PmbusDevice::GenericIf_ : public Kiv::Pattern::GenericInterface<PmbusDevice> {
  PATTERN_GENERIC_IF(POWER_SUPPLY_DEVICE_ATTRIBUTES, PMBUS_DEVICE_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply::Pmbus
