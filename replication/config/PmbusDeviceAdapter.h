/*
 * Completes the adapter class nested in PmbusDevice from its attribute list, and brings in the
 * adapter of ValidRegisterValues.
 */
#pragma once

#include <model/Vornel/PmbusDevice.h>
#include <pattern/adapter/Adapter.h>
#include <replication/config/ValidRegisterValuesAdapter.h>
#include <siblings/Adapters.h>

namespace Hardware::PowerSupply::Pmbus {

class PmbusDevice::KivNboAttrLogSa : public Kiv::Pattern::Adapter<PmbusDevice> {
  PATTERN_ADAPTER(1, PMBUS_DEVICE_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply::Pmbus
