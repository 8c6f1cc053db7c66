#include <pattern/entity/Members.h>

namespace Kiv::Pattern {

void throwReinstantiation(Name const& member, char const* parameter, String8 const& given, String8 const& current) {
  throwNameInUseException("Reinstantiating the entity with name " + valueToStrep(member) +
                          " where constructor parameter attribute _" + parameter + " has a different value of " +
                          given + " than the current value of " + current + " not allowed");
}

}  // namespace Kiv::Pattern
