// The generic interfaces of the sibling types. Tools reach them only through the descriptors.

#include <pattern/generic/EnumerationInterface.h>
#include <pattern/generic/GenericInterface.h>
#include <siblings/Buf.h>
#include <siblings/InventorySmbus.h>
#include <siblings/PowerSupply.h>
#include <siblings/PowerSupplySlot.h>

// A sibling type has no model type above it: its interface is the shared one over its own list.
#define SIBLING_GENERIC_IF(Type, attributes)                             \
  class Type::GenericIf_ : public Kiv::Pattern::GenericInterface<Type> { \
    PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, attributes);               \
  };                                                                     \
  PATTERN_DEFINE_GENERIC_IF(Type)

namespace Hal {
SIBLING_GENERIC_IF(Buf, HAL_BUF_ATTRIBUTES)
}  // namespace Hal

namespace Hardware {
SIBLING_GENERIC_IF(SmbusDevice, PATTERN_NO_ATTRIBUTES)
PATTERN_DEFINE_ENUMERATION_GENERIC_IF(SmbusAddrSize, Kiv::Pattern::EnumerationInterface<SmbusAddrSize>)
PATTERN_DEFINE_ENUMERATION_GENERIC_IF(SmbusDelay, Kiv::Pattern::EnumerationInterface<SmbusDelay>)
PATTERN_DEFINE_ENUMERATION_GENERIC_IF(SmbusTimeout, Kiv::Pattern::EnumerationInterface<SmbusTimeout>)
}  // namespace Hardware

namespace SmbusVesh {
SIBLING_GENERIC_IF(VeshDesc, VESH_DESC_ATTRIBUTES)
}  // namespace SmbusVesh

namespace Inventory::Smbus {
SIBLING_GENERIC_IF(Device, INVENTORY_SMBUS_DEVICE_ATTRIBUTES)
}  // namespace Inventory::Smbus

namespace Hardware::PowerSupplySlot {
SIBLING_GENERIC_IF(Config, SLOT_CONFIG_ATTRIBUTES)
}  // namespace Hardware::PowerSupplySlot

namespace Environment::Temperature {
SIBLING_GENERIC_IF(TempSensorConfig, PATTERN_NO_ATTRIBUTES)
SIBLING_GENERIC_IF(TempSensorStatus, PATTERN_NO_ATTRIBUTES)
}  // namespace Environment::Temperature

namespace Environment::Cooling {
SIBLING_GENERIC_IF(FanConfig, PATTERN_NO_ATTRIBUTES)
SIBLING_GENERIC_IF(FanStatus, PATTERN_NO_ATTRIBUTES)
}  // namespace Environment::Cooling

namespace Environment::Power {
SIBLING_GENERIC_IF(SupplyStatus, PATTERN_NO_ATTRIBUTES)
}  // namespace Environment::Power

namespace Hardware::PowerSupply {
SIBLING_GENERIC_IF(TempSensor, TEMP_SENSOR_ATTRIBUTES)
SIBLING_GENERIC_IF(Fan, FAN_ATTRIBUTES)
SIBLING_GENERIC_IF(Device, POWER_SUPPLY_DEVICE_ATTRIBUTES)
SIBLING_GENERIC_IF(Status, PATTERN_NO_ATTRIBUTES)
}  // namespace Hardware::PowerSupply
