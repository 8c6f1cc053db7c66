// The status tree and the inventory relay between links: references into them, and their single members.

#include "StatusFixture.h"

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;
using Hardware::SmbusDeviceId;
using Kiv::create;
using testing::ElementsAre;
using testing::IsEmpty;

using StatusTree = StatusFixture;
// Runs the tests below in four forms, both writers' paths with a buffer of 256 bytes and with one
// of 256 KiB. For these, stall() changes statusWord 10 and 9363 times, one change per 28 bytes of
// buffer.
INSTANTIATE_TEST_SUITE_P(, StatusTree, StatusFixture::everyLink());

TEST_P(StatusTree, MirroredSupplyRefersToTheMirroredStatusWhicheverIsPublishedFirst) {
  auto const config = Pmbus::configFactory("config");
  auto const supply = config->powerSupplyIs(1, 0x50, 0, nullptr, Fru::GenerationId(1), nullptr);
  supply->pmbusStatusIs(status);

  using Order = std::array<Kiv::Ptr<Kiv::Entity>, 2>;
  // With config first, the reference can reach the peer before the status to which it refers; with
  // dir first, the status is already there.
  for (Order const& order : {Order{config, dir}, Order{dir, config}}) {
    for (bool const carryBetween : {false, true}) {
      SCOPED_TRACE(testing::Message() << order[0]->name() << " first, carried between: " << carryBetween);
      Kiv::Link from(options());
      Kiv::Link to;
      // The comparison is of pointers, so an equal copy of the status would fail. A failed
      // ASSERT_TRUE leaves the lambda alone, and the rounds go on.
      auto const expectSameEntity = [&] {
        carry(from, to);
        auto const target = to.mirror<Dir>("status")->pmbusStatus("psu");
        ASSERT_TRUE(target);
        EXPECT_EQ(to.mirror<Pmbus::Config>("config")->powerSupply(1)->pmbusStatus(), target);
      };
      from.publish(order[0]);
      if (carryBetween) carry(from, to);
      from.publish(order[1]);
      expectSameEntity();

      // By now `from` has published dir, so stall() fills that link's buffer, and the deletion,
      // the namesake and the new reference are held back together. The fixture's status must be
      // reassigned, since stall() and the next round work on the entity that is in the tree.
      stall();
      dir->pmbusStatusDel("psu");
      status = dir->pmbusStatusIs("psu");
      supply->pmbusStatusIs(status);
      expectSameEntity();
    }
  }
}

TEST_P(StatusTree, BufAndReceiverAreCreatedReplacedAndDeleted) {
  publish();
  // The steps build on one another, so their order matters. The last one removes both members,
  // which gives the stalled round the same empty start as the first.
  std::pair<char const*, std::function<void()>> const steps[] = {
      {"created",
       [&] {
         item->bufIs(16);
         relay->receiverIs("fuse", SmbusDeviceId(0x48));
       }},
      {"replaced",
       [&] {
         item->bufDel();
         item->bufIs(64);
         relay->receiverIs("fuse", SmbusDeviceId(0x49));
       }},
      {"replaced by its like",
       [&] {
         // The new receiver equals the old one in name and id, so the final values alone do not
         // show that it was replaced.
         relay->receiverDel();
         relay->receiverIs("fuse", SmbusDeviceId(0x49));
       }},
      {"the receiver's own attribute is set", [&] { relay->receiver()->isNondestructingIs(true); }},
      {"and cleared", [&] { relay->receiver()->isNondestructingIs(false); }},
      {"deleted",
       [&] {
         item->bufDel();
         relay->receiverDel();
       }},
  };
  for (bool const stalled : {false, true}) {
    for (auto const& [what, change] : steps) {
      SCOPED_TRACE(testing::Message() << what << ", stalled: " << stalled);
      if (stalled) stall();
      change();
      expectMirrored();
      auto const copy = reader.mirror<InventoryRelay>("relay")->receiver();
      // A missing receiver counts as false on both sides, so this line alone would accept a lost
      // copy. The reactor count below tells the two apart: 5 with a receiver, 4 without.
      EXPECT_EQ(copy && copy->isNondestructing(), relay->receiver() && relay->receiver()->isNondestructing());
      EXPECT_EQ(reader.demuxer().reactors(), relay->receiver() ? 5U : 4U);
    }
  }
}

TEST_P(StatusTree, AdoptedMirrorKeepsWhatTheOwnerHasAndLosesTheRest) {
  status->mfrDataIs("kept", 1)->bufIs(8);
  status->mfrDataIs("moved", 2);

  // The old tree has the roots' names but differs in each way that matters: members that the owner
  // lacks, "moved" at address 4 instead of 2, and a buf of 99 where the owner has 8.
  auto const oldDir = hwPmbusPowerStatusDirFactory("status");
  auto const oldStatus = oldDir->pmbusStatusIs("psu");
  oldDir->pmbusStatusIs("pulled");
  oldStatus->statusTempIs(0x80);
  oldStatus->mfrDataIs("gone", 3);
  oldStatus->mfrDataIs("moved", 4);
  auto const keptBuf = oldStatus->mfrDataIs("kept", 1)->bufIs(99);
  auto const oldItem = oldStatus->mfrDataIs("log", 0xdc);
  oldItem->bufIs(16);
  oldItem->valueIs("old");
  auto const oldRelay = create<InventoryRelay>("relay");
  oldRelay->shutdownKeyIs("old");
  auto const oldReceiver = oldRelay->receiverIs("fuse", SmbusDeviceId(0x48));

  // Adoption has to come before publish(), so that the transfer finds these trees under its roots'
  // names and updates them.
  reader.adopt(oldDir);
  reader.adopt(oldRelay);
  publish();
  expectMirrored();
  // Matching members are the same objects as before, which keeps older pointers to them valid.
  // What the owner lacks is removed, and the old receiver is also detached from its parent.
  EXPECT_EQ(itemAt(reader), oldItem);
  EXPECT_FALSE(oldItem->buf());
  EXPECT_EQ(oldStatus->mfrData("kept")->buf(), keptBuf);
  EXPECT_FALSE(oldRelay->receiver());
  EXPECT_FALSE(oldReceiver->parent());
}

TEST_P(StatusTree, BufRecreatedBehindAFullBufferResizesEveryMirrorDownTheChain) {
  item->bufIs(16);
  publish();
  Kiv::Link onward(options());
  Kiv::Link far;
  onward.publish(reader.mirror<Dir>("status"));
  carry(onward, far);
  auto const nearBuf = itemAt(reader)->buf();
  auto const farBuf = itemAt(far)->buf();
  auto const log = create<ChangeLog>(itemAt(reader));
  // The deletion comes first because bufIs() on an existing buf sends nothing.
  auto const recreate = [&](Kiv::U32 size) {
    item->bufDel();
    item->bufIs(size);
  };

  // Behind the full buffer the deletion and the creation shrink to a new size for the existing
  // mirror. Reactors hear nothing of it, yet the size must still travel from reader through onward
  // to far.
  stall();
  recreate(64);
  expectMirrored();
  carry(onward, far);
  EXPECT_EQ(itemAt(reader)->buf(), nearBuf);
  EXPECT_EQ(itemAt(far)->buf(), farBuf);
  EXPECT_EQ(farBuf->size(), 64U);
  EXPECT_THAT(log->take(), IsEmpty());

  // A size that changes nothing goes no further.
  owner.publish(dir);
  expectMirrored();
  EXPECT_TRUE(onward.output().empty());

  // With room, it is a deletion and a creation, and reactors hear both.
  recreate(128);
  expectMirrored();
  EXPECT_THAT(log->take(), ElementsAre("buf", "buf"));
}

TEST_P(StatusTree, BufResizedInPlaceIsNotSent) {
  item->bufIs(16);
  publish();
  // Nothing is written for this change, so a size that has to reach the mirrors needs bufDel()
  // first.
  item->bufIs(64);
  EXPECT_TRUE(owner.output().empty());
}

TEST_P(StatusTree, WritableMirrorCreatesAndDeletesMembersAtTheOwner) {
  relay->receiverIs("fuse", SmbusDeviceId(0x48));
  publish(Kiv::Access::writable);
  itemAt(reader)->bufIs(32);
  // The owner already has a receiver called "fuse", so this replaces one there as well as creating
  // one.
  reader.mirror<InventoryRelay>("relay")->receiverIs("other", SmbusDeviceId(0x49));
  carry(reader, owner);
  ASSERT_TRUE(item->buf());
  EXPECT_EQ(relay->receiver()->name(), "other");
  expectMirrored();

  // The receiver goes by the mirror's id, and the owner can still remove it.
  relay->receiverDel();
  settle(owner, reader);
  expectMirrored();
  // The buf made by the mirror still exists here, so the count of 4 also shows that a buf adds no
  // reactor.
  EXPECT_EQ(owner.demuxer().reactors(), 4U);
}

}  // namespace
}  // namespace Testing
