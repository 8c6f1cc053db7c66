// Writes what an honest peer sends to each kind of victim into a folder, as the fuzzer's first inputs.

#include <fuzz/Victim.h>
#include <support/Links.h>
#include <support/Records.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace Fuzz {
namespace {

/// Notes what goes into a link.
struct Tap {
  void input(std::span<std::byte const> bytes) {
    seen.add(Testing::Bytes(bytes));
    link.input(bytes);
  }
  Kiv::Link& link;
  Testing::Bytes seen;
};

Testing::Bytes honestStream(Setup setup) {
  Victim victim(setup);
  Tap tap{victim.link(), {}};
  Kiv::Link peer(setup.options());
  auto const settle = [&] {
    while (Testing::carry(victim.link(), peer) + Testing::carry(peer, tap) != 0) {
    }
  };
  settle();

  Forest trees = Forest::mirroredBy(peer);
  if (setup.role() != Role::writableOwner) {
    // Even a read-only peer may publish trees of its own, and refer to the owner's entities in them.
    Forest const owners = std::exchange(trees, Forest::sample());
    if (owners.config) trees.config->powerFuseRelayIs("foreign", "", owners.config->veshDesc("a"));
    trees.publishOn(peer, setup.has(Setup::noFlowControl) ? Kiv::Access::writable : Kiv::Access::readOnly);
    settle();
  }
  trees.edit();
  settle();
  trees.config->powerSupplyDel(1);
  settle();
  return tap.seen;
}

/// Most records set an attribute to zero, and would take most of the mutations and of the time.
Testing::Bytes withoutZeros(Testing::Bytes const& stream) {
  Testing::Bytes kept = Testing::streamOpening();
  for (Testing::Record const& record : Testing::decode(stream)) {
    bool const isZero = std::ranges::all_of(record.payload.span(), [](std::byte byte) { return byte == std::byte{0}; });
    if (!isZero || record.attribute < 0) kept.add(record.encoded());
  }
  return kept;
}

Testing::Bytes seed(Setup setup) {
  Testing::Bytes const stream = honestStream(setup);
  bool const isPlainSetup = setup.bits <= Setup::roleBits;
  return Testing::Bytes().u8(setup.bits).u8(setup.cut).add(isPlainSetup ? stream : withoutZeros(stream));
}

}  // namespace
}  // namespace Fuzz

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_seeds <folder>\n";
    return 2;
  }
  std::filesystem::path const folder = argv[1];
  std::filesystem::create_directories(folder);
  for (Kiv::U8 bits = 0; bits < Fuzz::Setup::busy; ++bits) {
    Testing::Bytes const input = Fuzz::seed({bits, 200});
    std::ofstream file(folder / ("seed" + std::to_string(bits)), std::ios::binary);
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file.write(reinterpret_cast<char const*>(input.span().data()), static_cast<std::streamsize>(input.size()));
  }
}
