#pragma once

#include <Kiv/Builtin.h>

#include <iosfwd>
#include <span>

namespace Kiv::Pattern {

/// The names of an enumeration whose values count from 0. A stored value may be any 32-bit number.
struct Enumeration {
  /// The enumerator's name, or `Type(number)`.
  String8 stringValue(U32 value) const;
  std::ostream& print(std::ostream& stream, U32 value) const;
  /// Both throw RangeException, with the type's name, for what is no enumerator.
  U32 instance(U32 value) const;
  U32 instance(String8 const& name) const;

  std::string_view fullName;
  std::span<char const* const> names;
};

}  // namespace Kiv::Pattern

#define PATTERN_ENUMERATOR(name) name,
#define PATTERN_ENUMERATOR_NAME(name) #name,

/// Declares enumeration `Enum`, whose enumerators the macro ENUMERATORS hands to X in value order, with its text
/// forms, its checked conversions `EnumInstance` and its descriptor.
#define PATTERN_ENUMERATION(Enum, fullTypeName, ENUMERATORS)                                                    \
  enum Enum : Kiv::U32 { ENUMERATORS(PATTERN_ENUMERATOR) };                                                     \
  inline constexpr char const* kivNamesOf##Enum[] = {ENUMERATORS(PATTERN_ENUMERATOR_NAME)};                     \
  constexpr Kiv::Pattern::Enumeration kivEnumeration(Enum) { return {fullTypeName, kivNamesOf##Enum}; }         \
                                                                                                                \
  inline Kiv::String8 stringValue(Enum value) { return kivEnumeration(value).stringValue(value); }              \
  inline Kiv::String8 valueToStrep(Enum const& value) { return Kiv::valueToStrep(stringValue(value)); }         \
  inline std::ostream& operator<<(std::ostream& stream, Enum const& value) {                                    \
    return kivEnumeration(value).print(stream, value);                                                          \
  }                                                                                                             \
  inline Enum Enum##Instance(Kiv::U32 value) { return Enum(kivEnumeration(Enum()).instance(value)); }           \
  inline Enum Enum##Instance(Kiv::String8 const& name) { return Enum(kivEnumeration(Enum()).instance(name)); }  \
  inline Enum sequenceToValue(Kiv::String8::IteratorConst& at, Kiv::String8::IteratorConst const& end, Enum*) { \
    return Enum##Instance(Kiv::sequenceToValue(at, end, static_cast<Kiv::String8*>(nullptr)));                  \
  }                                                                                                             \
                                                                                                                \
  Kiv::KivType* _fwkType_##Enum();                                                                              \
  inline Kiv::KivType* kivEnumerationType(Enum) { return _fwkType_##Enum(); }                                   \
  class Enum##__Type : public Kiv::KivType {                                                                    \
   public:                                                                                                      \
    using KivType::genericIf;                                                                                   \
    Enum##__Type() : KivType(#Enum) {}                                                                          \
    Kiv::Ptr<Kiv::GenericIf> genericIf(void const* value, bool isConst) const override;                         \
    Kiv::Ptr<Kiv::GenericIf> genericIf(Kiv::String8 const& text, bool isConst) const override;                  \
  }
