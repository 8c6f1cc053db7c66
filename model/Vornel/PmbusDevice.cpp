#include <model/Vornel/Module.h>
#include <model/Vornel/PmbusDevice.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ENTITY(PmbusDevice, kivInitVornel)

PmbusDevice::PmbusDevice(Kiv::U32 slot, Kiv::U64 const& idPromOffset, Kiv::U64 const& psmiDeviceOffset,
                         Kiv::Ptr<SmbusVesh::VeshDesc> const& veshDesc, Fru::GenerationId generationId,
                         Kiv::Ptr<PowerSupplySlot::Config> const& slotConfig)
    : Device(slot, idPromOffset, psmiDeviceOffset, veshDesc, generationId), slotConfig_(slotConfig) {
  if (slotConfig) pollInterval_ = slotConfig->pollInterval();
}

Kiv::Ptr<ValidRegisterValues> PmbusDevice::validRegisterValuesIs(Kiv::String8 regName) {
  return Kiv::Pattern::findOrCreate<ValidRegisterValuesAttr>(*this, {std::move(regName)});
}

}  // namespace Hardware::PowerSupply::Pmbus
