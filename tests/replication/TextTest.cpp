// Long texts between two links.

#include "StatusFixture.h"

namespace Testing {
namespace {

using Kiv::create;
using testing::ElementsAre;

// A long text is 12 pieces and 5 bytes: 1109 bytes for the buffer of 256, and 392789 for that of
// 262144.
class Text : public StatusFixture {
 protected:
  /// More than the buffer takes at once.
  static std::string longText(unsigned seed) { return noise(12 * pieceSize() + 5, seed); }
};
INSTANTIATE_TEST_SUITE_P(, Text, StatusFixture::everyLink());

TEST_P(Text, OfAnySizeIsAppliedOnceAndWhole) {
  // Set before publishing, so these texts travel with the first transfer of their trees and not as
  // changes.
  item->valueIs(longText(2));
  relay->shutdownKeyIs(longText(3));
  publish();
  expectMirrored();
  auto const itemCopy = itemAt(reader);
  auto const relayCopy = reader.mirror<InventoryRelay>("relay");
  auto const itemLog = create<ChangeLog>(itemCopy);
  auto const relayLog = create<ChangeLog>(relayCopy);

  // The sizes cover no text, one byte, exactly one piece, a second piece of one byte, and 8 MiB,
  // which takes 257 pieces with the large buffer.
  for (std::size_t const size : {std::size_t{0}, std::size_t{1}, pieceSize(), pieceSize() + 1, std::size_t{8} << 20}) {
    SCOPED_TRACE(size);
    item->valueIs(noise(size, 4));
    relay->shutdownKeyIs(noise(size, 5));
    while (carry(owner, reader, 10007) != 0) {
    }
    EXPECT_TRUE(itemCopy->value() == item->value());
    EXPECT_TRUE(relayCopy->shutdownKey() == relay->shutdownKey());
    // One notification per text, however many pieces it took.
    EXPECT_THAT(itemLog->take(), ElementsAre("value"));
    EXPECT_THAT(relayLog->take(), ElementsAre("shutdownKey"));
  }
  EXPECT_TRUE(reader.output().empty());
}

TEST_P(Text, ChangedInTransitEndsAsTheLastAndIsNeverSpliced) {
  publish();
  auto const copy = itemAt(reader);
  Kiv::String8 const before = "before";
  Kiv::String8 const first = longText(1);
  // Counts, at each notification, a value that is neither the starting text, the first nor the
  // owner's current one, so even a mixture that is soon overwritten is caught.
  int strange = 0;
  auto const log = create<ChangeLog>(
      copy, [&] { strange += copy->value() != before && copy->value() != first && copy->value() != item->value(); });

  // The first is as long as the text that it replaces, so the lengths alone cannot tell their pieces apart.
  for (Kiv::String8 const& last : {Kiv::String8(longText(2)), Kiv::String8("short"), Kiv::String8(), before}) {
    // Steps of two thirds of a piece put the change within pieces as well as between them. They
    // begin with nothing carried and run to twice the text's length, by which time the first text
    // has arrived whole.
    for (std::size_t carried = 0; carried < 2 * first.size(); carried += pieceSize() * 2 / 3) {
      item->valueIs(before);
      carry(owner, reader);
      item->valueIs(first);
      carry(owner, reader, carried);
      item->valueIs(last);
      carry(owner, reader);
      ASSERT_TRUE(copy->value() == last) << last.size() << " bytes, written after " << carried;
    }
  }
  EXPECT_EQ(strange, 0);
  expectMirrored();
}

TEST_P(Text, InTransitSurvivesWhateverElseHappensToItsEntity) {
  publish();
  // Events that remake the item also reassign `item`, because the next round sets its text through
  // it. The one that leaves it null has to be the last.
  std::pair<char const*, std::function<void()>> const events[] = {
      {"attributes on both sides of it change",
       [&] {
         item->lenIs(7);
         item->bufIs(16);
         item->blockReadIs(false);
       }},
      {"the tree is sent again", [&] { owner.publish(dir); }},
      {"the item is made anew with the same address",
       [&] {
         status->mfrDataDel("log");
         item = status->mfrDataIs("log", 0xdc);
       }},
      {"the item is made anew with another address and text",
       [&] {
         status->mfrDataDel("log");
         item = status->mfrDataIs("log", 0xdd);
         item->valueIs(longText(99));
       }},
      {"the item goes", [&] { item = (status->mfrDataDel("log"), nullptr); }},
  };
  unsigned seed = 0;
  for (auto const& [what, happen] : events) {
    SCOPED_TRACE(what);
    item->valueIs(longText(++seed));
    // Two pieces' worth of a text of more than 12, so the event finds it half sent.
    carry(owner, reader, 2 * pieceSize());
    happen();
    expectMirrored();
  }
}

TEST_P(Text, DoesNotHoldUpOtherEntities) {
  publish();
  item->valueIs(noise(100 * pieceSize()));
  carry(owner, reader, pieceSize());
  status->statusInputIs(0x18);

  // With the step before, at most 51 pieces' worth has been carried out of 100. The new status has
  // to overtake the rest, and the copy stays empty because a partial text is not applied.
  carry(owner, reader, 50 * pieceSize());
  EXPECT_EQ(reader.mirror<Dir>("status")->pmbusStatus("psu")->statusInput(), 0x18);
  EXPECT_TRUE(itemAt(reader)->value().empty());
}

TEST_P(Text, ReactorOnAWritableMirrorCanAnswerItWithAnother) {
  publish(Kiv::Access::writable);
  auto const copy = itemAt(reader);
  Kiv::String8 const answer = longText(2);
  // The answer calls this reactor again, but then the text is already equal, and setting it once
  // more is no change, which ends the recursion.
  auto const log = create<ChangeLog>(copy, [&] { copy->valueIs(answer); });

  item->valueIs(longText(1));
  // The answer has to travel back, so carrying from owner to reader alone would not be enough.
  settle(owner, reader);
  EXPECT_TRUE(item->value() == answer);
  expectMirrored();
}

}  // namespace
}  // namespace Testing
