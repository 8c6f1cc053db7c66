// The attribute-log adapters of the sibling types.
#pragma once

#include <pattern/adapter/Adapter.h>
#include <siblings/Buf.h>
#include <siblings/InventorySmbus.h>
#include <siblings/PowerSupply.h>
#include <siblings/PowerSupplySlot.h>

namespace Hal {
class Buf::KivNboAttrLogSa : public Kiv::Pattern::Adapter<Buf> {
  PATTERN_ADAPTER(0, HAL_BUF_ATTRIBUTES);
};
}  // namespace Hal

namespace Hardware {
class SmbusDevice::KivNboAttrLogSa : public Kiv::Pattern::Adapter<SmbusDevice> {
  PATTERN_ADAPTER(0, PATTERN_NO_ATTRIBUTES);
};
}  // namespace Hardware

namespace SmbusVesh {
class VeshDesc::KivNboAttrLogSa : public Kiv::Pattern::Adapter<VeshDesc> {
  PATTERN_ADAPTER(0, VESH_DESC_ATTRIBUTES);
};
}  // namespace SmbusVesh

namespace Inventory::Smbus {
class Device::KivNboAttrLogSa : public Kiv::Pattern::Adapter<Device> {
  PATTERN_ADAPTER(0, INVENTORY_SMBUS_DEVICE_ATTRIBUTES);
};
}  // namespace Inventory::Smbus

namespace Hardware::PowerSupplySlot {
class Config::KivNboAttrLogSa : public Kiv::Pattern::Adapter<Config> {
  PATTERN_ADAPTER(0, SLOT_CONFIG_ATTRIBUTES);
};
}  // namespace Hardware::PowerSupplySlot

namespace Environment::Temperature {
class TempSensorConfig::KivNboAttrLogSa : public Kiv::Pattern::Adapter<TempSensorConfig> {
  PATTERN_ADAPTER(0, PATTERN_NO_ATTRIBUTES);
};
class TempSensorStatus::KivNboAttrLogSa : public Kiv::Pattern::Adapter<TempSensorStatus> {
  PATTERN_ADAPTER(0, PATTERN_NO_ATTRIBUTES);
};
}  // namespace Environment::Temperature

namespace Environment::Cooling {
class FanConfig::KivNboAttrLogSa : public Kiv::Pattern::Adapter<FanConfig> {
  PATTERN_ADAPTER(0, PATTERN_NO_ATTRIBUTES);
};
class FanStatus::KivNboAttrLogSa : public Kiv::Pattern::Adapter<FanStatus> {
  PATTERN_ADAPTER(0, PATTERN_NO_ATTRIBUTES);
};
}  // namespace Environment::Cooling

namespace Environment::Power {
class SupplyStatus::KivNboAttrLogSa : public Kiv::Pattern::Adapter<SupplyStatus> {
  PATTERN_ADAPTER(0, PATTERN_NO_ATTRIBUTES);
};
}  // namespace Environment::Power

namespace Hardware::PowerSupply {
class TempSensor::KivNboAttrLogSa : public Kiv::Pattern::Adapter<TempSensor> {
  PATTERN_ADAPTER(0, TEMP_SENSOR_ATTRIBUTES);
};
class Fan::KivNboAttrLogSa : public Kiv::Pattern::Adapter<Fan> {
  PATTERN_ADAPTER(0, FAN_ATTRIBUTES);
};
class Device::KivNboAttrLogSa : public Kiv::Pattern::Adapter<Device> {
  PATTERN_ADAPTER(0, POWER_SUPPLY_DEVICE_ATTRIBUTES);
};
class Status::KivNboAttrLogSa : public Kiv::Pattern::Adapter<Status> {
  PATTERN_ADAPTER(0, PATTERN_NO_ATTRIBUTES);
};
}  // namespace Hardware::PowerSupply
