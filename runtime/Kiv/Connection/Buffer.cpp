/*
 * Moves bytes within, and reallocates, the storage behind Buffer.
 */
#include <Kiv/Connection/Buffer.h>

#include <algorithm>
#include <cstring>

namespace Kiv::Connection {

void Buffer::append(std::span<std::byte const> bytes) {
  if (!bytes.empty()) std::memcpy(extend(bytes.size()), bytes.data(), bytes.size());
}

void Buffer::dropFront(std::size_t count) {
  // The count must not exceed the size, or the unsigned subtraction wraps.
  size_ -= count;
  if (size_ != 0) {
    if (count != 0) std::memmove(data(), data() + count, size_);
  } else if (capacity_ / 2 > usualLimit_) {
    bytes_.reset();
    capacity_ = 0;
  }
}

void Buffer::grow(std::size_t needed) {
  constexpr std::size_t smallest = 256;
  std::size_t capacity = std::max({needed, 2 * capacity_, smallest});
  // With a limit of 1000 and a capacity of 512, needing 600 gives 1000 instead of 1024; needing
  // 1500 ignores the limit.
  if (needed <= usualLimit_) capacity = std::min(capacity, usualLimit_);

  auto bytes = std::make_unique_for_overwrite<std::byte[]>(capacity);
  if (size_ != 0) std::memcpy(bytes.get(), data(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

}  // namespace Kiv::Connection
