// The generic interfaces of the sibling types. Tools reach them only through the descriptors.

#include <pattern/generic/EnumerationInterface.h>
#include <pattern/generic/GenericInterface.h>
#include <siblings/Buf.h>
#include <siblings/InventorySmbus.h>
#include <siblings/PowerSupply.h>
#include <siblings/PowerSupplySlot.h>

namespace Hal {
class Buf::GenericIf_ : public Kiv::Pattern::GenericInterface<Buf> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, HAL_BUF_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(Buf)
}  // namespace Hal

namespace Hardware {
class SmbusDevice::GenericIf_ : public Kiv::Pattern::GenericInterface<SmbusDevice> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, PATTERN_NO_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(SmbusDevice)
PATTERN_DEFINE_ENUMERATION_GENERIC_IF(SmbusAddrSize, Kiv::Pattern::EnumerationInterface<SmbusAddrSize>)
PATTERN_DEFINE_ENUMERATION_GENERIC_IF(SmbusDelay, Kiv::Pattern::EnumerationInterface<SmbusDelay>)
PATTERN_DEFINE_ENUMERATION_GENERIC_IF(SmbusTimeout, Kiv::Pattern::EnumerationInterface<SmbusTimeout>)
}  // namespace Hardware

namespace SmbusVesh {
class VeshDesc::GenericIf_ : public Kiv::Pattern::GenericInterface<VeshDesc> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, VESH_DESC_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(VeshDesc)
}  // namespace SmbusVesh

namespace Inventory::Smbus {
class Device::GenericIf_ : public Kiv::Pattern::GenericInterface<Device> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, INVENTORY_SMBUS_DEVICE_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(Device)
}  // namespace Inventory::Smbus

namespace Hardware::PowerSupplySlot {
class Config::GenericIf_ : public Kiv::Pattern::GenericInterface<Config> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, SLOT_CONFIG_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(Config)
}  // namespace Hardware::PowerSupplySlot

namespace Environment::Temperature {
class TempSensorConfig::GenericIf_ : public Kiv::Pattern::GenericInterface<TempSensorConfig> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, PATTERN_NO_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(TempSensorConfig)
class TempSensorStatus::GenericIf_ : public Kiv::Pattern::GenericInterface<TempSensorStatus> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, PATTERN_NO_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(TempSensorStatus)
}  // namespace Environment::Temperature

namespace Environment::Cooling {
class FanConfig::GenericIf_ : public Kiv::Pattern::GenericInterface<FanConfig> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, PATTERN_NO_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(FanConfig)
class FanStatus::GenericIf_ : public Kiv::Pattern::GenericInterface<FanStatus> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, PATTERN_NO_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(FanStatus)
}  // namespace Environment::Cooling

namespace Environment::Power {
class SupplyStatus::GenericIf_ : public Kiv::Pattern::GenericInterface<SupplyStatus> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, PATTERN_NO_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(SupplyStatus)
}  // namespace Environment::Power

namespace Hardware::PowerSupply {
class TempSensor::GenericIf_ : public Kiv::Pattern::GenericInterface<TempSensor> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, TEMP_SENSOR_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(TempSensor)
class Fan::GenericIf_ : public Kiv::Pattern::GenericInterface<Fan> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, FAN_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(Fan)
class Device::GenericIf_ : public Kiv::Pattern::GenericInterface<Device> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, POWER_SUPPLY_DEVICE_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(Device)
class Status::GenericIf_ : public Kiv::Pattern::GenericInterface<Status> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, PATTERN_NO_ATTRIBUTES);
};
PATTERN_DEFINE_GENERIC_IF(Status)
}  // namespace Hardware::PowerSupply
