#include <model/Vornel/Module.h>
#include <model/Vornel/ValidRegisterValues.h>

namespace Hardware::PowerSupply::Pmbus {

PATTERN_DEFINE_ENTITY(ValidRegisterValues, kivInitVornel)

}  // namespace Hardware::PowerSupply::Pmbus
