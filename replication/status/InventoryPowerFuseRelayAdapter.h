/*
 * Completes the adapter class nested in the Inventory PowerFuseRelay, a different type from its
 * Hardware namesake.
 */
#pragma once

#include <model/InvPmbus/PowerFuseRelay.h>
#include <pattern/adapter/Adapter.h>
#include <siblings/Adapters.h>

namespace Inventory::Pmbus {

class PowerFuseRelay::KivNboAttrLogSa : public Kiv::Pattern::Adapter<PowerFuseRelay> {
  PATTERN_ADAPTER(0, INVENTORY_RELAY_ATTRIBUTES);
};

}  // namespace Inventory::Pmbus
