// Who keeps an entity alive across a link, and what becomes of its id.

#include <gmock/gmock.h>
#include <support/LinkPair.h>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;
using SlotConfig = Hardware::PowerSupplySlot::Config;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Gives up the id in the payload; the record itself is addressed to the raw id 1, not to the
// entity that is going away.
Record release(std::uint64_t id) { return Record::variable(1, 138, Bytes().id(id)); }

struct LinkLifetime : LinkPair, ::testing::Test {
  /// Leaves no room in a link's 256 bytes.
  static void fill(Kiv::Ptr<Supply> const& supply) {
    // Ten flips are an even number, so the flag ends at the value it started with.
    for (int i = 0; i < 10; ++i) supply->extraDelaysIs(!supply->extraDelays());
  }
  void expectIdsInUse(std::size_t count) {
    EXPECT_EQ(owner->demuxer().reactors(), count);
    EXPECT_EQ(reader->demuxer().reactors(), count);
  }
};

// The reader's copy follows the original's life, not its membership in the tree.
TEST_F(LinkLifetime, ACopyLivesUntilItsOriginalDies) {
  auto supply = supplyIn(config, 1, 1, nullptr, Kiv::create<SlotConfig>("slot"));
  publish();
  Lifeline const copy(mirror()->powerSupply(1));
  Lifeline const slotCopy(mirror()->powerSupply(1)->slotConfig());

  // The local pointer still holds the original, so the peer hears of a removal from slot 1 but of
  // no release.
  config->powerSupplyDel(1);
  EXPECT_THAT(overhear(), ElementsAre(Record::variable(writersId(1), -258, Bytes().u32(1))));
  EXPECT_TRUE(copy.alive());

  // This was the last reference. The supply dies and takes its slot configuration along, so ids 2
  // and 3 are released, in no promised order. Id 1, the root, stays in use.
  supply = nullptr;
  EXPECT_THAT(overhear(), UnorderedElementsAre(release(writersId(2)), release(writersId(3))));
  EXPECT_FALSE(copy.alive());
  EXPECT_FALSE(slotCopy.alive());
  expectIdsInUse(1);
}

TEST_F(LinkLifetime, ARecordForAForgottenIdIsSkippedAndAReferenceToItIsNull) {
  auto const statuses = hwPmbusPowerStatusDirFactory("status");
  supplyIn(config, 1)->pmbusStatusIs(statuses->pmbusStatusIs("kept"));
  publish();
  owner->publish(statuses);
  sync();
  statuses->pmbusStatusIs("gone");
  sync();
  statuses->pmbusStatusDel("gone");
  ASSERT_THAT(overhear(), ::testing::Contains(release(writersId(5))));

  // Three uses of the dead id: as the target of a record, in a second release, and as the value of
  // a reference. None may end the stream.
  reader->input(Record::fixed(writersId(5), 259, Bytes().u16(1)).encoded());
  reader->input(release(writersId(5)).encoded());
  reader->input(Record::variable(writersId(2), 405, Bytes().u64(writersId(5))).encoded());

  // The supply pointed at "kept" before, so null shows that the last record was applied and not
  // dropped.
  EXPECT_EQ(mirror()->powerSupply(1)->pmbusStatus(), nullptr);
}

TEST_F(LinkLifetime, AMemberReplacedBehindAFullBufferTakesTheNewId) {
  connect({.bufferSize = 256});
  auto const former = supplyIn(config, 1);
  former->directMIs(5);
  former->powerLossValuesIs(1, true);
  publish();
  auto const copy = mirror()->powerSupply(1);

  fill(former);
  // Removal and replacement both wait behind the full buffer. The reader's copy is therefore
  // reused under the new id, and has to lose directM 5 and the power loss value of the former
  // supply.
  config->powerSupplyDel(1);
  supplyIn(config, 1)->directBIs(6);
  sync();
  // The former supply is still held here but is no longer a member, so its 7 must not overwrite
  // the 6 of its successor.
  former->directBIs(7);
  sync();

  EXPECT_EQ(mirror()->powerSupply(1), copy);
  EXPECT_EQ(dump(mirror()), dump(config));
  EXPECT_EQ(reader->demuxer().reactors(), 2U);
}

TEST_F(LinkLifetime, TheOwnerReleasesTheIdOfAMemberThatThePeerHasReplaced) {
  connect({.bufferSize = 256});
  auto const supply = supplyIn(config, 1);
  publish(Kiv::Access::writable);
  Lifeline const formerCopy(mirror()->powerSupply(1));

  fill(mirror()->powerSupply(1));
  mirror()->powerSupplyDel(1);
  // The owner keeps its own supply object and binds it to the id that the reader chose, which
  // leaves id 2 for the owner to release. The change to directM below then has to travel under the
  // new id.
  supplyIn(mirror(), 1);
  carry(*reader, *owner);

  EXPECT_THAT(overhear(), ElementsAre(release(writersId(2))));
  EXPECT_FALSE(formerCopy.alive());
  expectIdsInUse(2);
  supply->directMIs(5);
  sync();
  EXPECT_EQ(mirror()->powerSupply(1)->directM(), 5);
}

TEST_F(LinkLifetime, TheLinkHoldsItsRootsAndNoLongerThanItLives) {
  auto root = Pmbus::configFactory("chassis");
  supplyIn(root, 1)->directMIs(5);
  Lifeline const original(root);
  // The exchange hands over the test's last reference, so from here on the link alone keeps the
  // root alive.
  owner->publish(std::exchange(root, nullptr));
  sync();
  Lifeline const copy(mirror());
  auto const held = mirror()->powerSupply(1);
  EXPECT_TRUE(original.alive());

  owner.reset();
  reader.reset();

  EXPECT_FALSE(original.alive());
  EXPECT_FALSE(copy.alive());
  EXPECT_EQ(held->directM(), 5);
  EXPECT_TRUE(held->reactors().empty());
}

TEST_F(LinkLifetime, APeersPinEndsWhenTheLinkLetsTheEntityGo) {
  supplyIn(config, 1);
  supplyIn(config, 2);
  publish();
  Lifeline const released(mirror()->powerSupply(1));
  Lifeline const detached(mirror());
  for (auto const& supply : mirror()->powerSupply()) EXPECT_FALSE(supply->isNondestructing());
  // Fed straight to the reader: ids 1 to 3 are the root and its two supplies, and the owner's
  // originals stay unpinned.
  for (auto const serial : {1U, 2U, 3U}) reader->input(Record::fixed(writersId(serial), 6, Bytes().u8(1)).encoded());
  EXPECT_TRUE(mirror()->powerSupply(1)->isNondestructing());

  config->powerSupplyDel(1);
  sync();
  EXPECT_FALSE(released.alive());

  reader.reset();
  EXPECT_FALSE(detached.alive());
}

TEST_F(LinkLifetime, APinOfThisProcessOutlastsThePeers) {
  config->isNondestructingIs(true);
  publish(Kiv::Access::writable);
  // The reader has sent nothing so far, so a record made by hand needs the opening of a stream in
  // front of it.
  owner->input(streamOpening().add(Record::fixed(readersId(1), 6, Bytes().u8(1)).encoded()));

  owner.reset();

  EXPECT_TRUE(config->isNondestructing());
  // Takes the pin off again, so that the entity can go once its last reference does.
  config->isNondestructingIs(false);
}

TEST_F(LinkLifetime, APinSurvivesTheOldLinkOfAReconnect) {
  config->isNondestructingIs(true);
  publish();
  auto const copy = mirror();
  // The bad word ends the old stream, but the old reader stays until after the new link has
  // adopted the copy. Its late destruction must not take off a pin that the new link now stands
  // for.
  EXPECT_THROW(reader->input(Bytes().u32(0)), Kiv::Exception);

  Kiv::Link newOwner;
  Kiv::Link newReader;
  newReader.adopt(copy);
  newOwner.publish(config);
  settle(newOwner, newReader);
  reader.reset();

  EXPECT_TRUE(copy->isNondestructing());
  EXPECT_EQ(newReader.lastError(), "");
  config->isNondestructingIs(false);
}

}  // namespace
}  // namespace Testing
