/*
 * Completes the adapter class nested in Config from its attribute list, and brings in the device
 * and relay adapters with it.
 */
#pragma once

#include <model/Vornel/Config.h>
#include <pattern/adapter/Adapter.h>
#include <replication/config/PmbusDeviceAdapter.h>
#include <replication/config/PowerFuseRelayAdapter.h>

namespace Hardware::PowerSupply::Pmbus {

class Config::KivNboAttrLogSa : public Kiv::Pattern::Adapter<Config> {
  PATTERN_ADAPTER(0, PMBUS_CONFIG_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply::Pmbus
