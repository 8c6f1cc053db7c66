/*
 * Implements the operations that add members to the PMBus configuration, and the factory for its
 * root. Each operation packs its arguments into one braced value, the key first, and leaves the
 * lookup or creation to `findOrCreate`, where the attribute type picks the collection.
 */
#include <model/Vornel/Config.h>
#include <model/Vornel/Module.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ENTITY(Config, kivInitVornel)

Kiv::Ptr<PmbusDevice> Config::powerSupplyIs(Kiv::U32 slot, Kiv::U64 const& idPromOffset,
                                            Kiv::U64 const& psmiDeviceOffset,
                                            Kiv::Ptr<SmbusVesh::VeshDesc> const& veshDesc,
                                            Fru::GenerationId generationId,
                                            Kiv::Ptr<PowerSupplySlot::Config> const& slotConfig) {
  // The values go by position: the two offsets share a type, so swapping them would still compile.
  return Kiv::Pattern::findOrCreate<PowerSupplyAttr>(
      *this, {slot, idPromOffset, psmiDeviceOffset, veshDesc, generationId, slotConfig});
}

Kiv::Ptr<PowerFuseRelay> Config::powerFuseRelayIs(Kiv::Name name, Kiv::String8 shutdownKey,
                                                  Kiv::Ptr<SmbusVesh::VeshDesc> const& receiverVeshDesc) {
  // Both strings were taken by value and are moved from here, so neither may be read afterwards.
  return Kiv::Pattern::findOrCreate<PowerFuseRelayAttr>(*this,
                                                        {std::move(name), std::move(shutdownKey), receiverVeshDesc});
}

Kiv::Ptr<SmbusVesh::VeshDesc> Config::veshDescIs(Kiv::Name name, Kiv::Ptr<SmbusDevice> const& device,
                                                 DovexAccelId dovexAccelId, SmbusId busId, SmbusDeviceId deviceId,
                                                 SmbusAddrSize addrSize, bool writeNoStopReadCurrent,
                                                 SmbusDelay writeDelay, SmbusDelay readDelay, bool bug30005ExtraDelays,
                                                 SmbusTimeout busTimeout, DovexAgentId smbusAgentId) {
  // All twelve values go by position, and `writeDelay` and `readDelay` share a type, so keep the
  // order of the parameters.
  return Kiv::Pattern::findOrCreate<VeshDescAttr>(
      *this, {std::move(name), device, dovexAccelId, busId, deviceId, addrSize, writeNoStopReadCurrent, writeDelay,
              readDelay, bug30005ExtraDelays, busTimeout, smbusAgentId});
}

Kiv::Ptr<Config> configFactory(Kiv::Name name) { return Kiv::create<Config>(std::move(name)); }

}  // namespace Hardware::PowerSupply::Pmbus
