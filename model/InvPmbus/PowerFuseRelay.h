#pragma once

#include <siblings/InventorySmbus.h>

// PowerFuseRelay's attributes. Ids are on the wire: never renumber.
// clang-format off
#define INVENTORY_RELAY_ATTRIBUTES(X)                     \
  X(Text,   258, shutdownKey, ShutdownKey)                \
  X(Single, 259, receiver,    Receiver,    Smbus::Device)
// clang-format on

namespace Inventory::Pmbus {

/// A power fuse relay as inventory knows it. It is a root: make it with `Kiv::create`, or through its descriptor.
class PowerFuseRelay : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(PowerFuseRelay, "Inventory::Pmbus::PowerFuseRelay", INVENTORY_RELAY_ATTRIBUTES);

  /// Returns the receiver. One with another name or id is replaced, with a single `onReceiver`. When a reactor
  /// has deleted the receiver by then, throws the RangeException "null ValidPtr".
  Kiv::Ptr<Smbus::Device> receiverIs(Kiv::Name name, Hardware::SmbusDeviceId deviceId);
};

}  // namespace Inventory::Pmbus
