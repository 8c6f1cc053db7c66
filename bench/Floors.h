// The least that hand-written code would do for each case. It lives in a shared library, so that the compiler
// can no more see through it than through the model.
#pragma once

#include <Vornel.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Floor {

struct Listener {
  virtual ~Listener();
  virtual void onChange();

  std::size_t heard = 0;
};

struct Device {
  void directMIs(std::uint16_t value);
  void directMNotifyingIs(std::uint16_t value);

  std::uint16_t directM = 0;
  std::vector<Listener*> listeners;
};

/// The model's writer is inline. Behind this call it pays the same toll as the floor's.
void directMIs(Hardware::PowerSupply::Pmbus::PmbusDevice& device, std::uint16_t value);

struct Box {
  std::array<std::uint64_t, 8> words;
};

struct Boxer {
  virtual ~Boxer();
  virtual std::unique_ptr<Box> box(std::uint64_t value) const;
};

struct Record {
  std::uint64_t entity;
  std::uint64_t attribute;
  std::uint64_t value;
};

inline constexpr std::size_t recordsPerSupply = 36;
inline constexpr std::size_t bufferSize = 64 * 1024;

/// Gathers records in a buffer.
class Sender {
 public:
  /// False when the buffer is full now.
  bool put(Record const& record);
  std::span<std::byte const> take();

 private:
  std::array<Record, bufferSize / sizeof(Record)> records_;
  std::size_t count_ = 0;
};

/// Cuts bytes into records, with one virtual call for each.
class Receiver {
 public:
  virtual ~Receiver();
  void input(std::span<std::byte const> bytes);

  std::size_t heard = 0;

 protected:
  virtual void apply(Record const& record);

 private:
  std::array<std::byte, sizeof(Record)> partial_;
  std::size_t partialSize_ = 0;
};

/// Stores each record in the heap struct of its supply.
class Mirror : public Receiver {
 protected:
  void apply(Record const& record) override;

 private:
  std::vector<std::unique_ptr<std::array<std::uint64_t, recordsPerSupply>>> supplies_;
};

}  // namespace Floor
