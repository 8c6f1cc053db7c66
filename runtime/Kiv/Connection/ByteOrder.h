/*
 * Copies unsigned integers to and from raw bytes in big-endian order. Both directions share one
 * conversion, because swapping bytes twice restores the number.
 */
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>

namespace Kiv::Connection {

/// Converts between the host's byte order and big-endian, either way.
template <std::unsigned_integral Number>
constexpr Number bigEndian(Number number) {
  if constexpr (std::endian::native == std::endian::big || sizeof(Number) == 1) {
    return number;
  } else if constexpr (sizeof(Number) == 2) {
    return __builtin_bswap16(number);
  } else if constexpr (sizeof(Number) == 4) {
    return __builtin_bswap32(number);
  } else {
    return __builtin_bswap64(number);
  }
}

/// Returns the place after the number.
template <std::unsigned_integral Number>
std::byte* store(std::byte* at, Number number) {
  number = bigEndian(number);
  // Copying avoids an aligned access, since the place may have any alignment. The U16 0x0102
  // becomes the bytes 01 02 on every host.
  std::memcpy(at, &number, sizeof number);
  return at + sizeof number;
}

// Checks no bounds: sizeof(Number) bytes must be readable.
template <std::unsigned_integral Number>
Number load(std::byte const* at) {
  Number number;
  std::memcpy(&number, at, sizeof number);
  return bigEndian(number);
}

}  // namespace Kiv::Connection
