/*
 * Completes the adapter class nested in the Hardware PowerFuseRelay; the Inventory namespace has a
 * separate one.
 */
#pragma once

#include <model/Vornel/PowerFuseRelay.h>
#include <pattern/adapter/Adapter.h>

namespace Hardware::PowerSupply::Pmbus {

class PowerFuseRelay::KivNboAttrLogSa : public Kiv::Pattern::Adapter<PowerFuseRelay> {
  PATTERN_ADAPTER(0, POWER_FUSE_RELAY_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply::Pmbus
