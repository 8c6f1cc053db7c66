// Value sets, collections of entities, and single members.

#include "Reactors.h"

namespace Testing {
namespace {

using Kiv::Name;

// Matches the whole message. The caller supplies the quotes, since numbers and null are printed
// without them: a relay "r" asked for "on" while it holds "off" is written as "'r'",
// "shutdownKey", "'on'", "'off'", with the refused value before the current one.
auto isInUse(std::string const& member, std::string const& parameter, std::string const& given,
             std::string const& current) {
  return testing::ThrowsMessage<Kiv::NameInUseException>(testing::StrEq(
      "Reinstantiating the entity with name " + member + " where constructor parameter attribute _" + parameter +
      " has a different value of " + given + " than the current value of " + current + " not allowed"));
}

// Runs one life cycle over collections of different types. The macro below writes a listener type
// for each and passes the operations as closures, so the check needs to know only the parent, the
// attribute id and the name.
class Members : public ModelTest {
 protected:
  /// Follows one member from creation to removal. The handler throws, to be told the attribute's id.
  template <class Reactor>
  void check(Ptr<Kiv::Entity> const& parent, int id, char const* name, std::function<Ptr<Kiv::Entity>()> const& make,
             std::function<Ptr<Kiv::Entity>()> const& find, std::function<Ptr<Kiv::Entity>()> const& remove) {
    SCOPED_TRACE(name);
    EXPECT_EQ(parent->attributeString(id), name);
    Ptr<Kiv::Entity> member;
    auto const reactor = listen<Reactor>(parent);
    // Looks at the parent from inside the notification, which shows whether the change was
    // complete before anyone was told. The first call also keeps the member, so that its parent
    // can still be read after the removal.
    reactor->then = [&] {
      if (!member) member = find();
      log.add(find() ? "present" : "absent");
      log.add(member && member->parent() == parent ? "attached" : "detached");
      fail();
    };
    std::string const threw = "threw " + std::to_string(id);

    auto const made = make();
    // The list is exact, so it also proves that there was one notification only. The overloads
    // without a key would have added "no key". The throw ends up in the log and does not reach the
    // caller.
    EXPECT_THAT(log.take(), ElementsAre("its key", "present", "attached", threw));
    EXPECT_EQ(made, member);
    EXPECT_EQ(made->parentAttrId(), id);
    // The same parameters find the existing member, and finding one is silent.
    EXPECT_EQ(make(), made);
    EXPECT_THAT(log.take(), IsEmpty());

    EXPECT_EQ(remove(), made);
    // By the time the reactor hears of the removal, the lookup no longer finds the member and its
    // parent is cleared.
    EXPECT_THAT(log.take(), ElementsAre("its key", "absent", "detached", threw));
    // Removing what is not there returns null and notifies nobody.
    EXPECT_EQ(remove(), nullptr);
    EXPECT_THAT(log.take(), IsEmpty());
  }
};

// The last arguments are those of the `Is` operation, the key included.
#define CHECK(parent, id, name, Name, key, ...)                                                              \
  {                                                                                                          \
    struct Reactor : Listener<std::remove_reference_t<decltype(*parent)>> {                                  \
      void on##Name(decltype(key) heard) override { hear(heard == key ? "its key" : "another key"); }        \
      void on##Name##kivImmediate() override { hear("no key"); }                                             \
      void on##Name() override { hear("no key"); }                                                           \
    };                                                                                                       \
    check<Reactor>(                                                                                          \
        parent, id, #name, [&] { return parent->name##Is(__VA_ARGS__); }, [&] { return parent->name(key); }, \
        [&] { return parent->name##Del(key); });                                                             \
  }

// Attribute ids count within a type: 258 is powerSupply in the root, pmbusStatus in the directory
// and mfrData in the status. An id therefore means something only together with its parent.
TEST_F(Members, EveryCollectionFindsOrCreatesAndRemoves) {
  CHECK(config, 258, powerSupply, PowerSupply, 3U, 3, 16, 32, nullptr, Fru::GenerationId(1), nullptr)
  CHECK(config, 259, powerFuseRelay, PowerFuseRelay, Name("r"), "r", "off", nullptr)
  CHECK(config, 260, veshDesc, VeshDesc, Name("v"), "v", nullptr, DovexAccelId(), SmbusId(), SmbusDeviceId(), {}, false,
        {}, {}, false, {}, DovexAgentId())
  CHECK(device, 263, tempSensor, TempSensor, TempSensorId(2), TempSensorId(2), nullptr, nullptr)
  CHECK(device, 264, fan, Fan, FanId(2), FanId(2), nullptr, nullptr)
  CHECK(device, 401, validRegisterValues, ValidRegisterValues, Kiv::String8("VOUT"), "VOUT")

  auto const dir = hwPmbusPowerStatusDirFactory("dir");
  CHECK(dir, 258, pmbusStatus, PmbusStatus, Name("s"), "s")
  auto const status = dir->pmbusStatusIs("s");
  CHECK(status, 258, mfrData, MfrData, Name("m"), "m", 3)
}

TEST_F(Members, AFalseEntryOfAValueSetIsStillAnEntry) {
  auto const reactor = listen(device);
  device->powerLossValuesIs(7, false);
  // Writing the value that an entry already has is silent. The first write of false is heard all
  // the same, because it creates the entry.
  device->powerLossValuesIs(7, false);
  device->powerLossValuesIs(64, true);
  device->powerLossValuesIs(64, true);
  EXPECT_TRUE(device->powerLossValues(64));
  // Setting false keeps the key. The set still has two entries afterwards, 7 and 64, though the
  // lookup returns false for both.
  device->powerLossValuesIs(64, false);
  EXPECT_FALSE(device->powerLossValues(64));
  EXPECT_THAT(log.take(), ElementsAre("powerLossValues 7", "powerLossValues 64", "powerLossValues 64"));
  EXPECT_EQ(device->powerLossValues().size(), 2U);

  // This adds the entry without a notice: the single line for 8 below comes from its removal.
  device->newPowerLossValues(8, true);
  EXPECT_TRUE(device->powerLossValuesDel(8));
  // The result is the value that was removed, not whether there was an entry. Key 7 held false, so
  // both calls return false, but only the first one finds an entry and is heard.
  EXPECT_FALSE(device->powerLossValuesDel(7));
  EXPECT_FALSE(device->powerLossValuesDel(7));
  EXPECT_THAT(log.take(), ElementsAre("powerLossValues 8", "powerLossValues 7"));

  reactor->then = fail;
  // Calls the reactors for a key that has no entry and creates none. Only 64 is left in the set.
  device->powerLossValuesNotify(9);
  EXPECT_THAT(log.take(), ElementsAre("powerLossValues 9", "threw 403"));
  EXPECT_FALSE(device->powerLossValues(9));
  EXPECT_EQ(device->powerLossValues().size(), 1U);
}

TEST_F(Members, ARegistersTableIsNamedAfterItAndHoldsItsValues) {
  struct Reactor : Listener<Pmbus::ValidRegisterValues> {
    void onValidValues(Kiv::U16 key) override { hear(std::to_string(key)); }
  };
  auto const table = device->validRegisterValuesIs("VOUT");
  EXPECT_EQ(table->name(), "VOUT");
  EXPECT_EQ(table->regName(), "VOUT");
  // Register names are told apart by case, so this makes a second table.
  EXPECT_NE(device->validRegisterValuesIs("Vout"), table);

  auto const reactor = listen<Reactor>(table);
  reactor->then = fail;
  // 65535 is the highest key that 16 bits can hold. The value is stored before the notice, so the
  // throwing handler does not undo it.
  table->validValuesIs(0xffff, true);
  EXPECT_TRUE(table->validValues(0xffff));
  EXPECT_THAT(log.take(), ElementsAre("65535", "threw 259"));
}

TEST_F(Members, RemovalByIteratorLeavesTheIteratorWhereItIs) {
  for (Kiv::U16 key = 1; key <= 3; ++key) device->powerLossValuesIs(key, true);
  auto const reactor = listen(device);
  // The set is not ordered by key: with 1, 2 and 3 in it, the iteration starts at 2.
  auto at = device->powerLossValues().begin();
  EXPECT_TRUE(device->powerLossValuesDel(at));
  // The iterator still names key 2, but the entry is gone, so this returns false without a notice.
  // The end iterator is treated alike.
  EXPECT_FALSE(device->powerLossValuesDel(at));
  EXPECT_FALSE(device->powerLossValuesDel(device->powerLossValues().end()));
  EXPECT_THAT(log.take(), ElementsAre("powerLossValues 2"));
  EXPECT_EQ(at.key(), 2);
  // An iterator whose entry was removed can still be advanced, so a loop may delete as it goes.
  EXPECT_EQ((++at).key(), 1);
}

TEST_F(Members, RemovingAllNotifiesEachKeyOnceEvenIfAReactorHelps) {
  for (Kiv::U16 key = 1; key <= 4; ++key) device->powerLossValuesIs(key, true);
  auto const reactor = listen(device);
  // The first notice is for 4, and the handler then removes 1, which is heard before the sweep
  // goes on. When the sweep continues it must not report 1 again, which leaves 2 and 3.
  reactor->then = [&] { device->powerLossValuesDel(1); };
  device->powerLossValuesDelAll();
  EXPECT_THAT(log.take(),
              ElementsAre("powerLossValues 4", "powerLossValues 1", "powerLossValues 2", "powerLossValues 3"));
  EXPECT_TRUE(device->powerLossValues().empty());
}

TEST_F(Members, AReactorMayRemoveTheMemberThatItIsToldOf) {
  auto const first = listen(device, "first: ");
  auto const second = listen(device, "second: ");
  // The removal is a pass of its own, nested in the notice of the creation. The second reactor
  // therefore hears of the removal first and of the creation after it, and a handler should look
  // the member up instead of counting notices. On the nested call the deletion finds nothing,
  // which ends the recursion.
  first->then = [&] { device->validRegisterValuesDel("R"); };

  auto const member = device->validRegisterValuesIs("R");
  EXPECT_THAT(log.take(), ElementsAre("first: validRegisterValues R", "first: validRegisterValues R",
                                      "second: validRegisterValues R", "second: validRegisterValues R"));
  // The caller still gets the member that was made, already detached and with no other holder.
  EXPECT_EQ(member->parent(), nullptr);
  EXPECT_EQ(member->references(), 1U);
}

TEST_F(Members, OtherParametersAreRefusedAndTheFirstDifferenceIsNamed) {
  auto const a = addVeshDesc(*config, "a", create<SmbusDevice>("chip"));
  auto const b = addVeshDesc(*config, "b");
  auto const slot = create<PowerSupplySlot::Config>("slot");
  Fru::GenerationId const one(1), two(2);
  auto const supply = config->powerSupplyIs(3, 16, 32, a, one, slot);
  config->powerFuseRelayIs("r", "off", a);
  auto const status = create<HwPmbusPowerStatus>("status");
  status->mfrDataIs("m", 3);
  auto const reactor = listen<ConfigListener>(config);

  // Each call in this series corrects one more parameter than the one before and leaves the later
  // ones wrong, so the message shows that the comparison follows the parameter order and stops at
  // the first difference.
  EXPECT_THAT([&] { config->powerSupplyIs(3, 17, 33, b, two, nullptr); },
              isInUse("'powerSupply3'", "idPromOffset", "17", "16"));
  // 0x100000020 is 4294967328, and its low 32 bits are 32, the current value. A comparison cut to
  // 32 bits would take the two as equal.
  EXPECT_THAT([&] { config->powerSupplyIs(3, 16, 0x100000020, b, two, nullptr); },
              isInUse("'powerSupply3'", "psmiDeviceOffset", "4294967328", "32"));
  EXPECT_THAT([&] { config->powerSupplyIs(3, 16, 32, b, two, nullptr); },
              isInUse("'powerSupply3'", "veshDesc", "'config/b'", "'config/a'"));
  EXPECT_THAT([&] { config->powerSupplyIs(3, 16, 32, a, two, nullptr); },
              isInUse("'powerSupply3'", "generationId", "2", "1"));
  EXPECT_THAT([&] { config->powerSupplyIs(3, 16, 32, a, one, nullptr); },
              isInUse("'powerSupply3'", "slotConfig", "null", "'slot'"));
  EXPECT_THAT([&] { config->powerFuseRelayIs("r", "on", b); }, isInUse("'r'", "shutdownKey", "'on'", "'off'"));
  EXPECT_THAT([&] { config->powerFuseRelayIs("r", "off", b); },
              isInUse("'r'", "receiverVeshDesc", "'config/b'", "'config/a'"));
  // Both devices are called "chip", yet they are two entities. References are compared by
  // identity, so the message can show the same name twice.
  EXPECT_THAT([&] { addVeshDesc(*config, "a", create<SmbusDevice>("chip"), 9); },
              isInUse("'a'", "device", "'chip'", "'chip'"));
  EXPECT_THAT([&] { status->mfrDataIs("m", 4); }, isInUse("'m'", "addr", "4", "3"));

  EXPECT_EQ(config->powerSupplyIs(3, 16, 32, a, one, slot), supply);
  // The refused call must not have rewritten any part of the descriptor before it threw.
  EXPECT_EQ(a->busId().value(), 0);
  EXPECT_THAT(log.take(), IsEmpty());
}

TEST_F(Members, AnAccessDescriptorIsRewrittenInPlaceAndOnlyItsOwnReactorsHear) {
  struct Reactor : Listener<SmbusVesh::VeshDesc> {
    // Reads the attribute during the notification, so the log shows that the new value is already
    // stored when its reactors are told.
    void note(char const* name, unsigned value) { hear(Kiv::format("%s %u", name, value)); }
    void onDovexAccelId() override { note("dovexAccelId", notifier()->dovexAccelId().value()); }
    void onBusId() override { note("busId", notifier()->busId().value()); }
    void onDeviceId() override { note("deviceId", notifier()->deviceId().value()); }
    void onAddrSize() override { note("addrSize", notifier()->addrSize()); }
    void onWriteNoStopReadCurrent() override { hear("writeNoStopReadCurrent"); }
    void onWriteDelay() override { note("writeDelay", notifier()->writeDelay()); }
    void onReadDelay() override { note("readDelay", notifier()->readDelay()); }
    void onBug30005ExtraDelays() override { hear("bug30005ExtraDelays"); }
    void onBusTimeout() override { note("busTimeout", notifier()->busTimeout()); }
    void onSmbusAgentId() override { note("smbusAgentId", notifier()->smbusAgentId().value()); }
  };
  auto const descriptor = addVeshDesc(*config, "v");
  auto const reactor = listen<Reactor>(descriptor);
  auto const rootReactor = listen<ConfigListener>(config);

  // The name and the device are as before, and the other ten parameters all change. They are not
  // grounds for refusal here: each is written into the existing descriptor and announced by it,
  // while the root, whose collection stays the same, says nothing.
  EXPECT_EQ(config->veshDescIs("v", nullptr, DovexAccelId(5), SmbusId(6), SmbusDeviceId(7), SmbusAddrSize{2}, true,
                               SmbusDelay{1}, SmbusDelay{3}, true, SmbusTimeout{2}, DovexAgentId(8)),
            descriptor);
  EXPECT_THAT(log.take(),
              ElementsAre("dovexAccelId 5", "busId 6", "deviceId 7", "addrSize 2", "writeNoStopReadCurrent",
                          "writeDelay 1", "readDelay 3", "bug30005ExtraDelays", "busTimeout 2", "smbusAgentId 8"));
}

TEST_F(Members, ABufferIsResizedInPlaceWithoutNotice) {
  auto const item = create<MfrData>("item", Kiv::U8{0});
  auto const reactor = listen<MfrDataListener>(item);
  reactor->then = fail;

  auto const buffer = item->bufIs(16);
  EXPECT_EQ(buffer->size(), 16U);
  // Unlike the other members, the buffer does not get its owner as parent.
  EXPECT_EQ(buffer->parent(), nullptr);
  EXPECT_THAT(log.take(), ElementsAre("buf", "threw 262"));

  // Another size keeps the buffer and resizes it. The item's reactors are not told, so whoever
  // depends on the size has to listen to the buffer itself.
  EXPECT_EQ(item->bufIs(32), buffer);
  EXPECT_EQ(buffer->size(), 32U);
  // newBuf hands out a separate buffer and does not install it: the removal below still returns
  // the first one.
  EXPECT_NE(item->newBuf(8), item->buf());
  EXPECT_THAT(log.take(), IsEmpty());

  EXPECT_EQ(item->bufDel(), buffer);
  EXPECT_EQ(item->bufDel(), nullptr);
  EXPECT_THAT(log.take(), ElementsAre("no buf", "threw 262"));
}

TEST_F(Members, AReceiverIsReplacedWithOneNotification) {
  auto const relay = create<Inventory::Pmbus::PowerFuseRelay>("relay");
  auto const reactor = listen<RelayListener>(relay);
  auto const first = relay->receiverIs("a", SmbusDeviceId(1));
  EXPECT_EQ(relay->receiverIs("a", SmbusDeviceId(1)), first);
  EXPECT_EQ(first->parentAttrId(), 259);
  EXPECT_THAT(log.take(), ElementsAre("receiver relay/a"));

  // The old receiver must be detached before the reactor hears of the new one. This handler runs
  // for both replacements below.
  reactor->then = [&] { EXPECT_EQ(first->parent(), nullptr); };
  // A different device id replaces the receiver even under the same name, where a collection would
  // refuse. There is one line per replacement and no "no receiver" in between.
  EXPECT_EQ(relay->receiverIs("a", SmbusDeviceId(2))->deviceId().value(), 2);
  auto const last = relay->receiverIs("b", SmbusDeviceId(2));
  EXPECT_THAT(log.take(), ElementsAre("receiver relay/a", "receiver relay/b"));

  reactor->then = [&] { EXPECT_EQ(last->parent(), nullptr); };
  EXPECT_EQ(relay->receiverDel(), last);
  EXPECT_EQ(relay->receiverDel(), nullptr);
  EXPECT_THAT(log.take(), ElementsAre("no receiver"));
}

TEST_F(Members, AFindOrCreateWhoseMemberAReactorDeletesThrows) {
  struct BufListener : Listener<Hal::Buf> {
    void onSize() override { hear("size"); }
  };
  auto const item = create<MfrData>("item", Kiv::U8{0});
  auto const relay = create<Inventory::Pmbus::PowerFuseRelay>("relay");
  auto const itemReactor = listen<MfrDataListener>(item);
  auto const relayReactor = listen<RelayListener>(relay);
  // The handler also runs for the removal that it causes. That time there is no receiver to
  // delete, so it does not go on.
  relayReactor->then = [&] { relay->receiverDel(); };
  // Declared out here because the listener has to outlive the preparing closure and still be there
  // when the buffer is resized.
  Ptr<BufListener> bufReactor;

  std::pair<char const*, std::function<void()>> const cases[] = {
      {"a new buffer", [&] { itemReactor->then = [&] { item->bufDel(); }; }},
      {"a resized buffer",
       [&] {
         // The handler of the case before would delete this buffer as soon as it is made, so it
         // has to be cleared first.
         itemReactor->then = nullptr;
         bufReactor = listen<BufListener>(item->bufIs(16));
         bufReactor->then = [&] { item->bufDel(); };
       }},
  };
  for (auto const& [what, prepare] : cases) {
    SCOPED_TRACE(what);
    prepare();
    // The member is gone when the call wants to return it, and the result may not be null, so the
    // call throws. The removal itself stands.
    EXPECT_THAT([&] { item->bufIs(32); }, testing::ThrowsMessage<Kiv::RangeException>("null ValidPtr"));
    EXPECT_EQ(item->buf(), nullptr);
  }
  EXPECT_THAT([&] { relay->receiverIs("a", SmbusDeviceId(1)); },
              testing::ThrowsMessage<Kiv::RangeException>("null ValidPtr"));
  EXPECT_EQ(relay->receiver(), nullptr);
}

}  // namespace
}  // namespace Testing
