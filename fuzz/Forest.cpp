/*
 * Builds, publishes, mirrors and edits a fixed set of three trees that refer to each other.
 * sample() fills them, publishOn() puts them on a link, and mirroredBy() finds the copies at the
 * other end by root name. edit() then changes entries under the keys that sample() used, so names
 * and keys must stay the same across these methods.
 */
#include <fuzz/Forest.h>

namespace Fuzz {
namespace {

using namespace Hardware;
using namespace Hardware::PowerSupply;
using Kiv::create;

// Calling this again with a known name passes on the device that the descriptor already has, and
// changes the bus: "a" goes from bus 1 in sample() to bus 2 in edit(). Only a new name gets a new
// device.
Kiv::Ptr<SmbusVesh::VeshDesc> descriptorIs(Pmbus::Config& config, Kiv::Name const& name, Kiv::U8 bus) {
  auto const existing = config.veshDesc(name);
  return config.veshDescIs(name, existing ? existing->device() : create<SmbusDevice>("smbus"), DovexAccelId(1),
                           SmbusId(bus), SmbusDeviceId(0x58), smbusAddrSizeOneByte, false, smbusDelayNone,
                           smbusDelay1ms, false, smbusTimeoutDefault, DovexAgentId(2));
}

}  // namespace

Forest Forest::sample() {
  Forest forest{Pmbus::configFactory("config"), hwPmbusPowerStatusDirFactory("status"),
                create<Inventory::Pmbus::PowerFuseRelay>("relay")};
  auto const status = forest.status->pmbusStatusIs("a");
  auto const item = status->mfrDataIs("model", 0x9a);
  item->valueIs(std::string(200, 'v'));
  item->bufIs(16);

  auto const descriptor = descriptorIs(*forest.config, "a", 1);
  auto const supply = forest.config->powerSupplyIs(1, 0x50, 0, descriptor, Fru::GenerationId(1),
                                                   create<PowerSupplySlot::Config>("slot"));
  supply->pmbusStatusIs(status);
  supply->powerLossValuesIs(1, true);
  supply->validRegisterValuesIs("a")->validValuesIs(1, true);
  supply->fanIs(FanId(1), create<Environment::Cooling::FanConfig>("fan"), nullptr);
  supply->tempSensorIs(TempSensorId(1), nullptr, nullptr);
  forest.config->powerFuseRelayIs("a", "key", descriptor);

  forest.relay->shutdownKeyIs("key");
  forest.relay->receiverIs("a", SmbusDeviceId(1));
  return forest;
}

Forest Forest::mirroredBy(Kiv::Link const& link) {
  // These names must equal those given to the roots in sample(). A root that the link does not
  // have comes back null.
  return {link.mirror<Pmbus::Config>("config"), link.mirror<HwPmbusPowerStatusDir>("status"),
          link.mirror<Inventory::Pmbus::PowerFuseRelay>("relay")};
}

void Forest::publishOn(Kiv::Link& link, Kiv::Access access) const {
  for (auto const& root : roots()) link.publish(root, access);
}

// Each tree is edited only if it is there, so a forest with null roots can be edited too.
void Forest::edit() const {
  if (status) {
    auto const member = status->pmbusStatusIs("a");
    member->statusWordIs(0x0840);
    // Looked up rather than created: without the item, its value and buffer are left alone.
    if (auto const item = member->mfrData("model")) {
      item->valueIs(std::string(150, 'w'));
      // Removed and set again at another size, 16 before and 8 now, within one edit.
      item->bufDel();
      item->bufIs(8);
    }
  }
  if (config) {
    auto const descriptor = descriptorIs(*config, "a", 2);
    if (auto const supply = config->powerSupply(1)) {
      supply->pollIntervalIs(2.5);
      supply->powerLossValuesDel(1);
      supply->powerLossValuesIs(2, false);
      supply->validRegisterValuesDel("a");
      supply->validRegisterValuesIs("b")->validValuesIs(2, true);
      // Moves the reference from member "a" to "b" of the status tree, or clears it when this
      // forest has no such tree.
      supply->pmbusStatusIs(status ? status->pmbusStatusIs("b") : nullptr);
    }
    // The same key is deleted and filled again at once, with another shutdown key and a descriptor
    // on bus 3.
    config->powerFuseRelayDel("a");
    config->powerFuseRelayIs("a", "other key", descriptorIs(*config, "b", 3));
    // sample() fills only slot 1, so the first edit deletes a supply that does not exist; a second
    // edit replaces the one made below.
    config->powerSupplyDel(2);
    config->powerSupplyIs(2, 0, 0, descriptor, Fru::GenerationId(2), nullptr);
  }
  if (relay) {
    relay->shutdownKeyIs("");
    relay->receiverIs("b", SmbusDeviceId(2));
  }
}

std::string Forest::dump() const { return Testing::dump(config) + Testing::dump(status) + Testing::dump(relay); }

}  // namespace Fuzz
