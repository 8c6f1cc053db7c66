/*
 * Walks an argument list from front to back, throwing on a wrong type, a missing element or a
 * leftover one.
 */
#include <pattern/generic/Operations.h>

namespace Kiv::Pattern {

ArgumentReader::ArgumentReader(GenericIf const* list) {
  KivType const* const listType = GenericIf::List::_fwkType();
  if (!list || list->type() != listType) GenericIf::throwTypeException("Kiv::GenericIf::List_");
  rest_ = static_cast<GenericIf::List const*>(list->voidPtrIs(listType))->elements();
}

GenericIf const* ArgumentReader::nextElement(char const* name) {
  // Too few arguments are reported under the missing one's name; front() and subspan(1) need an
  // element to work on.
  if (rest_.empty()) GenericIf::throwTypeException(name);
  GenericIf const* const element = rest_.front().get();
  rest_ = rest_.subspan(1);
  return element;
}

void ArgumentReader::finish(String8 const& subject) const {
  if (!rest_.empty()) GenericIf::throwUnknownArgException(subject);
}

}  // namespace Kiv::Pattern
