#include <model/Vornel/Module.h>
#include <model/Vornel/PowerFuseRelay.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ENTITY(PowerFuseRelay, kivInitVornel)

}  // namespace Hardware::PowerSupply::Pmbus
