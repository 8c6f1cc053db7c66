#include <model/Vornel/HwPmbusPowerStatusDir.h>
#include <model/Vornel/Module.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_ENTITY(HwPmbusPowerStatusDir, kivInitVornel)

Kiv::Ptr<HwPmbusPowerStatus> HwPmbusPowerStatusDir::pmbusStatusIs(Kiv::Name name) {
  return Kiv::Pattern::findOrCreate<PmbusStatusAttr>(*this, {std::move(name)});
}

Kiv::Ptr<HwPmbusPowerStatusDir> hwPmbusPowerStatusDirFactory(Kiv::Name name) {
  return Kiv::create<HwPmbusPowerStatusDir>(std::move(name));
}

}  // namespace Hardware::PowerSupply
