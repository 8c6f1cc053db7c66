/*
 * Builds records byte by byte and takes them apart again. Bytes appends big-endian numbers,
 * Record::encoded() wraps a header and payload in a length and tokens, and decode() reads the same
 * layout back with take(), which shortens the span as it goes. Input that departs from the layout
 * ends in a std::runtime_error, and no partial list is returned.
 */
#include <support/Records.h>

#include <algorithm>
#include <bit>
#include <ostream>
#include <stdexcept>

namespace Testing {
namespace {

// Entity id 8, attribute 4, variable flag 1, fixed size 4, kind 4 and a zero byte 1.
constexpr std::size_t headerSize = 22;

// Reads a big-endian number and moves the caller's span past it: the bytes 01 02 give 258.
std::uint64_t take(std::span<std::byte const>& bytes, std::size_t width) {
  if (bytes.size() < width) throw std::runtime_error("stream ends inside a record");
  std::uint64_t value = 0;
  for (std::byte const byte : bytes.first(width)) value = value << 8 | std::to_integer<std::uint64_t>(byte);
  bytes = bytes.subspan(width);
  return value;
}

}  // namespace

Bytes& Bytes::number(std::uint64_t value, int width) {
  bytes_.resize(bytes_.size() + static_cast<std::size_t>(width));
  // Fills the new space from its last byte backwards, lowest byte first. Bits beyond the width are
  // dropped.
  for (auto at = bytes_.rbegin(); width-- > 0; value >>= 8) *at++ = static_cast<std::byte>(value);
  return *this;
}

Bytes& Bytes::f64(double value) { return u64(std::bit_cast<std::uint64_t>(value)); }

Bytes& Bytes::raw(std::string_view value) { return add(Bytes(std::as_bytes(std::span(value)))); }

Bytes& Bytes::add(Bytes const& other) {
  bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
  return *this;
}

Record Record::fixed(std::uint64_t entity, int attribute, Bytes const& payload) {
  return {entity, attribute, false, static_cast<std::uint32_t>(payload.size()), 0, payload};
}

Record Record::variable(std::uint64_t entity, int attribute, Bytes const& payload) {
  return {entity, attribute, true, 0, 0, payload};
}

Record Record::member(std::uint64_t entity, int attribute, Bytes const& payload) {
  return {entity, attribute, true, 0, 151, payload};
}

Record Record::marker(std::uint64_t entity, int attribute, std::uint32_t type) {
  return fixed(entity, 139, Bytes().i32(attribute).u32(type).u32(0));
}

Bytes Record::encoded() const {
  Bytes bytes;
  // The length leaves out its own four bytes but counts the two tokens: a payload of 4 bytes gives
  // 28, in a record of 32 bytes.
  bytes.u32(headerSize + 2 + payload.size());
  bytes.id(entity).i32(attribute).u8(variableLength).u32(fixedSize).u32(kind).u8(0);
  return bytes.u8(1).add(payload).u8(3);
}

Bytes streamOpening() { return Bytes().raw("KIVL").u32(1); }

std::vector<Record> decode(std::span<std::byte const> bytes) {
  Bytes const opening = streamOpening();
  if (bytes.size() >= opening.size() && std::equal(opening.span().begin(), opening.span().end(), bytes.begin())) {
    bytes = bytes.subspan(opening.size());
  }

  std::vector<Record> records;
  while (!bytes.empty()) {
    std::size_t const length = take(bytes, 4);
    // The lower bound keeps the subtraction for the payload from wrapping round, and the upper one
    // keeps the record within the bytes that are left.
    if (length < headerSize + 2 || length > bytes.size()) throw std::runtime_error("bad record length");
    Record record;
    record.entity = take(bytes, 4);
    record.entity |= take(bytes, 4) << 32;
    record.attribute = static_cast<int>(take(bytes, 4));
    record.variableLength = take(bytes, 1) != 0;
    record.fixedSize = static_cast<std::uint32_t>(take(bytes, 4));
    record.kind = static_cast<std::uint32_t>(take(bytes, 4));
    // Both bytes are read as one number, with the zero byte as its high half.
    if (take(bytes, 2) != 0x0001) throw std::runtime_error("no zero byte and begin token after the header");
    record.payload = Bytes(bytes.first(length - headerSize - 2));
    bytes = bytes.subspan(record.payload.size());
    if (take(bytes, 1) != 3) throw std::runtime_error("no commit token");
    records.push_back(std::move(record));
  }
  return records;
}

std::ostream& operator<<(std::ostream& stream, Bytes const& bytes) {
  constexpr char digits[] = "0123456789abcdef";
  for (std::byte const byte : bytes.span()) {
    stream << digits[std::to_integer<int>(byte) / 16] << digits[std::to_integer<int>(byte) % 16];
  }
  return stream;
}

std::ostream& operator<<(std::ostream& stream, Record const& record) {
  return stream << "{entity " << record.entity << ", attribute " << record.attribute << ", variable "
                << record.variableLength << ", size " << record.fixedSize << ", kind " << record.kind << ", "
                << record.payload << '}';
}

}  // namespace Testing
