#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace Kiv::Connection {

/// A growing run of bytes. Unlike a vector it does not clear new space, and it does not double past the size
/// that it is expected to need.
class Buffer {
 public:
  explicit Buffer(std::size_t usualLimit) : usualLimit_(usualLimit) {}

  std::byte* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::span<std::byte> from(std::size_t offset) const { return {data() + offset, size_ - offset}; }

  /// Adds `count` bytes for the caller to fill in. Earlier pointers into the buffer become invalid.
  std::byte* extend(std::size_t count) {
    if (count > capacity_ - size_) grow(size_ + count);
    std::byte* const added = data() + size_;
    size_ += count;
    return added;
  }
  void append(std::span<std::byte const> bytes);
  void truncate(std::size_t size) { size_ = size; }
  /// Removes the first `count` bytes. When none are left, gives back what an outsized record took.
  void dropFront(std::size_t count);

 private:
  void grow(std::size_t needed);

  std::unique_ptr<std::byte[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t usualLimit_;
};

}  // namespace Kiv::Connection
