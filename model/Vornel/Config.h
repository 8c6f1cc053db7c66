#pragma once

#include <model/Vornel/PmbusDevice.h>
#include <model/Vornel/PowerFuseRelay.h>

// Config's attributes. Ids are on the wire: never renumber.
// clang-format off
#define PMBUS_CONFIG_ATTRIBUTES(X)                                                   \
  X(Collection, 258, powerSupply,    PowerSupply,    Kiv::U32, PmbusDevice)          \
  X(Collection, 259, powerFuseRelay, PowerFuseRelay, Kiv::Name, PowerFuseRelay)      \
  X(Collection, 260, veshDesc,       VeshDesc,       Kiv::Name, SmbusVesh::VeshDesc)
// clang-format on

namespace Hardware::PowerSupply::Pmbus {

/// The root of the PMBus configuration.
///
/// Each `Is` operation returns the member under its first argument, and creates and notifies it if there is none.
/// When one exists with other parameters it throws NameInUseException, which names the first that differs, and
/// changes nothing. References are compared by identity.
class Config : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(Config, "Hardware::PowerSupply::Pmbus::Config", PMBUS_CONFIG_ATTRIBUTES);

  Kiv::Ptr<PmbusDevice> powerSupplyIs(Kiv::U32 slot, Kiv::U64 const& idPromOffset, Kiv::U64 const& psmiDeviceOffset,
                                      Kiv::Ptr<SmbusVesh::VeshDesc> const& veshDesc, Fru::GenerationId generationId,
                                      Kiv::Ptr<PowerSupplySlot::Config> const& slotConfig);

  Kiv::Ptr<PowerFuseRelay> powerFuseRelayIs(Kiv::Name name, Kiv::String8 shutdownKey,
                                            Kiv::Ptr<SmbusVesh::VeshDesc> const& receiverVeshDesc);

  /// Only `device` must match. An existing descriptor takes the other ten values, in order; its own reactors
  /// hear of that, and those of the Config do not.
  Kiv::Ptr<SmbusVesh::VeshDesc> veshDescIs(Kiv::Name name, Kiv::Ptr<SmbusDevice> const& device,
                                           DovexAccelId dovexAccelId, SmbusId busId, SmbusDeviceId deviceId,
                                           SmbusAddrSize addrSize, bool writeNoStopReadCurrent, SmbusDelay writeDelay,
                                           SmbusDelay readDelay, bool bug30005ExtraDelays, SmbusTimeout busTimeout,
                                           DovexAgentId smbusAgentId);
};

/// A new, empty root that nothing else holds.
Kiv::Ptr<Config> configFactory(Kiv::Name name);

}  // namespace Hardware::PowerSupply::Pmbus
