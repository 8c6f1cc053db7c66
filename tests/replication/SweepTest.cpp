// The receiving side of a whole-collection transfer, begun and ended by markers or by sync modes.

#include <Kiv/Dir.h>

#include "ConfigAdapters.h"

namespace Testing {
namespace {

using namespace ConfigAdapters;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using SyncMode = Kiv::StreamAdapter::SyncMode;

// The id names the table's own entity on the stream, so a later record with the same n means the
// same table.
Record tableRecord(char const* name, std::uint64_t n) {
  return Record::member(first, 401, Bytes().text(name).id(writersId(n)));
}
Record syncMode(U32 mode) { return Record::fixed(first, 135, Bytes().u32(mode)); }

/// A mirror with the values 1 and 2, the tables "kept" and "gone", and the table "local", which has no adapter.
struct Sweep : testing::Test {
  // "local" is made before the stream is bound and no record names it, which is how it comes to
  // have no adapter. Tests that count members start from two values and three tables.
  Sweep() {
    supply->validRegisterValuesIs("local");
    adapter = stream.bind(supply);
    input({entry(403, 1, true), entry(403, 2, true), tableRecord("kept", 2), tableRecord("gone", 3)});
  }

  void input(Records const& records) {
    for (Record const& record : records) stream.input(record);
  }
  auto values() const { return keysOf(supply->powerLossValues()); }
  auto tables() const { return keysOf(supply->validRegisterValues()); }

  Ptr<PmbusDevice> const supply = newSupply();
  Stream stream;
  Ptr<PmbusDevice::KivNboAttrLogSa> adapter;
};

TEST_F(Sweep, EndMarkerRemovesWhatWasNotNamedAndTellsOnlyOtherStreams) {
  auto const kept = supply->validRegisterValues("kept");
  Stream onward;
  onward.attach(supply);

  // Entry 2 arrives unchanged, entry 3 is new and entry 1 is not named, so the end marker removes
  // 1. The other stream therefore gets 403 for the new entry, -403 for the removed one, and -401
  // twice, for "gone" and "local".
  input({beginOf(403), entry(403, 2, true), entry(403, 3, false), endOf(403)});
  input({beginOf(401), tableRecord("kept", 2), endOf(401)});
  EXPECT_THAT(values(), UnorderedElementsAre(2, 3));
  EXPECT_THAT(tables(), ElementsAre("kept"));
  EXPECT_EQ(attributesOf(onward.written()), (Ids{403, -403, -401, -401}));
  EXPECT_EQ(stream.drain(), Records());

  // Being named in the transfer cleared the mark on "kept", so its changes are written to the peer
  // again.
  kept->validValuesIs(1, true);
  EXPECT_EQ(attributesOf(stream.written()), Ids{259}) << "it is no longer stale";
}

TEST_F(Sweep, MarksComeFromABeginMarkerAndOutlastAnAbort) {
  // Without a begin marker nothing is marked, so both values and both tables with adapters stay.
  // "local" goes all the same, because a table without an adapter needs no mark to be removed.
  input({endOf(403), endOf(401)});
  EXPECT_EQ(values().size(), 2U);
  EXPECT_THAT(tables(), UnorderedElementsAre("kept", "gone"));

  input({beginOf(403), abortOf(403), beginOf(401), abortOf(401)});
  EXPECT_EQ(values().size() + tables().size(), 4U);

  // No new begin marker is sent: the marks set before the aborts still hold, and so value 1 and
  // "gone" are removed.
  input({entry(403, 2, true), tableRecord("kept", 2), endOf(403), endOf(401)});
  EXPECT_THAT(values(), ElementsAre(2));
  EXPECT_THAT(tables(), ElementsAre("kept"));
}

TEST_F(Sweep, EndsThoughAReactorPutsMembersBack) {
  struct Restorer : PmbusDevice::Notifiee {
    void onValidRegisterValues(Kiv::String8 key) override {
      // The limit of 100 ends the test even if the sweep kept removing what is put back.
      if (++calls < 100) notifier()->validRegisterValuesIs(key);
    }
    int calls = 0;
  };
  auto const restorer = watch<Restorer>(supply);
  input({beginOf(401), endOf(401)});
  // Three tables are removed and three put back, and each of these calls the reactor once. A sweep
  // that came back to restored tables would give more.
  EXPECT_EQ(restorer->calls, 6);
}

TEST_F(Sweep, ReadOnlyPeersMarkersAreRefused) {
  adapter->flags().set(Flag::readOnlyPeer);
  EXPECT_THAT([&] { stream.input(endOf(401)); }, throws<Kiv::InternalException>("write-update from readonly proxy"));
  // "local" is among the three. An accepted end marker would have removed it even without a begin
  // marker, so the refusal comes before any removal.
  EXPECT_EQ(tables().size(), 3U);
}

TEST_F(Sweep, SyncModesFrameATransferOfEveryCollection) {
  input({Record::member(first, 264, Bytes().u8(1).u64(0).u64(0).id(writersId(4))), syncMode(2)});
  EXPECT_EQ(adapter->syncMode(), SyncMode::syncing);
  // The mode alone frames this transfer; no incoming flow of a single attribute is open.
  EXPECT_FALSE(stream.demuxer->flowIn(adapter->entityId()));

  input({entry(403, 2, true), tableRecord("kept", 2), syncMode(1)});
  EXPECT_THAT(values(), ElementsAre(2));
  EXPECT_THAT(tables(), ElementsAre("kept"));
  // The fan was not named between the two modes, so it goes like an unnamed table.
  EXPECT_TRUE(supply->fan().empty());

  supply->directMIs(1);
  EXPECT_EQ(attributesOf(stream.drain()), Ids{387});
}

TEST_F(Sweep, SyncModeThatIsNotBeingAppliedRemovesNothing) {
  adapter->syncModeIs(SyncMode::syncing);
  // The same mode 1 ends a transfer when it comes through input(). Here it sets the mode, but the
  // two values and three tables stay.
  stream.answer(adapter, 135, Bytes().u32(1));
  EXPECT_EQ(adapter->syncMode(), SyncMode::synced);
  EXPECT_EQ(values().size() + tables().size(), 5U);
}

TEST_F(Sweep, SyncModeReachesTwinsAndTheDirectoryEntry) {
  auto const dir = create<Kiv::Dir>("dir");
  dir->entryIs(supply);
  Stream same;
  Stream other;
  // The twin is bound with 1 and follows the mode that reaches `stream`; the stranger, bound with
  // 2, keeps its own.
  auto const twin = same.bind(supply, 1);
  auto const stranger = other.bind(supply, 2);

  stream.input(syncMode(2));
  EXPECT_EQ(twin->syncMode(), SyncMode::syncing);
  EXPECT_FALSE(twin->flags().has(Flag::suspended));
  EXPECT_EQ(stranger->syncMode(), SyncMode::unsynced);
  EXPECT_EQ(dir->entry(supply->name())->mode(), Kiv::Dir::Entry::Mode::local);

  stream.input(syncMode(1));
  EXPECT_EQ(dir->entry(supply->name())->mode(), Kiv::Dir::Entry::Mode::synced);
  // Nothing was named between the modes, so the five are the values 1 and 2 and the tables "kept",
  // "gone" and "local".
  EXPECT_EQ(same.written().size(), 5U) << "a twin passes the removals on";
}

TEST_F(Sweep, AdapterBornWhileApplyingEndsATransferAtOnce) {
  Stream other;
  supply->kivNboAttrLogSaIs(Flag::weak, 1, other.out, nullptr);
  EXPECT_EQ(tables().size(), 3U);
  // The applying flag makes the difference to the call above. As with an end marker that had no
  // begin, unmarked values stay, while the tables, which have no adapter on this stream, go.
  supply->kivNboAttrLogSaIs(Flag::weak | Flag::applying, 1, other.out, nullptr);
  EXPECT_TRUE(tables().empty());
  EXPECT_EQ(values().size(), 2U);
  EXPECT_EQ(other.drain(), Records());
}

}  // namespace
}  // namespace Testing
