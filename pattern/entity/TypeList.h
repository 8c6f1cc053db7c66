#pragma once

#include <cstddef>
#include <type_traits>

namespace Kiv::Pattern {

template <class... T>
struct List {
  static constexpr std::size_t size = sizeof...(T);
};

/// Lets a macro put a comma before every element: `ListAfter<void, A, B>` is `List<A, B>`.
template <class Ignored, class... T>
using ListAfter = List<T...>;

template <class... A, class... B>
List<A..., B...> operator+(List<A...>, List<B...>);

template <class A, class B>
using Joined = decltype(A() + B());

template <template <class> class Keep, class... T>
auto filtered(List<T...>) -> decltype((List<>() + ... + std::conditional_t<Keep<T>::value, List<T>, List<>>()));

/// The elements of L for which `Keep<T>::value` holds.
template <template <class> class Keep, class L>
using Filtered = decltype(filtered<Keep>(L()));

template <class Wanted, class... T>
constexpr std::size_t indexOf(List<T...>) {
  std::size_t index = 0;
  (void)((std::is_same_v<T, Wanted> || (++index, false)) || ...);
  return index;
}

/// Calls `visit` with `std::type_identity<T>()` for each element, in order.
template <class... T, class Visit>
constexpr void forEach(List<T...>, [[maybe_unused]] Visit const& visit) {
  (visit(std::type_identity<T>()), ...);
}

}  // namespace Kiv::Pattern
