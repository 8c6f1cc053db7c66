#include <model/Vornel/HwPmbusPowerStatus.h>
#include <model/Vornel/Module.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_ENTITY(HwPmbusPowerStatus, kivInitVornel)

Kiv::Ptr<MfrData> HwPmbusPowerStatus::mfrDataIs(Kiv::Name name, Kiv::U8 addr) {
  return Kiv::Pattern::findOrCreate<MfrDataAttr>(*this, {std::move(name), addr});
}

}  // namespace Hardware::PowerSupply
