/*
 * Publishes a tree on one link, mirrors it through another in the same process, and watches the
 * copy change. Nothing moves until carry() runs: once before the mirror is looked up, and again
 * after the write, which is when the watcher hears of it.
 */
#include <Kiv/Link.h>
#include <Vornel.h>

#include <iostream>

using namespace Hardware::PowerSupply;

struct Watcher : Pmbus::PmbusDevice::Notifiee {
  void onPollInterval() override { std::cout << "poll interval changed\n"; }
};

void carry(Kiv::Link& from, Kiv::Link& to) {  // between processes, a socket does this
  for (auto bytes = from.output(); !bytes.empty(); bytes = from.output()) {
    to.input(bytes);
    // Tells the link what was consumed; otherwise output() would offer the same bytes again and
    // the loop would not end.
    from.outputSent(bytes.size());
  }
}

int main() {
  auto config = Pmbus::configFactory("chassis");
  auto supply = config->powerSupplyIs(1, 0x50, 0, nullptr, Fru::GenerationId(1), nullptr);

  Kiv::Link owner, reader;
  owner.publish(config);
  carry(owner, reader);

  auto copy = reader.mirror<Pmbus::Config>("chassis")->powerSupply(1);
  auto watcher = Kiv::create<Watcher>();
  watcher->notifierIs(copy);
  watcher->isRegisteredNotifieeIs(true);

  supply->pollIntervalIs(2.5);
  carry(owner, reader);

  auto tool = Kiv::KivType::genericIf(copy.get(), true);
  auto id = tool->attributeId("pollInterval");
  std::cout << tool->attributeOp({id, Kiv::GenericIf::AttributeOp::opGet}, nullptr, nullptr)->strRep() << '\n';
}
