// What an adapter does with one change: the gate, the hold-back decision, and the member record.

#include "ConfigAdapters.h"

namespace Testing {
namespace {

using namespace ConfigAdapters;
using Adapter = PmbusDevice::KivNboAttrLogSa;

/// One writer of each kind. The keys are absent, so the keyed ones write removals.
struct Writer {
  // The attribute id as the flow-out reports it. It stays positive even where the record is a
  // removal.
  int id;
  char const* name;
  void (*call)(Adapter&);
  // The id expected in the record. A negative one stands for the removal of a key: 401 is written
  // as -401 when "VOUT" is not in the collection.
  int record;
  // Whether a flow-out still owes this writer's change: a dirty bit for a single value, the key's
  // presence in a dirty set for a collection.
  bool (*isMarked)(Adapter::FlowOut&);
};
// Two single values and two collections. In these rows the dirty bit is the distance from id 387,
// so directM has bit 0 and pmbusStatus has bit 405 - 387 = 18.
Writer const writers[] = {
    {387, "directM", [](Adapter& a) { a.onDirectM(); }, 387,
     [](Adapter::FlowOut& owed) { return owed.kivDirtyBitSet1().bit(0); }},
    {401, "validRegisterValues", [](Adapter& a) { a.onValidRegisterValues("VOUT"); }, -401,
     [](Adapter::FlowOut& owed) { return owed.kivIsValidRegisterValuesDirty().contains("VOUT"); }},
    {403, "powerLossValues", [](Adapter& a) { a.onPowerLossValues(7); }, -403,
     [](Adapter::FlowOut& owed) { return owed.kivIsPowerLossValuesDirty().contains(7); }},
    {405, "pmbusStatus", [](Adapter& a) { a.onPmbusStatus(); }, 405,
     [](Adapter::FlowOut& owed) { return owed.kivDirtyBitSet1().bit(18); }},
};

struct Writing : testing::Test {
  Ptr<PmbusDevice> const supply = newSupply();
  Ptr<Config> const config = configFactory("chassis");
  // Flow controlled by default. MemberAdapterInheritsLastingFlagsAndTheChannel relies on that when
  // it expects Flag::flowControlled.
  Stream stream;
};

// A closed gate drops the change for good: no record is written and no flow-out is created to send
// it later. The rows also show what the collection transfer returns. It reports false for the
// suspended row and true for the others, though nothing is written either way.
TEST_F(Writing, ClosedGateNeitherWritesNorHoldsBack) {
  struct {
    Flags set;
    Flags cleared;
    // The flags that a writer call clears. Only applying together with readOnlyProxy loses one.
    // With suspended instead, applying is still set afterwards.
    Flags usedUp;
    bool transferIsDone;
  } const gates[] = {
      {Flag::suspended | Flag::applying, {}, {}, false},
      {Flag::applying | Flag::readOnlyProxy, {}, Flag::applying, true},
      {Flag::silenced | Flag::readOnlyProxy, {}, {}, true},
      {Flag::stale, {}, {}, true},
      {{}, Flag::mayWrite, {}, true},
  };
  // Gives the transfer an entry to send, so the empty output below is due to the gate and not to
  // an empty collection.
  supply->powerLossValuesIs(1, true);
  auto const adapter = stream.attach(supply);
  Flags const open = adapter->flags();

  for (auto const& gate : gates) {
    Flags const closed = (open | gate.set).without(gate.cleared);
    for (Writer const& writer : writers) {
      SCOPED_TRACE(testing::Message() << writer.name << " under 0x" << std::hex << closed.word());
      // Set anew for each writer, because the call before may have used up the applying flag.
      adapter->flags() = closed;
      EXPECT_EQ(adapter->kivHandlePowerLossValuesSerializeColl(), gate.transferIsDone);
      // The transfer must leave the flags alone. Only the writer call below may use one up.
      EXPECT_EQ(adapter->flags(), closed);

      writer.call(*adapter);
      EXPECT_EQ(adapter->flags(), closed.without(gate.usedUp));
      EXPECT_EQ(stream.written(), Records());
      EXPECT_FALSE(adapter->flowOut());
    }
  }
}

// While a transfer of 403 comes in, the writer of 403 is silent and the other three still write.
// The loop goes through an end and an abort on the same adapter, so each must restore it fully.
TEST_F(Writing, IncomingTransferSilencesOnlyItsAttributeAndOnlyUntilItEnds) {
  auto const adapter = stream.bind(supply);
  for (Record const& ending : {endOf(403), abortOf(403)}) {
    stream.input(beginOf(403));
    EXPECT_FALSE(adapter->kivHandlePowerLossValuesSerializeColl());
    for (Writer const& writer : writers) writer.call(*adapter);
    // The list lacks -403. Reading written() also takes the records away, which is why the check
    // after the ending sees only the new one.
    EXPECT_EQ(attributesOf(stream.written()), (Ids{387, -401, 405}));

    stream.input(ending);
    adapter->onPowerLossValues(7);
    EXPECT_EQ(attributesOf(stream.written()), Ids{-403});
  }
}

// A direct call to a writer throws to its caller. A change made through the entity does not: the
// setter returns, the new value stays, and the refusal is found in the demuxer's lastError(), with
// the stream still open.
TEST_F(Writing, ReadOnlyMirrorRefusesToSendButKeepsTheLocalWrite) {
  auto const adapter = stream.bind(supply, 1, Flag::weak | Flag::readOnlyProxy);
  for (Writer const& writer : writers) {
    EXPECT_THAT([&] { writer.call(*adapter); }, throws<Kiv::ReadOnlyException>(writer.name));
  }
  EXPECT_THROW(adapter->kivHandlePowerLossValuesSerializeColl(), Kiv::ReadOnlyException);

  supply->directBIs(7);
  EXPECT_EQ(supply->directB(), 7);
  EXPECT_THAT(stream.demuxer->lastError().c_str(), testing::HasSubstr("powerSupply1.directB"));
  EXPECT_FALSE(stream.demuxer->closed());
  EXPECT_EQ(stream.drain(), Records());
}

// With flow control, a change is written if there is room and the adapter is not deferred, or if
// the call comes from within the flow-out, which overrides both. Without flow control, room alone
// decides: deferred does not hold a change back, and inFlowOut does not force it out.
TEST_F(Writing, HoldBackDecision) {
  struct {
    bool flowControlled;
    bool room;
    Flags flags;
    bool writes;
  } const cases[] = {
      {true, true, {}, true},
      {true, false, {}, false},
      {true, true, Flag::deferred, false},
      {true, false, Flag::deferred | Flag::inFlowOut, true},
      {false, true, Flag::deferred, true},
      {false, false, {}, false},
      {false, false, Flag::inFlowOut, false},
  };
  for (auto const& [flowControlled, room, flags, writes] : cases) {
    for (Writer const& writer : writers) {
      SCOPED_TRACE(testing::Message() << writer.name << ' ' << flowControlled << room << ' ' << flags.word());
      // A new stream for each case, so that no mark or flag of an earlier case is left on the
      // adapter.
      Stream end(flowControlled);
      auto const adapter = end.attach(supply);
      adapter->flags().set(flags);
      end.out->noRoom = !room;

      writer.call(*adapter);
      ASSERT_EQ(attributesOf(end.written()), writes ? Ids{writer.record} : Ids());
      // A change is either written at once or owed by a flow-out, never both and never neither.
      ASSERT_EQ(!adapter->flowOut(), writes);
      if (writes) continue;

      EXPECT_EQ(adapter->flowOut()->attrId(), writer.id);
      EXPECT_TRUE(writer.isMarked(*adapter->flowOut()));
      // Draining gets the record out even in the rows that had no room, and the flow-out is gone
      // once nothing is owed.
      EXPECT_EQ(attributesOf(end.drain()), Ids{writer.record});
      EXPECT_FALSE(adapter->flowOut());
    }
  }
}

// The first call finds no room and marks the change, the second finds room and writes it. With
// flow control the mark outlives that write; without it the writer removes the mark itself.
TEST_F(Writing, OnlyTheWriterWithoutFlowControlUnmarksWhatItWrites) {
  for (bool const flowControlled : {true, false}) {
    for (Writer const& writer : writers) {
      Stream end(flowControlled);
      auto const adapter = end.attach(supply);
      for (bool const noRoom : {true, false}) {
        end.out->noRoom = noRoom;
        writer.call(*adapter);
      }
      EXPECT_EQ(attributesOf(end.written()), Ids{writer.record});
      // The flow-out must still exist in both modes here, even when the mark in it is gone.
      EXPECT_EQ(writer.isMarked(*adapter->flowOut()), flowControlled) << writer.name;
    }
  }
}

// Eight changes become five records, since a flow-out remembers which attributes and keys changed
// and not their values. directM was set to 1 and then 2, and only 2 is sent. "VOUT" came and went
// and is sent as a removal. Key 7 still exists, so its entry is sent with the value false. The
// order is by id without its sign, whatever the order of the changes.
TEST_F(Writing, HeldBackChangesGoOutInIdOrderAsTheyAreByThen) {
  stream.attach(supply);
  stream.out->noRoom = true;
  supply->negativeVinAllowedIs(true);
  supply->powerLossValuesIs(7, true);
  supply->validRegisterValuesIs("VOUT");
  supply->directMIs(1);
  supply->readyIs(true);
  supply->directMIs(2);
  supply->validRegisterValuesDel("VOUT");
  supply->powerLossValuesIs(7, false);

  EXPECT_EQ(stream.drain(),
            (Records{Record::fixed(first, 266, Bytes().u8(1)), Record::fixed(first, 387, Bytes().u16(2)),
                     Record::variable(first, -401, Bytes().text("VOUT")), entry(403, 7, false),
                     Record::fixed(first, 424, Bytes().u8(1))}));
}

TEST_F(Writing, DoNotificationReachesTheWriterOfThatIdAlone) {
  supply->powerLossValuesIs(7, true);
  auto const adapter = stream.attach(supply);
  U16 present = 7;
  U16 absent = 8;
  Kiv::String8 table = "VOUT";
  Hardware::PowerSupply::FanId fan(2);

  // Only three of these ids have a writer that needs no key; the rest must be ignored. INT_MIN is
  // among them because it has no positive counterpart in an int, so plain negation would overflow.
  for (int const id : {6, 266, 404, 0, 7, 386, -387, 425, INT_MIN}) adapter->doNotification(id, nullptr);
  EXPECT_EQ(attributesOf(stream.written()), (Ids{6, 266, 404}));

  // The sign of the id does not matter: the writer looks the key up.
  adapter->doNotification(-403, &present);
  // Key 8 is not in the collection, so a positive id still yields a removal, while -403 with the
  // present key 7 yields the entry.
  adapter->doNotification(403, &absent);
  adapter->doNotification(401, &table);
  adapter->doNotification(-264, &fan);
  EXPECT_EQ(stream.written(), (Records{entry(403, 7, true), Record::fixed(first, -403, Bytes().u16(8)),
                                       Record::variable(first, -401, Bytes().text("VOUT")),
                                       Record::variable(first, -264, Bytes().u8(2))}));
}

// The status has no id on this stream yet, so the reference to it cannot be written and stays owed
// as attribute 405.
TEST_F(Writing, ReferenceToAnEntityWithoutIdBlocksAPassButWaitsAlone) {
  auto const adapter = stream.attach(supply);
  auto const status = create<Hardware::PowerSupply::HwPmbusPowerStatus>("status");
  supply->pmbusStatusIs(status);
  ASSERT_TRUE(adapter->flowOut());
  EXPECT_EQ(adapter->flowOut()->attrId(), 405);
  EXPECT_EQ(adapter->flowOut()->kivDataBits(), 0x10);

  // Without room the next change, 423, joins the flow-out that already owes 405.
  stream.out->noRoom = true;
  supply->fanOperationIs(true);
  // A single pass stops at 405 and reports it. It does not reach 423 behind it, so nothing is
  // written.
  EXPECT_EQ(stream.pass(adapter, 0), 405);
  EXPECT_EQ(stream.written(), Records());
  // Draining does get past the blocked reference: 423 goes out while 405 goes on waiting.
  EXPECT_EQ(attributesOf(stream.drain()), Ids{423});

  // Announcing the status gives it an id, and with that the owed reference can be sent.
  stream.demuxer->announceAlone(*status);
  EXPECT_EQ(ownOf(stream.drain()), Records{Record::variable(first, 405, Bytes().u64(writersId(2)))});
}

TEST_F(Writing, RecordsThatNameEntitiesAreRetriedUntilTheyAreWritten) {
  auto const adapter = stream.attach(config);
  // The member is added and drained first, so that its own records do not mix with those of the
  // cases below.
  auto const member = supplyIn(config, 1);
  stream.drain();
  // Has no parent, so it can only be announced alone, which takes a record of id 136.
  auto const relay = create<PowerFuseRelay>("lone", "key", nullptr);
  std::pair<int, std::function<void()>> const cases[] = {
      {258, [&] { supplyIn(config, 2); }},
      {259, [&] { config->powerFuseRelayIs("relay", "key", nullptr); }},
      {260, [&] { descriptorIn(config, "bus"); }},
      {258, [&] { adapter->powerSupplyNboAttrLogAdapterIs(Flag::weak, member, 1, stream.out, nullptr); }},
      {401, [&] { member->validRegisterValuesIs("VOUT"); }},
      {405, [&] { stream.adapterOf(member)->onPmbusStatus(); }},
      {136, [&] { stream.demuxer->announceAlone(*supply); }},
      {136, [&] { stream.demuxer->announceAlone(*relay); }},
  };
  for (auto const& [id, write] : cases) {
    stream.out->fail<Kiv::AttrLogRecordException>(id, 3);
    write();
    // Exactly one record must come out of each case: a failed attempt leaves no partial or second
    // copy behind.
    EXPECT_EQ(attributesOf(stream.written()), Ids{id});
  }
}

TEST_F(Writing, RecordGivenUpHalfWayIsWrittenAgainFromItsHeader) {
  stream.attach(config);
  // The slot is introduced when the supply's record is open, and has no retry of its own.
  auto const slot = create<Hardware::PowerSupplySlot::Config>("slot");
  stream.out->fail<Kiv::AttrLogRecordException>(136);
  config->powerSupplyIs(3, 0x50, 0, nullptr, Fru::GenerationId(1), slot);

  Records const records = stream.written();
  // The slot's record comes first, because the supply's record refers to it and has to be begun
  // again after the failure.
  ASSERT_EQ(attributesOf(records), (Ids{136, 258}));
  // The payload follows the arguments: 3, 0x50, 0, zero for the null pointer, generation 1, and
  // the slot's id, followed by the supply's own id. Each field appears once, so nothing is left
  // over from the attempt given up.
  EXPECT_EQ(records[1].payload, Bytes().u32(3).u64(0x50).u64(0).u64(0).u32(1).u64(writersId(3)).id(writersId(2)));
}

// Where a caller waits for the result, the exception reaches it and the stream stays usable. A
// change notified by the entity has no such caller: the setter returns normally, and since the
// peer would now miss a change, the stream is closed with the error kept.
TEST_F(Writing, OtherRecordsAreNotRetriedAndALostChangeClosesTheStream) {
  auto const table = supply->validRegisterValuesIs("VOUT");
  auto const adapter = stream.attach(supply);

  stream.out->fail<Kiv::AttrLogRecordException>(401);
  EXPECT_THROW(adapter->validRegisterValuesNboAttrLogAdapterIs(Flag::weak, table, 1, stream.out, nullptr),
               Kiv::AttrLogRecordException);
  stream.out->fail<Kiv::AttrLogRecordException>(136);
  // The same record id is retried when a supply or a relay is announced, as the test of retries
  // shows, but not for a config.
  EXPECT_THROW(stream.demuxer->announceAlone(*config), Kiv::AttrLogRecordException);
  EXPECT_EQ(stream.drain(), Records());

  stream.out->fail<Kiv::AttrLogRecordException>(387);
  supply->directMIs(1);
  EXPECT_TRUE(stream.demuxer->closed());
  EXPECT_EQ(stream.demuxer->lastError().view(), "injected");
}

TEST_F(Writing, MemberThatCannotBeNamedYetWaitsInANewFlowOut) {
  for (bool const flowControlled : {true, false}) {
    // The config is shared by both rounds, so the member of the first must go for the second to
    // add a new one.
    config->powerSupplyDelAll();
    Stream end(flowControlled);
    auto const adapter = end.attach(config);
    // The failure stays in force through the pass and the drain below, until beforeRecord is
    // cleared.
    end.out->fail<Kiv::EntityIdUnavailableException>(258, 1000);
    supplyIn(config, 3);
    ASSERT_TRUE(adapter->flowOut());
    EXPECT_EQ(adapter->flowOut()->kivDataBits(), 0x10);
    EXPECT_EQ(end.pass(adapter, 0), 258);
    EXPECT_EQ(end.drain(), Records());

    end.out->beforeRecord = nullptr;
    EXPECT_EQ(ownOf(end.drain()), Records{supplyRecord(3, 2)});
    EXPECT_FALSE(adapter->flowOut());
  }
}

TEST_F(Writing, MemberAdapterInheritsLastingFlagsAndTheChannel) {
  auto const adapter = stream.attach(config);
  auto const channel = create<Kiv::MsgChannel::Constrainer::KivEntry>();
  adapter->msgChannelIs(channel);
  adapter->flags().set(Flag::readOnlyPeer | Flag::rootOnly);

  auto const member = stream.adapterOf(supplyIn(config, 1));
  // rootOnly is missing here: it applies to the parent alone, whereas readOnlyPeer is handed on to
  // the member.
  EXPECT_EQ(member->flags(), Flag::weak | Flag::readOnlyPeer | Flag::mayWrite | Flag::flowControlled);
  EXPECT_EQ(member->msgChannel(), channel);
}

TEST_F(Writing, MemberRecordIsRepeatedOnTheParentsOutputUnlessAnnouncedOnce) {
  auto const member = supplyIn(config, 1);
  auto const adapter = stream.attach(config);
  auto const own = stream.adapterOf(member);
  // Passed as the output below to show that it is not used: the member already has an adapter, and
  // the record goes to the stream of its parent.
  Stream other;

  EXPECT_EQ(adapter->powerSupplyNboAttrLogAdapterIs(Flag::weak | Flag::announceOnce, member, 1, other.out, nullptr),
            own);
  EXPECT_EQ(stream.drain(), Records());

  EXPECT_EQ(adapter->powerSupplyNboAttrLogAdapterIs(Flag::weak, member, 1, other.out, nullptr), own);
  EXPECT_EQ(stream.written(), Records{supplyRecord(1, 2)});
  // The peer may just have made the member anew.
  EXPECT_THAT(attributesOf(stream.drain()), testing::IsSupersetOf({6, 404, 424}));
  EXPECT_EQ(other.drain(), Records());
}

TEST_F(Writing, MemberAnnouncedOnceIsOwedItsWholeStateWhenAPassMeetsIt) {
  supplyIn(config, 1);
  stream.attach(config, Flag::weak | Flag::announceOnce);
  // Holds the notification back, so that it is a later pass that meets the member.
  stream.out->noRoom = true;
  config->powerSupplyNotify(1);
  EXPECT_EQ(stream.written(), Records());

  // No member record goes out, but the peer may just have made the member anew.
  Records const sent = stream.drain();
  EXPECT_EQ(ownOf(sent), Records());
  EXPECT_THAT(attributesOf(sent), testing::IsSupersetOf({6, 404, 424}));
}

TEST_F(Writing, DescriptorAttachesAMemberThroughItsParentsAdapter) {
  // Goes through the type descriptor of the member's parent, as code does that knows neither
  // class, and returns the ids written.
  auto const attach = [&](Ptr<Kiv::Entity> const& member, Ptr<Kiv::KivAttr const> const& attribute) {
    member->parent()->fwkType()->childAttrLogIs(attribute, member, stream.out);
    return attributesOf(stream.written());
  };
  auto const member = supplyIn(config, 1);
  auto const table = member->validRegisterValuesIs("VOUT");
  auto const fan = member->fanIs(Hardware::PowerSupply::FanId(1), nullptr, nullptr);
  // Puts only the config on the stream. Its members are attached one by one below, and each parent
  // must be there before its child.
  stream.bind(config, 1, Flag::weak | Flag::rootOnly | Flag::readOnlyPeer);

  EXPECT_EQ(attach(table, table->parentAttr()), Ids()) << "its parent is not on the stream yet";
  // The attribute belongs to the supply's type, but the member's parent is the config, so the
  // descriptor finds no match and writes nothing.
  EXPECT_EQ(attach(member, table->parentAttr()), Ids()) << "not an attribute of its parent";
  EXPECT_EQ(attach(member, member->parentAttr()), Ids{258});
  EXPECT_EQ(stream.adapterOf(member)->flags().notificationFlags(), Flag::weak | Flag::readOnlyPeer);
  EXPECT_EQ(attach(table, table->parentAttr()), Ids{401});
  EXPECT_EQ(attach(fan, fan->parentAttr()), Ids{264}) << "an attribute of the base type";
}

}  // namespace
}  // namespace Testing
