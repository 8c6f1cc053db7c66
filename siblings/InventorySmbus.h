// The inventory's view of the SMBus.
#pragma once

#include <siblings/Smbus.h>

#define INVENTORY_SMBUS_DEVICE_ATTRIBUTES(X) X(Parameter, 258, deviceId, DeviceId, Hardware::SmbusDeviceId)

namespace Inventory::Smbus {

class Device : public Kiv::Entity {
  // Parameters gives the order of the constructor's arguments, the name and then the id, because
  // an argument list such as "rx", 5 is matched to it by position.
  PATTERN_ENTITY(Device, Kiv::Entity, "Inventory::Smbus::Device", INVENTORY_SMBUS_DEVICE_ATTRIBUTES);
  using Parameters = Kiv::Pattern::List<NameAttr, DeviceIdAttr>;

  Device(Kiv::Name name, Hardware::SmbusDeviceId deviceId) : Entity(std::move(name)), deviceId_(deviceId) {}
};

}  // namespace Inventory::Smbus
