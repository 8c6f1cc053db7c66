/*
 * Declares the generic interface of the configuration's PowerFuseRelay, whose attribute list
 * differs from that of the inventory class.
 */
#pragma once

#include <model/Vornel/PowerFuseRelay.h>
#include <pattern/generic/GenericInterface.h>

namespace Hardware::PowerSupply::Pmbus {

class PowerFuseRelay::GenericIf_ : public Kiv::Pattern::GenericInterface<PowerFuseRelay> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, POWER_FUSE_RELAY_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply::Pmbus
