// Mutates an input record by record. Most changes to its bare bytes break a frame, and the link then reads no further.

#include <fuzz/Victim.h>
#include <support/Records.h>

#include <cstring>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace Fuzz {
namespace {

using Testing::Bytes;
using Testing::Record;

class Mutator {
 public:
  explicit Mutator(unsigned seed) : random_(seed) {}

  std::size_t below(std::size_t limit) { return random_() % limit; }

  /// `records` must not be empty.
  void mutate(std::vector<Record>& records) {
    auto const at = records.begin() + static_cast<std::ptrdiff_t>(below(records.size()));
    Record const other = records[below(records.size())];
    switch (below(11)) {
      case 0:
        records.erase(at, at + 1 + static_cast<std::ptrdiff_t>(below(static_cast<std::size_t>(records.end() - at))));
        break;
      case 1:
        records.erase(at);
        break;
      case 2:
        records.insert(at, other);
        break;
      case 3:
      case 4:
        records.insert(at, invented(other));
        break;
      case 5:
        at->entity = id();
        break;
      case 6:
        at->attribute = below(2) == 0 ? -at->attribute : other.attribute;
        break;
      case 7:
        records.insert(at, withOtherId(other));
        break;
      case 8:
        *at = withOtherId(*at);
        break;
      default:
        mutatePayload(*at);
    }
  }

 private:
  /// Mostly one that is in use, at either end.
  std::uint64_t id() { return below(2) == 0 ? Testing::writersId(below(24)) : Testing::readersId(below(24)); }

  /// A record of a kind that the seeds have few or none of, about the same entity and attribute as `like`.
  Record invented(Record const& like) {
    std::uint64_t const entity = below(4) == 0 ? id() : like.entity;
    switch (below(7)) {
      case 0:
        return Record::marker(entity, like.attribute, static_cast<std::uint32_t>(below(3)));
      case 1:
        return Record::variable(entity, 135, Bytes().u32(below(3)));
      case 2:
        return Record::variable(1, 137, Bytes().id(entity).u8(below(2)));
      case 3:
        return Record::variable(1, 138, Bytes().id(entity));
      case 4:
        return Record::fixed(entity, 6, Bytes().u8(below(2)));
      case 5:
        return Record::variable(entity, below(2) == 0 ? 265 : 405, Bytes().u64(id()));
      default:
        Bytes envelope = Bytes().u16(8).u16(below(2) * below(80)).i32(like.attribute);
        if (like.attribute > 0) envelope.u32(0);
        return Record::member(entity, like.attribute > 0 ? 144 : -144, envelope.add(like.payload));
    }
  }

  /// Replaces the id that ends the payload, or something that looks like a reference.
  Record withOtherId(Record record) {
    auto const payload = record.payload.span();
    if (payload.size() < 8) return record;
    std::size_t at = below(payload.size() - 7);
    auto const isZero = [](std::byte byte) { return byte == std::byte{0}; };
    while (at + 8 < payload.size() && !std::ranges::all_of(payload.subspan(at, 7), isZero)) ++at;
    Bytes const replacement = at + 8 == payload.size() ? Bytes().id(id()) : Bytes().u64(id());
    record.payload = Bytes(payload.first(at)).add(replacement).add(Bytes(payload.subspan(at + 8)));
    return record;
  }

  static void mutatePayload(Record& record) {
    std::vector<std::byte> bytes(record.payload.span().begin(), record.payload.span().end());
    bytes.resize(bytes.size() + 16);
    bytes.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(bytes.data()), record.payload.size(), bytes.size()));
    record.payload = Bytes(bytes);
    if (!record.variableLength) record.fixedSize = static_cast<std::uint32_t>(bytes.size());
  }

  std::minstd_rand random_;
};

/// None when the input is not made of whole records.
std::vector<Record> recordsOf(std::uint8_t const* data, std::size_t size) {
  try {
    return Testing::decode(std::as_bytes(std::span(data, size)).subspan(std::min(size, Setup::size)));
  } catch (std::runtime_error const&) {
    return {};
  }
}

/// Writes as many of the records as fit behind the setup, and returns the input's size.
std::size_t store(std::vector<Record> const& records, std::uint8_t* data, std::size_t maxSize) {
  std::size_t size = Setup::size;
  auto const append = [&](Bytes const& bytes) {
    if (size + bytes.size() > maxSize) return;
    std::memcpy(data + size, bytes.span().data(), bytes.size());
    size += bytes.size();
  };
  append(Testing::streamOpening());
  for (Record const& record : records) append(record.encoded());
  return size;
}

}  // namespace
}  // namespace Fuzz

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
  Fuzz::Mutator mutator(seed);
  auto records = Fuzz::recordsOf(data, size);
  if (records.empty() || mutator.below(16) == 0) return LLVMFuzzerMutate(data, size, maxSize);
  if (mutator.below(8) == 0) data[mutator.below(Fuzz::Setup::size)] = static_cast<std::uint8_t>(mutator.below(256));
  mutator.mutate(records);
  return Fuzz::store(records, data, maxSize);
}

/// The beginning of one stream, and then the end of another.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(std::uint8_t const* first, std::size_t firstSize,
                                                 std::uint8_t const* second, std::size_t secondSize, std::uint8_t* data,
                                                 std::size_t maxSize, unsigned seed) {
  Fuzz::Mutator mutator(seed);
  // Asked as often as the mutator, it would fill the corpus with long and slow inputs.
  if (mutator.below(8) != 0) return 0;
  auto records = Fuzz::recordsOf(first, firstSize);
  auto const others = Fuzz::recordsOf(second, secondSize);
  if (records.empty() || others.empty() || maxSize < Fuzz::Setup::size) return 0;
  records.resize(1 + mutator.below(records.size()));
  records.insert(records.end(), others.begin() + static_cast<std::ptrdiff_t>(mutator.below(others.size())),
                 others.end());
  std::memcpy(data, first, Fuzz::Setup::size);
  return Fuzz::store(records, data, maxSize);
}
