// What a link carries, and at what cost.

#include <gmock/gmock.h>
#include <support/LinkPair.h>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;
using Hardware::SmbusDevice;
using Kiv::create;
using SlotConfig = Hardware::PowerSupplySlot::Config;
using ::testing::ElementsAre;

/// Runs with the smallest and the usual buffer, on both writer paths.
struct LinkCarries : LinkPair, ::testing::TestWithParam<std::tuple<std::size_t, bool>> {
  static Kiv::Link::Options options() {
    return {.bufferSize = std::get<0>(GetParam()), .flowControlled = std::get<1>(GetParam())};
  }
  // Replaces the link by one with the parameters of this run.
  LinkCarries() { connect(options()); }

  /// Supplies 1 and 2 share a descriptor and a slot configuration; two descriptors share a device.
  void populate() {
    auto const device = create<SmbusDevice>("smbus0");
    auto const slot = create<SlotConfig>("slot");
    // With 7 here and 0 on supply 1, a first sync that left out zeros would show up as a mirror
    // whose supply still has 7.
    slot->pollIntervalIs(7);
    auto const supply = supplyIn(config, 1, 1, descriptorIn(config, "a", device), slot);
    supply->pollIntervalIs(0);  // the mirror's starts as the slot's
    supply->validRegisterValuesIs("VOUT_MODE")->validValuesIs(0x17, true);
    supply->fanIs(FanId(2), create<Environment::Cooling::FanConfig>("fan"), nullptr);
    supplyIn(config, 2, 1, config->veshDesc("a"), slot)->powerLossValuesIs(0x40, false);
    config->powerFuseRelayIs("relay", "key", descriptorIn(config, "b", device));
  }
  // Equal dumps speak for the values. The pointer comparisons add that a shared object arrives as
  // one object and not as a copy for each reference to it.
  void expectSharedReferences() const {
    auto const copy = mirror();
    EXPECT_EQ(dump(copy), dump(config));
    EXPECT_EQ(copy->powerSupply(1)->veshDesc(), copy->veshDesc("a"));
    EXPECT_EQ(copy->powerSupply(2)->veshDesc(), copy->veshDesc("a"));
    EXPECT_EQ(copy->powerFuseRelay("relay")->receiverVeshDesc(), copy->veshDesc("b"));
    EXPECT_EQ(copy->powerSupply(1)->slotConfig(), copy->powerSupply(2)->slotConfig());
    EXPECT_EQ(copy->veshDesc("a")->device(), copy->veshDesc("b")->device());
  }
  // Applying records must cause no output of its own: nothing is committed, nothing is offered and
  // no error is noted.
  void expectPassiveReader() {
    EXPECT_EQ(reader->demuxer().out()->bytesCommitted(), 0U);
    EXPECT_TRUE(reader->output().empty());
    EXPECT_EQ(reader->lastError(), "");
  }
};

// Two sizes, 256 bytes and 256 KiB, times flow control off and on: four runs of each test.
INSTANTIATE_TEST_SUITE_P(, LinkCarries, ::testing::Combine(::testing::Values(256, 256 * 1024), ::testing::Bool()));

TEST_P(LinkCarries, AChangeToAReactorOnTheMirrorAndNothingBack) {
  auto const supply = supplyIn(config, 1);
  publish(Kiv::Access::writable);
  auto const copy = mirror()->powerSupply(1);
  std::vector<int> heard;
  // With room in the buffer, 5 and 6 travel as separate records and the reactor hears both. The
  // tree is writable, so the reader would be allowed to write back, yet it must not.
  auto const reactor = whenDirectMChanges(copy, [&] { heard.push_back(copy->directM()); });

  supply->directMIs(5);
  supply->directMIs(6);
  sync();

  EXPECT_THAT(heard, ElementsAre(5, 6));
  expectPassiveReader();
}

TEST_P(LinkCarries, AThousandChangesBehindAFullBufferAsOneRecord) {
  auto const supply = supplyIn(config, 1);
  publish();
  while (owner->demuxer().out()->unsent() < options().bufferSize) supply->extraDelaysIs(!supply->extraDelays());

  // The buffer is full, so a change can do no more than wait. Once there is room, one record goes
  // out with the value of that moment: 1000, and none of the 999 before it.
  for (Kiv::U16 value = 1; value <= 1000; ++value) supply->directMIs(value);
  auto records = overhear();

  // Drops the records of the flag that filled the buffer.
  std::erase_if(records, [](Record const& record) { return record.attribute == 399; });
  EXPECT_THAT(records, ElementsAre(Record::fixed(writersId(2), 387, Bytes().u16(1000))));
}

TEST_P(LinkCarries, AFirstSyncWithSharedReferencesHoweverItIsCut) {
  populate();
  // From single bytes, which cut through every field longer than a byte, up to 1 MiB, which is
  // more than either buffer holds.
  for (std::size_t const piece : {1U, 7U, 29U, 1U << 20}) {
    SCOPED_TRACE(piece);
    connect(options());
    // Publishes without carrying anything, so the mirror does not exist until the loop below moves
    // the first pieces.
    owner->publish(config);
    EXPECT_EQ(mirror(), nullptr);
    while (carry(*owner, *reader, piece) != 0) {
    }
    expectSharedReferences();
    expectPassiveReader();
  }
}

TEST_P(LinkCarries, EverythingButAReferenceThatWaitsForItsTarget) {
  // This directory is not published yet, so the reference to "psu1" has no target that the reader
  // could know.
  auto const statuses = hwPmbusPowerStatusDirFactory("status");
  auto const supply = supplyIn(config, 1);
  supply->pmbusStatusIs(statuses->pmbusStatusIs("psu1"));
  supply->outputCurrentCanSignalFailureIs(true);
  supply->negativeVinAllowedIs(true);
  publish();

  auto const copy = mirror()->powerSupply(1);
  EXPECT_EQ(copy->pmbusStatus(), nullptr);
  EXPECT_TRUE(copy->outputCurrentCanSignalFailure());
  EXPECT_TRUE(copy->negativeVinAllowed());
  // A later change goes out at once and by itself; the waiting reference neither blocks it nor
  // slips in with it.
  supply->fanOperationIs(true);
  EXPECT_THAT(overhear(), ElementsAre(Record::fixed(writersId(2), 423, Bytes().u8(1))));

  // Gives the reference its target. It must now arrive without being set a second time.
  owner->publish(statuses);
  sync();
  EXPECT_EQ(copy->pmbusStatus(), reader->mirror<HwPmbusPowerStatusDir>("status")->pmbusStatus("psu1"));
  EXPECT_EQ(dump(mirror()), dump(config));
}

TEST_P(LinkCarries, NoReferenceThatChangedWhileItWaited) {
  auto const statuses = hwPmbusPowerStatusDirFactory("status");
  auto const supply = supplyIn(config, 1);
  supply->pmbusStatusIs(statuses->pmbusStatusIs("psu1"));
  publish();
  // Withdraws the reference while it waits. Whatever this sync sends is not looked at; what counts
  // is that publishing the directory afterwards sets off no record for 405.
  supply->pmbusStatusIs(nullptr);
  sync();

  owner->publish(statuses);
  EXPECT_THAT(overhear(), ::testing::Each(::testing::Field(&Record::attribute, ::testing::Ne(405))));
}

TEST_P(LinkCarries, ATreeWhoseDescriptorWentAheadOfIt) {
  auto const buses = Pmbus::configFactory("buses");
  // The descriptor belongs to a tree that is not published. Unlike a status, it travels with the
  // supply that refers to it, and the change of its bus id to 9 follows it.
  supplyIn(config, 1, 1, descriptorIn(buses, "a", create<SmbusDevice>("smbus0")))->directMIs(5);
  publish();
  buses->veshDesc("a")->busIdIs(Hardware::SmbusId(9));
  sync();
  EXPECT_EQ(mirror()->powerSupply(1)->veshDesc()->busId().value(), 9);

  owner->publish(buses);
  sync();

  // When the tree itself arrives, it must take over the descriptor that went ahead. A second
  // object would leave the supply pointing at a stale one.
  EXPECT_EQ(mirror()->powerSupply(1)->veshDesc(), reader->mirror<Config>("buses")->veshDesc("a"));
  EXPECT_EQ(dump(mirror()), dump(config));
  expectPassiveReader();
}

// Covers the ways in which a mirror can be out of date: an entry too many in a set, a changed
// value, a replaced member and a removed one.
TEST_P(LinkCarries, WhatHasChangedIntoAnAdoptedMirror) {
  populate();
  supplyIn(config, 3, 1, descriptorIn(config, "plain"))->validRegisterValuesIs("gone");
  config->powerSupply(3)->powerLossValuesIs(1, true);
  supplyIn(config, 4);
  supplyIn(config, 5);
  publish();
  auto const copy = mirror();
  auto const kept = copy->powerSupply(3);
  auto const keptDescriptor = copy->veshDesc("plain");
  auto const replaced = copy->powerSupply(4);

  // From here until the adoption no link watches the tree, so the reader learns of these changes
  // from the new first sync alone.
  connect(options());
  config->powerSupply(3)->validRegisterValuesDel("gone");
  config->powerSupply(3)->powerLossValuesDel(1);
  config->veshDesc("plain")->busIdIs(Hardware::SmbusId(9));
  config->powerSupplyDel(4);
  // Differs from the former supply 4 in an argument of its creation, so the copy in that slot
  // cannot be kept, unlike the one in slot 3.
  supplyIn(config, 4, 2);
  config->powerSupplyDel(5);
  // Adoption has to come before the root arrives, because a link that already has a mirror of that
  // type and name refuses another.
  reader->adopt(copy);
  publish();

  EXPECT_EQ(mirror(), copy);
  expectSharedReferences();
  EXPECT_EQ(copy->powerSupply(3), kept);
  EXPECT_EQ(copy->veshDesc("plain"), keptDescriptor);
  EXPECT_NE(copy->powerSupply(4), replaced);
  expectPassiveReader();

  // Shows that the kept object is bound to the new link and was not merely left with matching
  // values.
  config->powerSupply(3)->directMIs(5);
  sync();
  EXPECT_EQ(kept->directM(), 5);
}

TEST_P(LinkCarries, AMirrorOnward) {
  populate();
  publish();
  Kiv::Link relay(options());
  Kiv::Link last;
  // The same entities are now written by one link and read by another, so what the first applies
  // has to count as a change for the second.
  relay.publish(mirror());
  config->powerSupply(1)->directMIs(5);
  config->powerSupplyDel(2);
  // Starts the onward sync before the mirror has heard of the two changes above, so that they
  // reach the relay when its stream is already under way.
  carry(relay, last, 500);
  sync();
  settle(relay, last);

  EXPECT_EQ(dump(last.mirror<Config>("chassis")), dump(config));
  EXPECT_EQ(relay.lastError(), "");
  expectPassiveReader();
}

TEST_P(LinkCarries, AQuietEntitysChangeWhileABusyOneFillsTheBuffer) {
  auto const busy = supplyIn(config, 1);
  auto const quiet = supplyIn(config, 2);
  publish();
  auto const fill = [&] {
    // 16 flips for the smallest buffer and 16384 for the usual one.
    for (std::size_t i = 0; i < options().bufferSize / 16; ++i) busy->extraDelaysIs(!busy->extraDelays());
  };

  fill();
  quiet->directMIs(5);
  // Ten rounds carry at most two and a half buffers, and the busy supply fills up again after
  // each. The quiet change has to get its turn within that.
  for (int round = 0; round < 10; ++round) {
    carry(*owner, *reader, options().bufferSize / 4);
    fill();
  }

  EXPECT_EQ(mirror()->powerSupply(2)->directM(), 5);
}

struct LinkUse : LinkPair, ::testing::Test {};

TEST_F(LinkUse, MistakesAreRefusedAndLeaveTheLinkOpen) {
  // One byte less than the smallest size allowed.
  EXPECT_THROW(Kiv::Link({.bufferSize = 255}), Kiv::RangeException);
  EXPECT_THROW(owner->publish(nullptr), Kiv::RangeException);
  EXPECT_THROW(owner->adopt(nullptr), Kiv::RangeException);
  EXPECT_THROW(owner->publish(create<Kiv::Entity>("bare")), Kiv::InternalException);
  publish();

  // Another object, but with the type and name of a root that is already published.
  EXPECT_THROW(owner->publish(Pmbus::configFactory("chassis")), Kiv::NameInUseException);
  EXPECT_THROW(owner->adopt(config), Kiv::InternalException);
  EXPECT_THROW(reader->adopt(Pmbus::configFactory("chassis")), Kiv::InternalException);
  // A mirror may go on to other links, but not back into the one that writes it.
  EXPECT_THROW(reader->publish(mirror()), Kiv::InternalException);
  // Gives the output something to offer, and gives the sync below a change that proves the link
  // still works after all these refusals.
  supplyIn(config, 1);
  EXPECT_THROW(owner->outputSent(owner->output().size() + 1), Kiv::RangeException);

  sync();
  EXPECT_EQ(dump(mirror()), dump(config));
}

// One name serves for roots of two types in one direction, and for roots of one type in both
// directions.
TEST_F(LinkUse, RootsAreKnownByTypeAndNameAndMayGoBothWays) {
  owner->publish(config);
  owner->publish(hwPmbusPowerStatusDirFactory("chassis"));
  auto const theirs = Pmbus::configFactory("chassis");
  supplyIn(config, 1);
  supplyIn(theirs, 2);
  reader->publish(theirs);
  sync();

  EXPECT_EQ(dump(mirror()), dump(config));
  EXPECT_EQ(dump(owner->mirror<Config>("chassis")), dump(theirs));
  EXPECT_NE(reader->mirror<HwPmbusPowerStatusDir>("chassis"), nullptr);
  // A known name with another type finds nothing, and neither does a mere beginning of a name.
  EXPECT_EQ(reader->mirror<Inventory::Pmbus::PowerFuseRelay>("chassis"), nullptr);
  EXPECT_EQ(reader->mirror<Config>("chassi"), nullptr);
}

TEST_F(LinkUse, OfferedBytesStayInPlaceWhileMoreIsWritten) {
  auto const supply = supplyIn(config, 1);
  owner->publish(config);
  auto const offered = owner->output();
  Bytes const copy(offered);

  // A sender may still be reading the offered bytes. Until it reports them as sent, later values
  // may neither move them nor be merged into them.
  for (Kiv::U16 value = 1; value <= 1000; ++value) supply->directMIs(value);

  EXPECT_EQ(Bytes(offered), copy);
}

}  // namespace
}  // namespace Testing
