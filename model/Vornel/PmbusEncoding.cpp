#include <model/Vornel/Module.h>
#include <model/Vornel/PmbusEncoding.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ENUMERATION(PmbusEncoding, kivInitVornel)

}  // namespace Hardware::PowerSupply::Pmbus
