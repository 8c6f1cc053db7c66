/*
 * Defines the descriptors of the plain value types and of Name, each on first request and then
 * kept in a function-local static.
 */
#include <Kiv/Builtin.h>

namespace Kiv {
namespace {

// A type without a specialization below would hand a null name to its descriptor.
template <class T>
constexpr char const* builtinName = nullptr;
template <>
constexpr char const* builtinName<bool> = "bool";
template <>
constexpr char const* builtinName<U8> = "U8";
template <>
constexpr char const* builtinName<U16> = "U16";
template <>
constexpr char const* builtinName<U32> = "U32";
template <>
constexpr char const* builtinName<U64> = "U64";
template <>
constexpr char const* builtinName<double> = "double";
template <>
constexpr char const* builtinName<void*> = "void*";
template <>
constexpr char const* builtinName<String8> = "Kiv::String";

}  // namespace

template <class T>
KivType* Builtin<T>::_fwkType() {
  static KivType* const type = KivType::define<ValueType<T>>(builtinName<T>);
  return type;
}

// The body of _fwkType is visible only here, so a new builtin needs an instantiation as well as a
// name, or its users fail to link.
template struct Builtin<bool>;
template struct Builtin<U8>;
template struct Builtin<U16>;
template struct Builtin<U32>;
template struct Builtin<U64>;
template struct Builtin<double>;
template struct Builtin<void*>;
template struct Builtin<String8>;

KivType* Name::_fwkType() {
  static KivType* const type = KivType::define<ValueType<Name>>("Kiv::Name");
  return type;
}

}  // namespace Kiv
