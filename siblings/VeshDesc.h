/*
 * Gathers the settings by which one SMBus device is reached into a single entity, so that a power
 * supply points to them instead of carrying them. One macro lists the attributes, and both the
 * class below and its generic interface in GenericIfs.cpp are built from that list. The device is
 * a Parameter and stays fixed. The Scalars take their first values from the constructor and can be
 * written later.
 */
#pragma once

#include <siblings/Smbus.h>

// VeshDesc's attributes. Ids are on the wire: never renumber.
// clang-format off
#define VESH_DESC_ATTRIBUTES(X)                                                                                \
  X(Parameter, 258, device,                 Device,                 Kiv::Ptr<Hardware::SmbusDevice>)           \
  X(Scalar,    259, dovexAccelId,           DovexAccelId,           Hardware::DovexAccelId,  Hardware::DovexAccelId())  \
  X(Scalar,    260, busId,                  BusId,                  Hardware::SmbusId,       Hardware::SmbusId())       \
  X(Scalar,    261, deviceId,               DeviceId,               Hardware::SmbusDeviceId, Hardware::SmbusDeviceId()) \
  X(Scalar,    262, addrSize,               AddrSize,               Hardware::SmbusAddrSize, {})               \
  X(Scalar,    263, writeNoStopReadCurrent, WriteNoStopReadCurrent, bool,                    false)            \
  X(Scalar,    264, writeDelay,             WriteDelay,             Hardware::SmbusDelay,    {})               \
  X(Scalar,    265, readDelay,              ReadDelay,              Hardware::SmbusDelay,    {})               \
  X(Scalar,    266, bug30005ExtraDelays,    Bug30005ExtraDelays,    bool,                    false)            \
  X(Scalar,    267, busTimeout,             BusTimeout,             Hardware::SmbusTimeout,  {})               \
  X(Scalar,    268, smbusAgentId,           SmbusAgentId,           Hardware::DovexAgentId,  Hardware::DovexAgentId())  \
  X(Key,       0,   fwkKey,                 FwkKey,                 Kiv::Name, Name)
// clang-format on

namespace SmbusVesh {

/// An access descriptor: how one SMBus device is reached. Everything but the device may change.
class VeshDesc : public Kiv::Entity {
  // Parameters names the Scalars too, not just the device, so that a descriptor is complete once
  // it is created. Its order must match the constructor's, because argument lists are matched by
  // position.
  PATTERN_ENTITY(VeshDesc, Kiv::Entity, "SmbusVesh::VeshDesc", VESH_DESC_ATTRIBUTES);
  using Parameters = Kiv::Pattern::List<NameAttr, DeviceAttr, DovexAccelIdAttr, BusIdAttr, DeviceIdAttr, AddrSizeAttr,
                                        WriteNoStopReadCurrentAttr, WriteDelayAttr, ReadDelayAttr,
                                        Bug30005ExtraDelaysAttr, BusTimeoutAttr, SmbusAgentIdAttr>;

  // The compiler tells most neighbours apart by their types, but writeDelay and readDelay share
  // one, and so do the two flags. Exchanging either pair in a call still compiles, so keep their
  // order in mind when changing this list.
  VeshDesc(Kiv::Name name, Kiv::Ptr<Hardware::SmbusDevice> device, Hardware::DovexAccelId dovexAccelId,
           Hardware::SmbusId busId, Hardware::SmbusDeviceId deviceId, Hardware::SmbusAddrSize addrSize,
           bool writeNoStopReadCurrent, Hardware::SmbusDelay writeDelay, Hardware::SmbusDelay readDelay,
           bool bug30005ExtraDelays, Hardware::SmbusTimeout busTimeout, Hardware::DovexAgentId smbusAgentId)
      : Entity(std::move(name)),
        device_(std::move(device)),
        dovexAccelId_(dovexAccelId),
        busId_(busId),
        deviceId_(deviceId),
        addrSize_(addrSize),
        writeNoStopReadCurrent_(writeNoStopReadCurrent),
        writeDelay_(writeDelay),
        readDelay_(readDelay),
        bug30005ExtraDelays_(bug30005ExtraDelays),
        busTimeout_(busTimeout),
        smbusAgentId_(smbusAgentId) {}
};

}  // namespace SmbusVesh
