// Plain values as generic interfaces, and the descriptors that make them.
#pragma once

#include <Kiv/GenericIf.h>
#include <Kiv/Strep.h>

#include <type_traits>

namespace Kiv {

/// The descriptor of bool, U8, U16, U32, U64, double, `void*` or String8.
template <class T>
struct Builtin {
  static KivType* _fwkType();
};

/// The descriptor of any value type, or of the entity type that a Ptr points to.
template <class T>
KivType* typeOf() {
  if constexpr (isPtr<T>) {
    return std::remove_pointer_t<decltype(T().get())>::_fwkType();
  } else if constexpr (std::is_enum_v<T>) {
    return kivEnumerationType(T());
  } else if constexpr (requires { T::_fwkType(); }) {
    return T::_fwkType();
  } else {
    return Builtin<T>::_fwkType();
  }
}

/// A generic interface over a copy of `value`, or over the entity that it points to (null for null).
template <class T>
Ptr<GenericIf> wrap(T const& value, bool isConst = false) {
  if constexpr (isPtr<T>) {
    return KivType::genericIf(static_cast<PtrInterface*>(value.get()), isConst);
  } else {
    return typeOf<T>()->genericIf(static_cast<void const*>(&value), isConst);
  }
}

/// The value or entity behind a generic interface. Throws that interface's type exception when it is no T.
template <class T>
T unwrap(GenericIf const& generic) {
  void* const raw = generic.voidPtrIs(typeOf<T>());
  if constexpr (isPtr<T>) {
    return static_cast<decltype(T().get())>(static_cast<Entity*>(raw));
  } else {
    return *static_cast<T const*>(raw);
  }
}

/// The generic interface that owns a T.
template <class T>
class GenericValue : public GenericIf {
 public:
  GenericValue(T value, bool isConst) : GenericIf(isConst), value_(std::move(value)) {}

  T const& val() const { return value_; }
  void valIs(T value) { value_ = std::move(value); }

  KivType const* type() const override { return typeOf<T>(); }
  void* voidPtrIs(Ptr<KivType const> const& type) const override {
    if (type != typeOf<T>()) throwTypeException(typeOf<T>()->name());
    return const_cast<T*>(&value_);
  }
  String8 strRep() const override { return valueToStrep(value_); }
  using GenericIf::clone;
  Ptr<GenericIf> clone() override { return wrap(value_, isConst()); }

 private:
  T value_;
};

class GenericIf::List_ : public GenericValue<GenericIf::List> {
 public:
  using GenericValue::GenericValue;
};

/// The descriptor of a value type whose generic interface is Generic.
template <class T, class Generic = GenericValue<T>>
class ValueType : public KivType {
 public:
  using KivType::genericIf;
  using KivType::KivType;

  Ptr<GenericIf> genericIf(void const* value, bool isConst) const override {
    return create<Generic>(value ? *static_cast<T const*>(value) : T(), isConst);
  }
  Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const override {
    if constexpr (requires(String8::IteratorConst at, T * tag) { sequenceToValue(at, at, tag); }) {
      return create<Generic>(strepToValue<T>(text), isConst);
    } else {
      return KivType::genericIf(text, isConst);
    }
  }
};

}  // namespace Kiv
