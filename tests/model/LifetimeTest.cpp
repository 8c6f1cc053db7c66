// Who keeps whom alive, and what is heard when an entity or a reactor dies.

#include "Reactors.h"

namespace Testing {
namespace {

using Lifetimes = ModelTest;

TEST_F(Lifetimes, ARootRemovesSuppliesThenRelaysThenDescriptors) {
  auto const descriptor = addVeshDesc(*config, "v");
  config->powerFuseRelayIs("r", "off", descriptor);
  // The test holds this supply itself, so it outlives the root and can show that it was detached.
  // Supply 2 has no other holder.
  auto const kept = config->powerSupplyIs(1, 0, 0, nullptr, Fru::GenerationId(), nullptr);
  config->powerSupplyIs(2, 0, 0, descriptor, Fru::GenerationId(), nullptr);
  auto const reactor = listen<ConfigListener>(config);

  config = nullptr;
  EXPECT_THAT(log.take(),
              ElementsAre("zeroReferences", "powerSupply 2", "powerSupply 1", "powerFuseRelay r", "veshDesc v"));
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(kept->references(), 1U);
  // Supply 2, the relay and the root were all given this descriptor or held it. A count of 1 shows
  // that each has let go and only the local pointer is left.
  EXPECT_EQ(descriptor->references(), 1U);
}

TEST_F(Lifetimes, ASupplyRemovesItsMembersThenDropsItsReferencesAndThenItsBase) {
  // The slot is made in the call and the status in the next one, so the device is their only
  // holder and their deaths can be heard as it drops them.
  device = create<PmbusDevice>(1U, 0U, 0U, nullptr, Fru::GenerationId(), create<PowerSupplySlot::Config>("slot"));
  device->pmbusStatusIs(create<HwPmbusPowerStatus>("status"));
  device->powerLossValuesIs(1, true);
  device->validRegisterValuesIs("R")->validValuesIs(1, true);
  device->fanIs(FanId(1), nullptr, nullptr);
  struct TableListener : Listener<Pmbus::ValidRegisterValues> {
    void onValidValues(Kiv::U16) override { hear("validValues"); }
  };
  auto const reactor = listen(device);
  auto const table = listen<TableListener>(device->validRegisterValues("R"), "table: ");
  auto const status = listen<Listener<Status>>(device->pmbusStatus(), "status: ");
  auto const slot = listen<Listener<PowerSupplySlot::Config>>(device->slotConfig(), "slot: ");

  // The reactors are weak, so this is the last reference. The table is removed with a notice,
  // while the entry in powerLossValues goes without one. The fan belongs to the base and is
  // removed last, after the status and the slot are released.
  device = nullptr;
  EXPECT_THAT(log.take(), ElementsAre("zeroReferences", "validRegisterValues R", "table: zeroReferences",
                                      "status: zeroReferences", "slot: zeroReferences", "fan 1"));
}

TEST_F(Lifetimes, TheStatusTreeAndTheRelayAreTakenDownFromTheTop) {
  struct DirListener : Listener<HwPmbusPowerStatusDir> {
    void onPmbusStatus(Kiv::Name name) override { hear("pmbusStatus " + name); }
  };
  struct StatusListener : Listener<HwPmbusPowerStatus> {
    void onMfrData(Kiv::Name name) override { hear("mfrData " + name); }
  };
  auto dir = hwPmbusPowerStatusDirFactory("dir");
  // Builds the whole chain of directory, status, item and buffer without keeping a pointer to any
  // link, so each one dies as soon as its holder removes it.
  dir->pmbusStatusIs("s")->mfrDataIs("m", 0)->bufIs(4);
  auto const dirReactor = listen<DirListener>(dir);
  auto const statusReactor = listen<StatusListener>(dir->pmbusStatus("s"));
  auto const itemReactor = listen<MfrDataListener>(dir->pmbusStatus("s")->mfrData("m"));
  dir = nullptr;
  // Each level first hears its own zeroReferences, then the removal of its member, and that
  // removal starts the same pair of lines one level down.
  EXPECT_THAT(log.take(), ElementsAre("zeroReferences", "pmbusStatus s", "zeroReferences", "mfrData m",
                                      "zeroReferences", "no buf"));

  auto relay = create<Inventory::Pmbus::PowerFuseRelay>("relay");
  auto const receiver = relay->receiverIs("chip", SmbusDeviceId(1));
  auto const relayReactor = listen<RelayListener>(relay);
  relay = nullptr;
  EXPECT_THAT(log.take(), ElementsAre("zeroReferences", "no receiver"));
  EXPECT_EQ(receiver->parent(), nullptr);
}

TEST_F(Lifetimes, AMemberAddedToADyingEntityIsLeftWithoutParent) {
  config->powerFuseRelayIs("r", "", nullptr);
  auto const reactor = listen<ConfigListener>(config);
  Ptr<PmbusDevice> late;
  reactor->then = [&] {
    auto const dying = reactor->notifier();
    // Supplies are swept before relays, so once the relay list is empty a new supply comes after
    // that sweep. At zeroReferences the relay is still there and the handler adds nothing.
    if (dying->powerFuseRelay().empty()) late = dying->powerSupplyIs(1, 0, 0, nullptr, Fru::GenerationId(), nullptr);
  };
  config = nullptr;
  EXPECT_THAT(log.take(), ElementsAre("zeroReferences", "powerFuseRelay r", "powerSupply 1"));
  EXPECT_EQ(late->parent(), nullptr);
  // The dying root must neither stay behind as the parent nor keep a reference to the latecomer.
  EXPECT_EQ(late->references(), 1U);
}

TEST_F(Lifetimes, AHandlerMayDropTheEntityThatIsBeingWritten) {
  // Each write notifies, and the first reactor answers by dropping the only pointer to the supply
  // while the member function is still running on it. The supply has to last until the write is
  // done.
  std::function<void(PmbusDevice&)> const writes[] = {
      [](PmbusDevice& supply) { EXPECT_EQ(supply.consecutiveCmlFaultsInc(2), 2); },
      [](PmbusDevice& supply) { supply.pmbusStatusIs(create<HwPmbusPowerStatus>("status")); },
      [](PmbusDevice& supply) { supply.powerLossValuesDelAll(); },
      [](PmbusDevice& supply) { EXPECT_EQ(supply.validRegisterValuesIs("R")->parent(), nullptr); },
  };
  for (auto const& write : writes) {
    device = newDevice();
    device->powerLossValuesIs(1, true);
    // With two entries, powerLossValuesDelAll still has one to remove when the first notice drops
    // the device.
    device->powerLossValuesIs(2, true);
    auto const first = listen(device, "first: ");
    auto const second = listen(device, "second: ");
    first->then = [&] { device = nullptr; };

    write(*device);
    auto const lines = log.take();
    EXPECT_THAT(lines, testing::Contains("second: zeroReferences").Times(1));
    // std::size counts the terminating null of the literal and gives 7, which is also the length
    // of the prefix with its space. What remains is the bare line, and the second reactor must
    // have heard it too, although the first had already dropped the device.
    EXPECT_THAT(lines, testing::Contains("second: " + lines.at(0).substr(std::size("first:"))));
    EXPECT_EQ(second->notifier(), nullptr);
  }
}

TEST_F(Lifetimes, AReactorOnTheFormerTargetOfAReferenceMayDropItsHolder) {
  device->pmbusStatusIs(create<HwPmbusPowerStatus>("status"));
  auto const reactor = listen(device);
  auto const status = listen<Listener<Status>>(device->pmbusStatus(), "status: ");
  status->then = [&] { device = nullptr; };
  // The old status is released before the device notifies. Its death drops the last outside
  // pointer to the device, which must still finish this write, with its notice, before it dies.
  device->pmbusStatusIs(nullptr);
  EXPECT_THAT(log.take(), ElementsAre("status: zeroReferences", "pmbusStatus", "zeroReferences"));
}

TEST_F(Lifetimes, OnlyAStrongReactorHoldsItsNotifier) {
  auto const other = newDevice(2);
  auto const reactor = listen(other);
  reactor->notifierIs(device);
  EXPECT_EQ(other->references(), 1U);
  EXPECT_EQ(device->references(), 1U);

  // From here the reactor itself owns a reference, so the device survives the reset of the test's
  // pointer and can still be written through notifier().
  reactor->isWeakReferenceIs(false);
  device = nullptr;
  reactor->notifier()->directMIs(1);
  EXPECT_THAT(log.take(), ElementsAre("directM"));

  // The supply that this lets go dies after the reactor has left it.
  reactor->notifierIs(other);
  EXPECT_THAT(log.take(), IsEmpty());
  // One reference is the local pointer's and one the strong reactor's. Making the reactor weak
  // again gives the second back.
  EXPECT_EQ(other->references(), 2U);
  reactor->isWeakReferenceIs(true);
  EXPECT_EQ(other->references(), 1U);
}

TEST_F(Lifetimes, AWeakReactorThatOutlivesItsEntityHasNoNotifier) {
  // A reactor that is off the list hears nothing of the death, yet its pointer must be cleared as
  // well. Otherwise it would be left pointing at a destroyed entity.
  for (bool const registered : {true, false}) {
    device = newDevice();
    auto const dropped = listen(device);
    auto const reused = listen(device);
    dropped->isRegisteredNotifieeIs(registered);
    reused->isRegisteredNotifieeIs(registered);
    device = nullptr;
    EXPECT_EQ(log.take().size(), registered ? 2U : 0U);
    EXPECT_EQ(dropped->rawNotifier(), nullptr);
    EXPECT_EQ(dropped->name(), "");

    // One of the two reactors is attached to a new device, while the other stays without a
    // notifier, so a single line is expected.
    device = newDevice();
    reused->isRegisteredNotifieeIs(true);
    reused->notifierIs(device);
    device->directMIs(1);
    EXPECT_THAT(log.take(), ElementsAre("directM"));
  }
}

TEST_F(Lifetimes, ADestroyedReactorIsOutOfTheListEvenIfMarkedForDeletion) {
  for (bool const weak : {true, false}) {
    auto reactor = listen(device);
    reactor->isWeakReferenceIs(weak);
    reactor->kivMarkedForDeletionIs(true);
    reactor = nullptr;
    EXPECT_TRUE(device->reactors().empty());
    // The strong reactor's reference has to be given back too, which leaves only the fixture's
    // pointer.
    EXPECT_EQ(device->references(), 1U);
  }
}

TEST_F(Lifetimes, AReactorDoesNotHearWhatItsOwnDestructionCauses) {
  struct Owner : DeviceListener {
    // The notifier is still reachable in this destructor, and the write starts a full pass over
    // the list, in which the dying reactor must be left out.
    ~Owner() override { notifier()->directMIs(1); }
  };
  auto const witness = listen(device, "witness: ");
  // The returned pointer is not kept, so the reactor is destroyed at the end of this statement.
  listen<Owner>(device, "owner: ");
  EXPECT_THAT(log.take(), ElementsAre("witness: directM"));
}

TEST_F(Lifetimes, ANondestructingEntityDiesOnlyAfterItsReactorsHeardThatUndone) {
  // Once the smart pointer is reset, this is the only way to reach the entity. It must not be used
  // after the flag is cleared below, because that destroys the entity.
  PmbusDevice* const raw = device.get();
  raw->isNondestructingIs(true);
  auto const reactor = listen(device);
  device = nullptr;
  EXPECT_THAT(log.take(), IsEmpty());
  raw->isNondestructingIs(false);
  EXPECT_THAT(log.take(), ElementsAre("isNondestructing", "zeroReferences"));
}

}  // namespace
}  // namespace Testing
