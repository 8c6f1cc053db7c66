// A link's memory follows what its trees hold, not how often they change. `--gtest_output=json` has the figures.

#include <gtest/gtest.h>
#include <support/Heap.h>
#include <support/LinkPair.h>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;
using Kiv::U16;
using Kiv::U32;
using SlotConfig = Hardware::PowerSupplySlot::Config;

// Signed, so a heap that has shrunk gives a negative growth and stays under the upper bounds.
long growthSince(Heap const& before) { return static_cast<long>(heap().liveBytes - before.liveBytes); }

/// Runs on both writer paths.
struct LinkMemory : LinkPair, ::testing::TestWithParam<bool> {
  void connect(std::size_t bufferSize) { LinkPair::connect({.bufferSize = bufferSize, .flowControlled = GetParam()}); }
  // The config is writable because some tests also change it through the reader's mirror.
  void publishAll() {
    owner->publish(config, Kiv::Access::writable);
    owner->publish(statuses);
  }
  Kiv::Ptr<HwPmbusPowerStatusDir> statusMirror() const { return reader->mirror<HwPmbusPowerStatusDir>("status"); }

  Kiv::Ptr<HwPmbusPowerStatusDir> const statuses = hwPmbusPowerStatusDirFactory("status");
};

INSTANTIATE_TEST_SUITE_P(, LinkMemory, ::testing::Bool());

// Nothing is carried to the reader while the changes run, so whatever the owner keeps per change
// would add up here.
TEST_P(LinkMemory, AMillionChangesBehindAStalledPeerCostNothingMore) {
  connect(256 * 1024);
  auto const supply = supplyIn(config, 0);
  auto const item = statuses->pmbusStatusIs("psu")->mfrDataIs("model", 0x9a);
  publishAll();
  sync();
  auto const unpublished = Kiv::create<HwPmbusPowerStatus>("unpublished");
  // The number of changes made in one pass of the loop below. It turns the million into 125,000
  // rounds and has to follow when a change is added or removed.
  constexpr U32 changesPerRound = 8;
  auto const change = [&](U32 rounds) {
    for (U32 i = 0; i < rounds; ++i) {
      // Cycles through 1 to 16, so the same members are deleted and made again and slot 0 is left
      // alone.
      auto const key = static_cast<U16>(1 + i % 16);
      supply->directMIs(static_cast<U16>(i));
      supply->pmbusStatusIs(i % 2 == 0 ? unpublished : statuses->pmbusStatus("psu"));
      supply->powerLossValuesDel(key);
      supply->powerLossValuesIs(key, true);
      config->powerSupplyDel(key);
      supplyIn(config, key, i, nullptr, Kiv::create<SlotConfig>("slot"));
      item->valueIs(std::string(100, static_cast<char>(i)));
      item->lenIs(static_cast<Kiv::U8>(i));
      if (i % 64 == 0) owner->output();  // as a caller would whose socket takes nothing
    }
  };

  // The first 4096 rounds bring the queues to their full size, and growth is measured from there.
  // Both runs end on an odd round, 4095 and 124,999, so pmbusStatus refers to the published status
  // at both measurements.
  Heap const idle = heap();
  change(4096);
  Heap const full = heap();
  change(1'000'000 / changesPerRound);
  long const growth = growthSince(full);
  long const stall = growthSince(idle);

  // Blocks of one size may differ a little in what the allocator counts for them.
  EXPECT_EQ(heap().liveBlocks, full.liveBlocks);
  EXPECT_LT(growth, 1024);
  EXPECT_LT(stall, 3 * 256 * 1024);
  RecordProperty("growth", std::to_string(growth));
  RecordProperty("costOfTheStall", std::to_string(stall));
  // Once the reader is served again, it must arrive at the final state.
  sync();
  EXPECT_EQ(dump(mirror()), dump(config));
  EXPECT_EQ(dump(statusMirror()), dump(statuses));
}

TEST_P(LinkMemory, MembersThatComeAndGoLeaveNothingBehind) {
  connect(4096);
  publishAll();
  sync();
  // A hundred at a time, made by either end and deleted by either.
  auto const churn = [&](U32 first, U32 count) {
    // Four batches go through every pairing. The owner makes batches 0 and 2, the mirror 1 and 3;
    // the owner's side deletes 0 and 1, the mirror's 2 and 3. The sync in between lets the other
    // end see the members before it deletes them.
    for (U32 batch = first / 100; batch < (first + count) / 100; ++batch) {
      auto const maker = batch % 2 == 0 ? config : mirror();
      for (U32 i = 0; i < 100; ++i) supplyIn(maker, batch * 100 + i, 1, nullptr, Kiv::create<SlotConfig>("slot"));
      sync();
      // Two for each of the hundred supplies with its slot, and the two that remain when the
      // config is empty.
      ASSERT_EQ(reader->demuxer().reactors(), 202U);
      (batch % 4 < 2 ? config : mirror())->powerSupplyDelAll();
      sync();
    }
  };

  churn(0, 400);  // the buffers and queues grow to their size
  Heap const before = heap();
  churn(400, 100'000);
  long const growth = growthSince(before);

  EXPECT_EQ(owner->demuxer().reactors(), 2U);
  EXPECT_EQ(reader->demuxer().reactors(), 2U);
  EXPECT_EQ(heap().liveBlocks, before.liveBlocks);
  EXPECT_LT(growth, 1024);
  RecordProperty("growth", std::to_string(growth));
}

TEST_P(LinkMemory, ALinkThatEndsInMidTransferLeaksNothingAndLeavesItsTreesUsable) {
  auto const supply = supplyIn(config, 1, 1, descriptorIn(config, "a"), Kiv::create<SlotConfig>("slot"));
  for (U16 key = 0; key < 20; ++key) supply->powerLossValuesIs(key, true);
  supply->validRegisterValuesIs("VOUT_MODE")->validValuesIs(1, true);
  supply->pmbusStatusIs(statuses->pmbusStatusIs("psu"));
  supply->pmbusStatus()->mfrDataIs("model", 0x9a)->valueIs(std::string(1000, 'v'));
  std::string const expected = dump(config) + dump(statuses);
  // Destroys both links while the trees live on.
  auto const disconnect = [&] {
    owner.reset();
    reader.reset();
  };

  /// False once `bytes` is the whole sync.
  auto const interrupt = [&](std::size_t bytes, bool closing) {
    auto const copy = Pmbus::configFactory("chassis");
    auto const statusCopy = hwPmbusPowerStatusDirFactory("status");
    auto const start = [&] {
      connect(256);
      reader->adopt(copy);
      reader->adopt(statusCopy);
      publishAll();
    };
    start();
    bool const interrupted = carry(*owner, *reader, bytes) == bytes;
    if (closing) {
      // Zeros finish the record that has been cut, if there is one, and are no commit token.
      for (Kiv::Link* link : {&*owner, &*reader}) EXPECT_NE(refusal(*link, std::vector<std::byte>(2000)), "accepted");
    } else {
      disconnect();
    }
    // Both trees must still accept changes. Slot 2 exists only in the copy, so the next sync has
    // to remove it, while slot 3 is gone again before the comparison with the expected dump.
    supplyIn(copy, 2);
    supplyIn(config, 3);
    config->powerSupplyDel(3);

    start();
    sync();
    EXPECT_EQ(dump(copy) + dump(statusCopy), expected) << "after " << bytes << " bytes";
    disconnect();
    return interrupted;
  };

  // One full pass before measuring, so that what is allocated only once is not counted as a leak.
  interrupt(0, true);
  Heap const before = heap();
  // Each cut is tried both ways, in steps of 23 bytes, until the limit exceeds the sync. The
  // recorded figure is therefore up to 23 bytes too high.
  std::size_t bytes = 0;
  while (interrupt(bytes, false) && interrupt(bytes, true)) bytes += 23;

  EXPECT_EQ(heap().liveBlocks, before.liveBlocks);
  RecordProperty("bytesOfTheSync", std::to_string(bytes));
}

TEST_P(LinkMemory, OnceWarmAScalarChangeAllocatesNothingOnEitherEnd) {
  connect(256 * 1024);
  auto const supply = supplyIn(config, 1);
  publish();
  int heard = 0;
  auto const reactor = whenDirectMChanges(mirror()->powerSupply(1), [&] { ++heard; });
  auto const change = [&] {
    supply->directMIs(static_cast<U16>(supply->directM() + 1));
    supply->pollIntervalIs(supply->pollInterval() + 1);
    sync();
  };

  // Two changes warm up both ends. After that the count is of allocations made, not of live
  // blocks, so even memory freed at once would fail the test. The 1002 notices are these two and
  // the thousand that follow.
  change();
  change();
  std::size_t const before = heap().allocations;
  for (int i = 0; i < 1000; ++i) change();

  EXPECT_EQ(heap().allocations - before, 0U);
  EXPECT_EQ(heard, 1002);
}

TEST(LinkMemoryOfAMirror, ASizeFromTheWireCommitsNothing) {
  auto const statuses = hwPmbusPowerStatusDirFactory("status");
  statuses->pmbusStatusIs("psu")->mfrDataIs("model", 0x9a);
  Kiv::Link owner;
  Kiv::Link reader;
  owner.publish(statuses);
  carry(owner, reader);
  Heap const before = heap();

  // The first record claims 0xffffffff bytes for buf, the second names 0x7fffffff but brings 15
  // bytes of text, and the last input breaks off early. Memory may grow only with what has
  // arrived.
  reader.input(Record::member(writersId(3), 262, Bytes().u32(0xffffffff)).encoded());
  reader.input(Record::variable(writersId(3), 261, Bytes().u32(0).u32(0x7fffffff).raw("the first piece")).encoded());
  reader.input(Bytes().u32(0xffffffff).raw("the start of a record"));

  EXPECT_LT(growthSince(before), 1024);
  auto const copy = reader.mirror<HwPmbusPowerStatusDir>("status")->pmbusStatus("psu")->mfrData("model");
  // The claimed size is still reported as it came, though nothing was set aside for it.
  EXPECT_EQ(copy->buf()->size(), 0xffffffff);
}

}  // namespace
}  // namespace Testing
