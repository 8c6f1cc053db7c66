#include <pattern/entity/Enumeration.h>

#include <algorithm>
#include <ostream>

namespace Kiv::Pattern {

String8 Enumeration::stringValue(U32 value) const {
  if (value < names.size()) return names[value];
  return KivType::simpleName(fullName) + format("(%d)", static_cast<int>(value));
}

std::ostream& Enumeration::print(std::ostream& stream, U32 value) const {
  String8 const text = stringValue(value);
  return stream.write(text.c_str(), static_cast<std::streamsize>(text.size()));
}

U32 Enumeration::instance(U32 value) const {
  if (value >= names.size()) throwRangeException(KivType::simpleName(fullName));
  return value;
}

U32 Enumeration::instance(String8 const& name) const {
  return instance(static_cast<U32>(std::find(names.begin(), names.end(), name.view()) - names.begin()));
}

}  // namespace Kiv::Pattern
