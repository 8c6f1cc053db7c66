// The wire format, written a second time from docs/wire-format.md, to check real bytes and to forge others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// A run of bytes, built from big-endian values.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::span<std::byte const> bytes) : bytes_(bytes.begin(), bytes.end()) {}

  Bytes& u8(std::uint64_t value) { return number(value, 1); }
  Bytes& u16(std::uint64_t value) { return number(value, 2); }
  Bytes& u32(std::uint64_t value) { return number(value, 4); }
  Bytes& i32(int value) { return u32(static_cast<std::uint32_t>(value)); }
  /// Also a reference to an entity.
  Bytes& u64(std::uint64_t value) { return number(value, 8); }
  Bytes& f64(double value);
  /// The id that ends a member record: low word first.
  Bytes& id(std::uint64_t value) { return u32(value & 0xffffffff).u32(value >> 32); }
  Bytes& text(std::string_view value) { return u32(value.size()).raw(value); }
  Bytes& raw(std::string_view value);
  Bytes& add(Bytes const& other);

  std::size_t size() const { return bytes_.size(); }
  std::span<std::byte const> span() const { return bytes_; }
  operator std::span<std::byte const>() const { return bytes_; }
  bool operator==(Bytes const&) const = default;

 private:
  Bytes& number(std::uint64_t value, int width);

  std::vector<std::byte> bytes_;
};

/// The id of the n-th entity that a record's writer has announced, and of the n-th that its reader has.
constexpr std::uint64_t writersId(std::uint64_t n) { return n << 2 | 1; }
constexpr std::uint64_t readersId(std::uint64_t n) { return n << 2 | 3; }

struct Record {
  static Record fixed(std::uint64_t entity, int attribute, Bytes const& payload);
  static Record variable(std::uint64_t entity, int attribute, Bytes const& payload);
  static Record member(std::uint64_t entity, int attribute, Bytes const& payload);
  /// 0 begins a transfer, 1 aborts it and 2 ends it.
  static Record marker(std::uint64_t entity, int attribute, std::uint32_t type);

  /// With its length and tokens.
  Bytes encoded() const;
  bool operator==(Record const&) const = default;

  std::uint64_t entity = 0;
  int attribute = 0;
  bool variableLength = false;
  std::uint32_t fixedSize = 0;
  std::uint32_t kind = 0;
  Bytes payload;
};

/// The magic number and version that come before a stream's first record.
Bytes streamOpening();
/// Whole records, after the opening if there is one. Throws std::runtime_error for anything else.
std::vector<Record> decode(std::span<std::byte const> bytes);

std::ostream& operator<<(std::ostream& stream, Bytes const& bytes);
std::ostream& operator<<(std::ostream& stream, Record const& record);

}  // namespace Testing
