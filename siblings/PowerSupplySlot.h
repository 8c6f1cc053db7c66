// The model of the slots that power supplies are plugged into.
#pragma once

#include <pattern/entity/EntityClass.h>

#define SLOT_CONFIG_ATTRIBUTES(X) X(Scalar, 258, pollInterval, PollInterval, double, 1.0)

namespace Hardware::PowerSupplySlot {

/// `pollInterval`, in seconds, is the default of a supply that is created for the slot.
class Config : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(Config, "Hardware::PowerSupplySlot::Config", SLOT_CONFIG_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupplySlot
