#pragma once

#include <Kiv/Exception.h>

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace Kiv {

template <class From, class To>
concept PointerConvertibleTo = std::convertible_to<From*, To*>;

/// A counted pointer to a PtrInterface. Making one from a raw pointer takes a count; `create` makes objects.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* object) : object_(object) {
    if (object_) object_->referenceInc();
  }
  Ptr(Ptr const& other) : Ptr(other.object_) {}
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

  template <PointerConvertibleTo<T> U>
  Ptr(Ptr<U> const& other) : Ptr(other.object_) {}

  template <PointerConvertibleTo<T> U>
  Ptr(Ptr<U>&& other) noexcept : object_(other.object_) {
    // A pointer to a type descriptor holds no count that could be handed over.
    if constexpr (std::is_same_v<decltype(&T::referenceInc), decltype(&U::referenceInc)>) {
      other.object_ = nullptr;
    } else if (object_) {
      object_->referenceInc();
    }
  }

  /// The old object is released last, so its destructor sees the new value.
  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ptr() {
    if (object_) object_->referenceDec();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  template <class U>
  bool operator==(Ptr<U> const& other) const {
    return object_ == other.get();
  }
  bool operator==(T const* other) const { return object_ == other; }

 private:
  template <class U>
  friend class Ptr;
  template <class U, class... Args>
  friend Ptr<U> create(Args&&... args);

  T* object_ = nullptr;
};

/// Makes a counted object. The pointer returned holds the one count that the object is born with.
template <class T, class... Args>
Ptr<T> create(Args&&... args) {
  Ptr<T> pointer;
  pointer.object_ = new T(std::forward<Args>(args)...);
  return pointer;
}

/// A Ptr that is never null: making one from null throws the RangeException "null ValidPtr".
template <class T>
class ValidPtr : public Ptr<T> {
 public:
  template <PointerConvertibleTo<T> U>
  ValidPtr(Ptr<U> pointer) : Ptr<T>(std::move(pointer)) {
    if (!*this) throwRangeException("null ValidPtr");
  }
};

template <class T>
inline constexpr bool isPtr = false;
template <class T>
inline constexpr bool isPtr<Ptr<T>> = true;

}  // namespace Kiv
