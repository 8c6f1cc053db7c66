/*
 * Bare stores, listener calls, boxing and record transfer, as a baseline for the model's timings.
 * Bytes from Sender::take() go to Receiver::input(), which rebuilds the records and hands each to
 * the virtual apply(). Both ends copy raw memory, so they must share Record's layout.
 */
#include "Floors.h"

#include <algorithm>
#include <cstring>

namespace Floor {

Listener::~Listener() = default;
void Listener::onChange() { ++heard; }

void Device::directMIs(std::uint16_t value) {
  if (directM != value) directM = value;
}

void Device::directMNotifyingIs(std::uint16_t value) {
  if (directM == value) return;
  directM = value;
  for (Listener* const listener : listeners) listener->onChange();
}

void directMIs(Hardware::PowerSupply::Pmbus::PmbusDevice& device, std::uint16_t value) { device.directMIs(value); }

Boxer::~Boxer() = default;
std::unique_ptr<Box> Boxer::box(std::uint64_t value) const {
  auto box = std::make_unique_for_overwrite<Box>();
  box->words[0] = value;
  return box;
}

// The record is stored even when this returns false, but take() must then come before the next
// put(), which would write past the array.
bool Sender::put(Record const& record) {
  records_[count_] = record;
  return ++count_ != records_.size();
}

// The span points into records_, so use it before the next put().
std::span<std::byte const> Sender::take() { return std::as_bytes(std::span(records_).first(std::exchange(count_, 0))); }

Receiver::~Receiver() = default;

void Receiver::input(std::span<std::byte const> bytes) {
  Record record;
  while (!bytes.empty()) {
    if (partialSize_ == 0 && bytes.size() >= sizeof record) {
      std::memcpy(&record, bytes.data(), sizeof record);
      bytes = bytes.subspan(sizeof record);
    } else {
      // Of 30 bytes, 24 are applied at once and 6 wait here; 18 more make (6 + 18) % 24 = 0, a
      // complete record.
      std::size_t const count = std::min(sizeof record - partialSize_, bytes.size());
      std::memcpy(&partial_[partialSize_], bytes.data(), count);
      bytes = bytes.subspan(count);
      partialSize_ = (partialSize_ + count) % sizeof record;
      if (partialSize_ != 0) return;
      std::memcpy(&record, partial_.data(), sizeof record);
    }
    apply(record);
  }
}

void Receiver::apply(Record const&) { ++heard; }

void Mirror::apply(Record const& record) {
  // New entities must arrive in index order: 0, then 1.
  if (record.entity == supplies_.size()) {
    supplies_.push_back(std::make_unique<std::array<std::uint64_t, recordsPerSupply>>());
  }
  (*supplies_[record.entity])[record.attribute] = record.value;
  ++heard;
}

}  // namespace Floor
