#pragma once

#include <pattern/entity/EntityClass.h>

#include <span>
#include <vector>

#define HAL_BUF_ATTRIBUTES(X) X(Scalar, 258, size, Size, Kiv::U32, 0)

namespace Hal {

/// A byte buffer. It commits no memory until its bytes are used, so a size from the wire costs nothing.
/// Only its size is replicated, by the entity that holds it.
class Buf : public Kiv::Entity {
  PATTERN_ENTITY(Buf, Kiv::Entity, "Hal::Buf", HAL_BUF_ATTRIBUTES);
  using Parameters = Kiv::Pattern::List<SizeAttr>;

  explicit Buf(Kiv::U32 size) : Entity(Kiv::Name()), size_(size) {}

  /// `size()` bytes, zero until written. Valid until it is called again after the size has changed.
  std::span<std::byte> bytes() {
    bytes_.resize(size_);
    return bytes_;
  }

 private:
  std::vector<std::byte> bytes_;
};

}  // namespace Hal
