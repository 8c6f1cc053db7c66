// The text forms of values ("strep"), and the way back from them.
#pragma once

#include <Kiv/Entity.h>
#include <Kiv/String8.h>

#include <concepts>
#include <limits>

namespace Kiv {

String8 valueToStrep(bool value);
String8 valueToStrep(U64 value);
/// The shortest text that reads back as the same number.
String8 valueToStrep(double value);
String8 valueToStrep(void* value);
/// Between single quotes, with a backslash before a quote or backslash and `\xNN` for an unprintable byte.
String8 valueToStrep(String8 const& value);
/// The quoted full name, or `null`.
String8 valueToStrepOfRawPtr(Entity const* entity);

template <std::unsigned_integral Number>
String8 valueToStrep(Number value) {
  return valueToStrep(U64{value});
}

template <std::derived_from<Entity> T>
String8 valueToStrep(Ptr<T> const& entity) {
  return valueToStrepOfRawPtr(entity.get());
}

/// Each `sequenceToValue` reads one value at `at`, advances past it, and throws RangeException when there is
/// none. The null pointer only selects the type. A text is quoted, or runs to the next blank.
String8 sequenceToValue(String8::IteratorConst& at, String8::IteratorConst const& end, String8*);
bool sequenceToValue(String8::IteratorConst& at, String8::IteratorConst const& end, bool*);
U64 sequenceToValue(String8::IteratorConst& at, String8::IteratorConst const& end, U64*);
double sequenceToValue(String8::IteratorConst& at, String8::IteratorConst const& end, double*);
/// The entity that the directories below `Dir::root()` hold under that full name, or null. Members are not found.
Ptr<Entity> sequenceToValue(String8::IteratorConst& at, String8::IteratorConst const& end, Ptr<Entity>*);

template <std::unsigned_integral Number>
Number sequenceToValue(String8::IteratorConst& at, String8::IteratorConst const& end, Number*) {
  U64 const number = sequenceToValue(at, end, static_cast<U64*>(nullptr));
  if (number > std::numeric_limits<Number>::max()) throwRangeException("number too large");
  return static_cast<Number>(number);
}

template <std::derived_from<Entity> T>
Ptr<T> sequenceToValue(String8::IteratorConst& at, String8::IteratorConst const& end, Ptr<T>*) {
  Ptr<Entity> const entity = sequenceToValue(at, end, static_cast<Ptr<Entity>*>(nullptr));
  Ptr<T> typed = entityCast<T>(entity.get());
  if (entity && !typed) throwRangeException(valueToStrep(entity) + " is no " + T::_fwkType()->name());
  return typed;
}

/// Reads a whole text as one T. Throws RangeException when it is none, or when characters are left over.
template <class T>
T strepToValue(String8 const& text) {
  auto at = text.begin();
  T value = sequenceToValue(at, text.end(), static_cast<T*>(nullptr));
  if (at != text.end()) throwRangeException("characters left over in " + valueToStrep(text));
  return value;
}

}  // namespace Kiv
