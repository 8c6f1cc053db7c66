// What an adapter does with one received record.

#include "ConfigAdapters.h"

namespace Testing {
namespace {

using namespace ConfigAdapters;
using Channel = Kiv::MsgChannel::Constrainer::KivEntry;
using Kiv::EntityId;
using Kiv::MalformedStreamException;

// Notes at each notification whether the slot was filled, which tells a new member (true) from a
// removal (false).
struct SlotWatcher : Config::Notifiee {
  void onPowerSupply(U32 slot) override { present.push_back(notifier()->powerSupply(slot) != nullptr); }
  std::vector<bool> present;
};

// Two payloads always name the same descriptor, "bus", so the second one applied meets an existing
// member. The id at the end is in the peer's terms: what it writes as writersId(5) is known at
// this end as readersId(5).
Bytes descriptorPayload(unsigned accelerator, unsigned bus, unsigned addrSize, unsigned readDelay = 2) {
  Bytes payload = Bytes().text("bus").u64(0).u8(accelerator).u8(bus).u8(0x58).u32(addrSize);
  return payload.u8(1).u32(1).u32(readDelay).u8(1).u32(1).u8(9).id(writersId(5));
}

/// A member's parameters and id, and whatever a newer peer has put between them.
Bytes envelope(Ids const& ids, Bytes const& parameters, Bytes const& extra = {}, int elementError = 0) {
  // Two 16-bit lengths and 32 bits for each id: 8 bytes for one id, 20 for four.
  std::size_t const length = 4 + 4 * ids.size();
  // Counts the 4-byte word in front of the parameters, the parameters and the extra bytes, but not
  // the id at the end. That is how a reader finds the id behind parameters it does not know.
  int const element = static_cast<int>(length + 4 + parameters.size() + extra.size()) + elementError;
  Bytes bytes = Bytes().u16(length).u16(static_cast<U16>(element));
  for (int const id : ids) bytes.i32(id);
  return bytes.u32(0xdeadbeef).add(parameters).add(extra).id(writersId(5));
}

// The supply is bound on its own under id 9 and is not a member of the config, so nothing written
// for one entity involves the other. The stream is declared before the two adapters because they
// are bound to it.
struct Receiving : testing::Test {
  Ptr<Config> const config = configFactory("chassis");
  Ptr<PmbusDevice> const supply = newSupply();
  Stream stream;
  Ptr<Config::KivNboAttrLogSa> const ofConfig = stream.bind(config, 1);
  Ptr<PmbusDevice::KivNboAttrLogSa> const ofSupply = stream.bind(supply, 9);
};

// An echo is the record that a received value would cause on the stream it came from.
TEST_F(Receiving, OnlyTheEchoIsSilentAndOnlyOnItsOwnStream) {
  struct Follower : PmbusDevice::Notifiee {
    void onDirectM() override { notifier()->directBIs(notifier()->directM()); }
  };
  auto const follower = watch<Follower>(supply);
  Stream onward;
  onward.attach(supply);

  // The 7 goes into directM and the follower copies it to directB. This stream gets the second
  // change alone, while the other one, which did not send the first, gets both.
  stream.apply(ofSupply, 387, Bytes().u16(7));
  EXPECT_EQ(stream.written(), Records{Record::fixed(readersId(9), 388, Bytes().u16(7))});
  EXPECT_EQ(attributesOf(onward.written()), (Ids{387, 388}));

  // A record that changes nothing has no echo, and must not leave the next change to be taken for one.
  stream.apply(ofSupply, 387, Bytes().u16(7));
  stream.apply(ofSupply, -403, Bytes().u16(1));
  supply->directRIs(1);
  EXPECT_EQ(attributesOf(stream.written()), Ids{389});
}

// In this mode a record is a question about one attribute, and the reply states what this end has.
TEST_F(Receiving, AnswerModeAppliesNothingAndAsksNoPermission) {
  supply->powerLossValuesIs(1, true);
  // The flag that makes an ordinary update fail must make no difference here.
  ofSupply->flags().set(Flag::readOnlyPeer);
  // Takes out the record of the setup, so that the comparison below sees the answers alone.
  stream.written();

  EXPECT_EQ(stream.answer(ofSupply, 387, Bytes().u16(7)), 0U);
  EXPECT_EQ(stream.answer(ofSupply, -403, Bytes().u16(1)), 0U);
  EXPECT_EQ(stream.answer(ofSupply, 403, Bytes().u16(2).u8(1)), 0U);
  EXPECT_EQ(stream.answer(ofConfig, 258, supplyRecord(3, 5).payload), 8U) << "the member's id stays unread";
  // The scalar is answered with its present 0 and not the 7 received. Key 1 was to be removed but
  // exists, so it is stated again; key 2 and slot 3 were to be added but do not exist, so their
  // removal is stated.
  EXPECT_EQ(stream.written(), (Records{Record::fixed(readersId(9), 387, Bytes().u16(0)),
                                       Record::fixed(readersId(9), 403, Bytes().u16(1).u8(1)),
                                       Record::fixed(readersId(9), -403, Bytes().u16(2)),
                                       Record::variable(readersId(1), -258, Bytes().u32(3))}));
}

TEST_F(Receiving, ApplyModeRefusesReentryAndReadOnlyPeers) {
  auto const apply = [&] { stream.apply(ofSupply, 387, Bytes().u16(7)); };
  Flags const open = ofSupply->flags();
  std::pair<Flag, char const*> const cases[] = {
      {Flag::applying, "entity reactor is already active"},
      {Flag::readOnlyPeer, "write-update from readonly proxy: powerSupply1 peerName: peer"},
  };
  for (auto const& [flag, text] : cases) {
    // Starts from the saved flags each time, so that the first case does not decide the second.
    ofSupply->flags() = open | flag;
    EXPECT_THAT(apply, throws<Kiv::InternalException>(text));
    // A refusal must leave the flags as they were. Clearing "applying" here would end the
    // protection of the update that set it.
    EXPECT_EQ(ofSupply->flags(), open | flag);
    EXPECT_EQ(supply->directM(), 0);
  }
}

TEST_F(Receiving, BadValueIsRefusedAndLeavesTheAdapterUsable) {
  auto const applying = [&](Ptr<Stream::Adapter> const& adapter, int id, Bytes const& payload) {
    // Captures by value, because the closure runs after the parameters of this helper are gone.
    return [=, this] { stream.apply(adapter, id, payload); };
  };
  Bytes const rest = Bytes().u64(0).u64(0).id(writersId(5));
  EXPECT_THAT(applying(ofSupply, 405, Bytes().u64(first)),
              throws<Kiv::AttrLogEntityException>("Entity is the wrong type"));
  EXPECT_THAT(applying(ofConfig, 259, Bytes().text("relay").text("key").u64(first).id(writersId(5))),
              throws<Kiv::AttrLogEntityException>("Entity is the wrong type"));
  EXPECT_THAT(applying(ofSupply, 263, Bytes().u8(0).add(rest)), throws<Kiv::RangeException>("TempSensorId::value <"));
  EXPECT_THAT(applying(ofSupply, 264, Bytes().u8(5).add(rest)), throws<Kiv::RangeException>("FanId::value <"));
  // 0x80 is the first value above the limit, here as the accelerator and in the next check as the
  // bus.
  EXPECT_THAT(applying(ofConfig, 260, descriptorPayload(0x80, 0, 0)),
              throws<Kiv::RangeException>("DovexAccelId::value > 0x7f not allowed"));
  EXPECT_THAT(applying(ofConfig, 260, descriptorPayload(0, 0x80, 0)),
              throws<Kiv::RangeException>("SmbusId::value > 0x7f not allowed"));
  // The record ends after the name, where the id of the new member should be.
  EXPECT_THAT(applying(ofSupply, 401, Bytes().text("no id follows")), throws<MalformedStreamException>("too short"));
  EXPECT_THAT(applying(ofSupply, 135, Bytes().u32(3)), throws<Kiv::RangeException>("SyncMode"));

  // The two adapters of the fixture are still the only ones bound, and no refused member was left
  // in its collection.
  EXPECT_EQ(stream.demuxer->reactors(), 2U);
  EXPECT_TRUE(config->veshDesc().empty() && supply->validRegisterValues().empty());
  // Later changes must go out as usual. An update that failed halfway may leave neither its mark
  // of being active nor its silence behind.
  supply->directMIs(1);
  supplyIn(config, 1);
  EXPECT_EQ(attributesOf(stream.written()), (Ids{387, 258}));
}

TEST_F(Receiving, UnknownEnumeratorsAreKeptAndUnknownRecordsSkipped) {
  stream.apply(ofSupply, 390, Bytes().u32(4));
  stream.apply(ofSupply, 391, Bytes().u32(5));
  stream.apply(ofConfig, 260, descriptorPayload(0, 0, 77));
  EXPECT_EQ(stream.demuxer->unknownEnums(), 2U);
  EXPECT_EQ(static_cast<U32>(config->veshDesc("bus")->addrSize()), 77U);
  // Calls the notification by hand to make the adapter write the value: the 5 that it could not
  // name goes out unchanged.
  ofSupply->onFanCommandEncoding();
  EXPECT_EQ(stream.written(), Records{Record::variable(readersId(9), 391, Bytes().u32(5))});

  // An attribute of another type, numbers that this type does not have, the removal of a scalar,
  // and the one int that has no positive counterpart. Their payload must not end up in an
  // attribute.
  for (int const id : {258, 386, -387, 425, INT_MIN}) stream.apply(ofSupply, id, Bytes().u16(7));
  EXPECT_EQ(stream.demuxer->unknownRecords(), 5U);
  EXPECT_EQ(supply->directM(), 0);
}

TEST_F(Receiving, MemberRecordCreatesKeepsOrReplacesTheMemberAndBindsIt) {
  auto const watcher = watch<SlotWatcher>(config);
  auto const idOf = [&](auto const& member) { return stream.adapterOf(member)->entityId().value(); };

  // A peer's record for slot 3 with id 2 creates the member and binds it to that id.
  stream.input(supplyRecord(3, 2));
  auto const original = config->powerSupply(3);
  EXPECT_EQ(idOf(original), readersId(2));

  original->kivMarkedForDeletionIs(true);
  // The same parameters with a new id: the object stays, its deletion mark goes, and id 2 is
  // forgotten in favour of 3.
  stream.input(supplyRecord(3, 3));
  EXPECT_EQ(config->powerSupply(3), original);
  EXPECT_FALSE(original->kivMarkedForDeletion());
  EXPECT_EQ(idOf(original), readersId(3));
  EXPECT_EQ(stream.demuxer->reactor(EntityId(readersId(2))), nullptr);

  // Another offset makes it a different supply, so the object is replaced.
  stream.input(supplyRecord(3, 4, 0x51));
  EXPECT_EQ(config->powerSupply(3)->idPromOffset(), 0x51U);
  EXPECT_EQ(idOf(config->powerSupply(3)), readersId(4));

  // Created by the first record, then removed and created by the third. The second kept the object
  // and so gave no notification.
  EXPECT_EQ(watcher->present, (std::vector{true, false, true}));
  EXPECT_EQ(stream.drain(), Records());
}

TEST_F(Receiving, MemberRecordThatNamesAnIdOfOursHandsItOnWithoutReleasingIt) {
  // This end has published a writable tree, and the peer gives our supply's id to a supply of its own making.
  Stream writable;
  auto const tree = configFactory("tree");
  supplyIn(tree, 1);
  writable.attach(tree);
  Bytes const parameters = Bytes().u32(1).u64(0x51).u64(0).u64(0).u32(1).u64(0);
  // The peer's readersId(2) is this end's writersId(2), the id that tree's own supply has held so
  // far.
  writable.input(Record::member(readersId(1), 258, Bytes(parameters).id(readersId(2))));

  auto const replaced = tree->powerSupply(1);
  ASSERT_EQ(replaced->idPromOffset(), 0x51U);
  EXPECT_EQ(writable.adapterOf(replaced)->entityId().value(), writersId(2));
  replaced->directMIs(5);
  // The change to directM is the sole record. A release of id 2 would have taken the id away from
  // the supply that has just received it.
  EXPECT_EQ(writable.drain(), Records{Record::fixed(writersId(2), 387, Bytes().u16(5))});
}

TEST_F(Receiving, RecordForAnExistingDescriptorIsNotEchoedButPassedOn) {
  // Runs with and without the flag under which a local write is reported as an error, to show that
  // an update in place does not count as one.
  for (Flags const access : {Flags(), Flags(Flag::readOnlyProxy)}) {
    ofConfig->flags().set(access);
    stream.apply(ofConfig, 260, descriptorPayload(1, 1, 0));
    auto const descriptor = config->veshDesc("bus");
    Stream onward;
    onward.attach(config);

    // Changes the bus from 1 to 2 and the address size from 0 to 1 in the existing object. The
    // other stream therefore gets two records for the fields and none for a new member.
    stream.apply(ofConfig, 260, descriptorPayload(1, 2, 1));
    EXPECT_EQ(config->veshDesc("bus"), descriptor);
    EXPECT_EQ(descriptor->busId().value(), 2);
    EXPECT_EQ(stream.drain(), Records());
    EXPECT_EQ(stream.demuxer->lastError().view(), "");
    EXPECT_EQ(attributesOf(onward.written()), (Ids{260, 262}));
  }
  // The flag from the last round is still set, so a write from this side has to be reported again.
  config->veshDesc("bus")->busIdIs(Hardware::SmbusId(3));
  EXPECT_NE(stream.demuxer->lastError().view(), "") << "the silence has ended";
}

TEST_F(Receiving, WhatADescriptorsReactorWritesDuringAnUpdateInPlaceIsSent) {
  struct Follower : SmbusVesh::VeshDesc::Notifiee {
    // Writes another field while the record is still being applied.
    void onReadDelay() override { notifier()->busIdIs(Hardware::SmbusId(7)); }
  };
  stream.apply(ofConfig, 260, descriptorPayload(1, 1, 0));
  auto const descriptor = config->veshDesc("bus");
  auto const follower = watch<Follower>(descriptor);
  // Discards what the setup has written.
  stream.written();

  // The read delay is the one field that differs (3 instead of 2), so the follower runs because of
  // it. Its bus id of 7 is a change of this end's own and must not be silenced with the rest of
  // the update.
  stream.apply(ofConfig, 260, descriptorPayload(1, 1, 0, 3));
  EXPECT_EQ(descriptor->readDelay(), Hardware::smbusDelay50ms);
  // Numbers belong to a type: 260 addressed to the descriptor is its bus id, while 260 addressed
  // to the config is a descriptor.
  EXPECT_EQ(stream.drain(), Records{Record::fixed(readersId(5), 260, Bytes().u8(7))});
}

TEST_F(Receiving, ParentWithoutAnIdOverwritesTheMembersIdInTheInput) {
  Bytes const payload = Bytes().text("VOUT").id(writersId(5));
  stream.apply(ofSupply, 401, payload);
  // An adapter that has an id leaves the received bytes alone.
  EXPECT_EQ(stream.lastPayload(), payload);

  auto const other = newSupply();
  // This adapter is made without an id. The id in the payload is replaced by 0 in place, but only
  // after it has been read, since the new member is still bound to 6.
  stream.apply(other->kivNboAttrLogSaIs(Flag::weak, 1, stream.out, nullptr), 401,
               Bytes().text("IOUT").id(writersId(6)));
  EXPECT_EQ(stream.lastPayload(), Bytes().text("IOUT").id(0));
  EXPECT_EQ(stream.adapterOf(other->validRegisterValues("IOUT"))->entityId(), EntityId(readersId(6)));
}

TEST_F(Receiving, ReactorMayRemoveWhatHasJustArrived) {
  struct Remover : PmbusDevice::Notifiee {
    // The member is gone before apply returns, so the adapter may not rely on it after the
    // notification.
    void onPowerLossValues(U16 key) override { notifier()->powerLossValuesDel(key); }
    void onValidRegisterValues(Kiv::String8 key) override { notifier()->validRegisterValuesDel(key); }
  };
  auto const remover = watch<Remover>(supply);
  stream.apply(ofSupply, 403, Bytes().u16(7).u8(1));
  stream.apply(ofSupply, 401, Bytes().text("VOUT").id(writersId(5)));
  EXPECT_TRUE(supply->powerLossValues().empty() && supply->validRegisterValues().empty());
  // The removals answer the record and are not echoes of it, so the peer must hear of both.
  EXPECT_EQ(attributesOf(stream.written()), (Ids{-403, -401}));
}

TEST_F(Receiving, ChannelHearsOfReferencesMembersAndSyncModes) {
  struct {
    int id;
    Bytes payload;
    U32 mode;
  } const cases[] = {
      {387, Bytes().u16(1), 0},
      {405, Bytes().u64(0), 1},
      {401, Bytes().text("VOUT").id(writersId(5)), 1},
      {135, Bytes().u32(0), 3},
  };
  for (auto const& [id, payload, mode] : cases) {
    // A fresh channel for each case keeps the mode of one record from showing in the next.
    ofSupply->msgChannelIs(create<Channel>());
    stream.apply(ofSupply, id, payload);
    EXPECT_EQ(static_cast<U32>(ofSupply->msgChannel()->mode()), mode) << id;
  }
}

TEST_F(Receiving, EnvelopeCarriesTheFirstMemberRecordThatItLists) {
  Bytes const relay = Bytes().text("relay").text("key").u64(0);
  // 7 and 6 are no members of a config and are passed over. 259 comes before 258 and so decides
  // how the element is read; the element's length then leads past "newer" to the id.
  stream.apply(ofConfig, 144, envelope({7, 6, 259, 258}, relay, Bytes().raw("newer")));
  ASSERT_TRUE(config->powerFuseRelay("relay"));
  EXPECT_EQ(stream.adapterOf(config->powerFuseRelay("relay"))->entityId(), EntityId(readersId(5)));

  // A removal has no word between the envelope and its key.
  stream.apply(ofConfig, -144, Bytes().u16(8).u16(0).i32(-259).text("relay"));
  EXPECT_TRUE(config->powerFuseRelay().empty());

  // A value set is no member attribute, and an element length of 0 skips nothing.
  stream.apply(ofSupply, 144, Bytes().u16(12).u16(0).i32(403).i32(401).u32(0).text("VOUT").id(writersId(6)));
  EXPECT_TRUE(supply->validRegisterValues("VOUT"));
  EXPECT_EQ(stream.demuxer->unknownRecords(), 0U);

  // No listed id is known here, so the whole record is skipped and counted.
  stream.apply(ofConfig, 144, envelope({7, 999}, relay));
  // An entity without member attributes must skip the envelope unread: this payload is empty, and
  // a look at its lengths would fail instead of being counted.
  stream.apply(stream.adapterOf(supply->validRegisterValues("VOUT")), 144, {});
  EXPECT_EQ(stream.demuxer->unknownRecords(), 2U);
  EXPECT_EQ(stream.drain(), Records());
}

TEST_F(Receiving, EnvelopeLengthsAreNotTrusted) {
  Bytes const name = Bytes().text("VOUT");
  // The first element ends one byte inside its parameters. The second is 9 bytes too long; the id
  // behind it takes 8, so it ends one byte past the record. Then come an envelope of 65535 bytes
  // and one of 6, which has room for the two lengths and half of an id.
  std::pair<Bytes, char const*> const cases[] = {
      {envelope({401}, name, {}, -1), "element is shorter than its parameters"},
      {envelope({401}, name, {}, 9), "longer than its record"},
      {Bytes().u16(0xffff).u16(0).i32(401).u32(0).add(name).id(writersId(5)), "longer than its record"},
      {Bytes().u16(6).u16(0).i32(401).u32(0).add(name).id(writersId(5)), "ends inside an attribute id"},
  };
  // One adapter takes all the bad records in turn, so each refusal also has to leave it ready for
  // the next.
  for (auto const& bad : cases) {
    EXPECT_THAT([&] { stream.apply(ofSupply, 144, bad.first); }, throws<MalformedStreamException>(bad.second));
    EXPECT_TRUE(supply->validRegisterValues().empty());
  }

  // An element that holds the parameters that this end knows, and nothing more, is whole.
  stream.apply(ofSupply, 144, envelope({401}, name));
  EXPECT_TRUE(supply->validRegisterValues("VOUT"));
}

}  // namespace
}  // namespace Testing
