#pragma once

#include <siblings/VeshDesc.h>

// PowerFuseRelay's attributes. Ids are on the wire: never renumber.
// clang-format off
#define POWER_FUSE_RELAY_ATTRIBUTES(X)                                                 \
  X(Parameter, 258, shutdownKey,      ShutdownKey,      Kiv::String8)                  \
  X(Parameter, 259, receiverVeshDesc, ReceiverVeshDesc, Kiv::Ptr<SmbusVesh::VeshDesc>) \
  X(Key,       0,   fwkKey,           FwkKey,           Kiv::Name, Name)
// clang-format on

namespace Hardware::PowerSupply::Pmbus {

/// The configuration of one power fuse relay. To change it, delete it and create it again.
class PowerFuseRelay : public Kiv::Entity {
  PATTERN_ENTITY(PowerFuseRelay, Kiv::Entity, "Hardware::PowerSupply::Pmbus::PowerFuseRelay",
                 POWER_FUSE_RELAY_ATTRIBUTES);
  using Parameters = Kiv::Pattern::List<NameAttr, ShutdownKeyAttr, ReceiverVeshDescAttr>;

  PowerFuseRelay(Kiv::Name name, Kiv::String8 shutdownKey, Kiv::Ptr<SmbusVesh::VeshDesc> const& receiverVeshDesc)
      : Entity(std::move(name)), shutdownKey_(std::move(shutdownKey)), receiverVeshDesc_(receiverVeshDesc) {}
};

}  // namespace Hardware::PowerSupply::Pmbus
