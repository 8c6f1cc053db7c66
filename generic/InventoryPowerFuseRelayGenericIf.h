/*
 * Declares the inventory relay's generic interface from INVENTORY_RELAY_ATTRIBUTES, so a new
 * attribute belongs in that list.
 */
#pragma once

#include <model/InvPmbus/PowerFuseRelay.h>
#include <pattern/generic/GenericInterface.h>

namespace Inventory::Pmbus {

class PowerFuseRelay::GenericIf_ : public Kiv::Pattern::GenericInterface<PowerFuseRelay> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, INVENTORY_RELAY_ATTRIBUTES);
};

}  // namespace Inventory::Pmbus
