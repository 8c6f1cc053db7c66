// Moving bytes between two ends in one process. An end is a Kiv::Link, or anything with its three operations.
#pragma once

#include <Kiv/Link.h>

#include <algorithm>
#include <limits>

namespace Testing {

/// Carries at most `limit` bytes, and returns how many there were.
template <class From, class To>
std::size_t carry(From& from, To& to, std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  std::size_t carried = 0;
  while (carried < limit) {
    auto bytes = from.output();
    if (bytes.empty()) break;
    bytes = bytes.first(std::min(bytes.size(), limit - carried));
    to.input(bytes);
    from.outputSent(bytes.size());
    carried += bytes.size();
  }
  return carried;
}

/// Carries both ways until the link is quiet.
template <class A, class B>
void settle(A& a, B& b) {
  while (carry(a, b) + carry(b, a) != 0) {
  }
}

}  // namespace Testing
