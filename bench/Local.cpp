// Writers and the generic interface, within one process.

#include <unordered_map>

#include "Fixtures.h"
#include "Floors.h"

namespace Bench {
namespace {

using benchmark::State;
using Op = Kiv::GenericIf::AttributeOp;

constexpr Kiv::AttributeId directM = Pmbus::PmbusDevice::DirectMAttr::id;

void setter(State& state) {
  auto const supply = chassisOf(1)->powerSupply(0);
  std::vector<Kiv::Ptr<Counter>> reactors(static_cast<std::size_t>(state.range(0)));
  for (auto& reactor : reactors) reactor = Kiv::create<Counter>(supply);
  Kiv::U16 value = 0;
  // The value differs from the last one in each iteration, even when it wraps to 0. An equal value
  // would be no change, and the count of calls heard would fall behind the iterations.
  for ([[maybe_unused]] auto _ : state) Floor::directMIs(*supply, ++value);
  require(supply->directM() == value, "the value was not stored");
  for (auto const& reactor : reactors) require(reactor->heard == iterations(state), "a change was not heard");
}
BENCHMARK(setter)->Arg(0)->Arg(1)->Arg(4);

void setterFloor(State& state) {
  Floor::Device device;
  // Sized once, before the addresses are taken: growing the vector later would move the listeners
  // and leave the device with dangling pointers.
  std::vector<Floor::Listener> listeners(static_cast<std::size_t>(state.range(0)));
  for (auto& listener : listeners) device.listeners.push_back(&listener);
  Kiv::U16 value = 0;
  // Without listeners the floor is the plain store, so that it does not even pay for looking at an
  // empty list.
  if (listeners.empty()) {
    for ([[maybe_unused]] auto _ : state) device.directMIs(++value);
  } else {
    for ([[maybe_unused]] auto _ : state) device.directMNotifyingIs(++value);
  }
  require(device.directM == value, "the value was not stored");
  for (auto const& listener : listeners) require(listener.heard == iterations(state), "a change was not heard");
}
BENCHMARK(setterFloor)->Arg(0)->Arg(1)->Arg(4);

void opGet(State& state) {
  auto const supply = chassisOf(1)->powerSupply(0);
  supply->directMIs(7);
  auto const tool = Kiv::wrap(supply);
  Kiv::Ptr<Kiv::GenericIf> value;
  // The result is kept outside the loop, so that the last value read can be checked against the 7
  // stored above without timing the check.
  for ([[maybe_unused]] auto _ : state) value = tool->attributeOp({directM, Op::opGet}, nullptr, nullptr);
  require(Kiv::unwrap<Kiv::U16>(*value) == 7, "the value was not read");
}
BENCHMARK(opGet);

void opSet(State& state) {
  auto const supply = chassisOf(1)->powerSupply(0);
  auto const tool = Kiv::wrap(supply);
  Kiv::U16 value = 0;
  // A new value is wrapped in each iteration, so the time covers making the box as well as the
  // generic write.
  for ([[maybe_unused]] auto _ : state) tool->attributeOp({directM, Op::opSet}, nullptr, Kiv::wrap(++value));
  require(supply->directM() == value, "the value was not stored");
}
BENCHMARK(opSet);

void boxFloor(State& state) {
  auto const boxer = std::make_unique<Floor::Boxer>();
  Floor::Boxer const* opaque = boxer.get();
  // Hides from the compiler which object the pointer refers to. Otherwise it could work out the
  // dynamic type and replace the virtual call with a direct one.
  benchmark::DoNotOptimize(opaque);
  std::size_t sum = 0;
  for ([[maybe_unused]] auto _ : state) sum += opaque->box(1)->words[0];
  // Each box holds 1, so the sum equals the number of iterations only if each call gave back a
  // filled box.
  require(sum == iterations(state), "the value was not boxed");
}
BENCHMARK(boxFloor);

/// Looks up every attribute of a supply in turn.
template <class Lookup>
void lookUpNames(State& state, Lookup const& lookup) {
  // Names and ids are gathered before the timed loop, so that walking the type's attributes is not
  // part of the measurement.
  std::vector<std::pair<std::string, Kiv::AttributeId>> attributes;
  for (auto const& attribute : Pmbus::PmbusDevice::_fwkType()->attributeQ()) {
    attributes.emplace_back(attribute->name().view(), attribute->id());
  }
  for ([[maybe_unused]] auto _ : state) {
    for (auto const& [name, id] : attributes) require(lookup(name) == id, "a name gave the wrong id");
  }
  // One iteration looks up the whole list, so the reporter divides its time by this count to get
  // the time of one lookup.
  state.counters[operations] = static_cast<double>(attributes.size());
}

void attributeId(State& state) {
  auto const tool = Kiv::wrap(chassisOf(1)->powerSupply(0));
  lookUpNames(state, [&](std::string_view name) { return tool->attributeId(name); });
}
BENCHMARK(attributeId);

void attributeIdFloor(State& state) {
  std::unordered_map<std::string_view, int> ids;
  for (auto const& attribute : Pmbus::PmbusDevice::_fwkType()->attributeQ()) {
    ids.emplace(attribute->name().view(), attribute->id());
  }
  // The result of find() is used without a test for end(): the names looked up come from the same
  // attribute list that filled the map.
  lookUpNames(state, [&](std::string_view name) { return ids.find(name)->second; });
}
BENCHMARK(attributeIdFloor);

}  // namespace
}  // namespace Bench
