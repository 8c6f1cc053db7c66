#pragma once

#include <Kiv/Builtin.h>

#include <compare>

namespace Kiv::Pattern {

/// The base of a type Self that is a number with a meaning of its own. Self declares `_fwkType()`.
template <class Self, class NumberType>
class Identifier {
 public:
  using Number = NumberType;

  Number value() const { return value_; }
  U32 hash() const { return value_; }
  auto operator<=>(Identifier const&) const = default;

 protected:
  explicit Identifier(Number value) : value_(value) {}
  /// Throws RangeException with `complaint` for a value outside `min` to `max`.
  Identifier(Number value, Number min, Number max, char const* complaint) : value_(value) {
    if (value < min || value > max) throwRangeException(complaint);
  }

 private:
  Number value_;
};

template <class T>
concept IsIdentifier = std::derived_from<T, Identifier<T, typename T::Number>>;

template <IsIdentifier T>
String8 valueToStrep(T const& identifier) {
  return Kiv::valueToStrep(identifier.value());
}

template <IsIdentifier T>
T sequenceToValue(String8::IteratorConst& at, String8::IteratorConst const& end, T*) {
  return T(Kiv::sequenceToValue(at, end, static_cast<typename T::Number*>(nullptr)));
}

}  // namespace Kiv::Pattern

/// Defines `_fwkType()` of an Identifier. Use it at global scope, with the class's full name.
#define PATTERN_DEFINE_IDENTIFIER(Class)                                                   \
  Kiv::KivType* Class::_fwkType() {                                                        \
    static Kiv::KivType* const type = Kiv::KivType::define<Kiv::ValueType<Class>>(#Class); \
    return type;                                                                           \
  }
