// The attribute-log adapters of the sibling types.
#pragma once

#include <pattern/adapter/Adapter.h>
#include <siblings/Buf.h>
#include <siblings/InventorySmbus.h>
#include <siblings/PowerSupply.h>
#include <siblings/PowerSupplySlot.h>

// A sibling type has no model type above it: its adapter is the shared one over its own list.
#define SIBLING_ADAPTER(Type, attributes)                            \
  class Type::KivNboAttrLogSa : public Kiv::Pattern::Adapter<Type> { \
    PATTERN_ADAPTER(0, attributes);                                  \
  }

namespace Hal {
SIBLING_ADAPTER(Buf, HAL_BUF_ATTRIBUTES);
}  // namespace Hal

namespace Hardware {
SIBLING_ADAPTER(SmbusDevice, PATTERN_NO_ATTRIBUTES);
}  // namespace Hardware

namespace SmbusVesh {
SIBLING_ADAPTER(VeshDesc, VESH_DESC_ATTRIBUTES);
}  // namespace SmbusVesh

namespace Inventory::Smbus {
SIBLING_ADAPTER(Device, INVENTORY_SMBUS_DEVICE_ATTRIBUTES);
}  // namespace Inventory::Smbus

namespace Hardware::PowerSupplySlot {
SIBLING_ADAPTER(Config, SLOT_CONFIG_ATTRIBUTES);
}  // namespace Hardware::PowerSupplySlot

namespace Environment::Temperature {
SIBLING_ADAPTER(TempSensorConfig, PATTERN_NO_ATTRIBUTES);
SIBLING_ADAPTER(TempSensorStatus, PATTERN_NO_ATTRIBUTES);
}  // namespace Environment::Temperature

namespace Environment::Cooling {
SIBLING_ADAPTER(FanConfig, PATTERN_NO_ATTRIBUTES);
SIBLING_ADAPTER(FanStatus, PATTERN_NO_ATTRIBUTES);
}  // namespace Environment::Cooling

namespace Environment::Power {
SIBLING_ADAPTER(SupplyStatus, PATTERN_NO_ATTRIBUTES);
}  // namespace Environment::Power

namespace Hardware::PowerSupply {
SIBLING_ADAPTER(TempSensor, TEMP_SENSOR_ATTRIBUTES);
SIBLING_ADAPTER(Fan, FAN_ATTRIBUTES);
SIBLING_ADAPTER(Device, POWER_SUPPLY_DEVICE_ATTRIBUTES);
SIBLING_ADAPTER(Status, PATTERN_NO_ATTRIBUTES);
}  // namespace Hardware::PowerSupply

#undef SIBLING_ADAPTER
