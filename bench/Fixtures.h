#pragma once

#include <Vornel.h>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace Bench {

using namespace Hardware::PowerSupply;

/// The counter in which a case says how many operations one iteration was.
inline constexpr char const* operations = "operations";

inline void require(bool condition, char const* complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

inline std::size_t iterations(benchmark::State const& state) { return static_cast<std::size_t>(state.iterations()); }

inline Kiv::Ptr<Pmbus::Config> chassisOf(std::size_t supplies) {
  auto config = Pmbus::configFactory("chassis");
  for (Kiv::U32 slot = 0; slot < supplies; ++slot) {
    config->powerSupplyIs(slot, 0x50, 0, nullptr, Fru::GenerationId(1), nullptr)->negativeVinAllowedIs(true);
  }
  return config;
}

struct Counter : Pmbus::PmbusDevice::Notifiee {
  explicit Counter(Kiv::Ptr<Pmbus::PmbusDevice> const& supply) {
    notifierIs(supply);
    isRegisteredNotifieeIs(true);
  }
  void onDirectM() override { ++heard; }

  std::size_t heard = 0;
};

/// The owner's heap for each of 1,000 published supplies, with the link at rest.
double heapPerSupply();

}  // namespace Bench
