// The records of `buf` and `receiver`, with the test as the peer.

#include <replication/status/InventoryPowerFuseRelayAdapter.h>
#include <replication/status/MfrDataAdapter.h>
#include <support/Heap.h>
#include <support/Stream.h>

#include "StatusFixture.h"

namespace Testing {
namespace {

using Hardware::SmbusDeviceId;
using Kiv::create;
using testing::ElementsAre;
using testing::IsEmpty;

Record bufRecord(std::uint32_t size) { return Record::member(writersId(1), 262, Bytes().u32(size)); }
Record receiverRecord(char const* name, unsigned deviceId, unsigned n) {
  return Record::member(writersId(1), 259, Bytes().text(name).u8(deviceId).id(writersId(n)));
}
Record const noBuf = Record::fixed(writersId(1), -262, {});
Record const noReceiver = Record::fixed(writersId(1), -259, {});

struct SingleMember : testing::Test {
  Kiv::Ptr<Hardware::PowerSupply::MfrData> item = create<Hardware::PowerSupply::MfrData>("log", Kiv::U8{0xdc});
  Kiv::Ptr<InventoryRelay> relay = create<InventoryRelay>("relay");
  Stream stream;
};

TEST_F(SingleMember, ReceivedBufSizeTakesNoMemory) {
  stream.bind(item);
  std::size_t const before = heap().liveBytes;
  for (std::uint32_t const size : {0xfffffff0, 0xffffffff}) {  // creates, then resizes
    stream.input(bufRecord(size));
    EXPECT_EQ(item->buf()->size(), size);
    EXPECT_LT(heap().liveBytes, before + 4096);
  }
}

TEST_F(SingleMember, OnlyTheCreationAndRemovalOfABufAreHeard) {
  stream.bind(item);
  auto const log = create<ChangeLog>(item);
  std::pair<Record, std::size_t> const steps[] = {
      {noBuf, 0}, {bufRecord(16), 1}, {bufRecord(16), 0}, {bufRecord(32), 0}, {noBuf, 1}};
  for (auto const& [record, heard] : steps) {
    stream.input(record);
    EXPECT_EQ(log->take().size(), heard) << record;
  }
  EXPECT_THAT(stream.drain(), IsEmpty());
}

TEST_F(SingleMember, WriteByAReactorOfAResizedBufIsNotTakenForTheEcho) {
  auto const buf = item->bufIs(16);
  stream.bind(item);
  auto const log = create<ChangeLog>(buf, [&] { item->lenIs(32); });
  stream.input(bufRecord(32));
  EXPECT_THAT(stream.drain(), ElementsAre(Record::fixed(readersId(1), 259, Bytes().u8(32))));
}

TEST_F(SingleMember, ReceiverIsKeptOnlyWhileItIsTheSameEntityOfThePeers) {
  relay->receiverIs("fuse", SmbusDeviceId(0x48));
  stream.bind(relay);
  auto const log = create<ChangeLog>(relay);
  struct {
    char const* what;
    char const* name;
    unsigned deviceId;
    unsigned id;
    std::size_t heard;
  } const steps[] = {
      {"equal to one that is not on the stream", "fuse", 0x48, 2, 0},
      {"repeated", "fuse", 0x48, 2, 0},
      {"equal, but deleted and made anew by the peer", "fuse", 0x48, 3, 2},
      {"another device id", "fuse", 0x49, 4, 1},
      {"another name", "other", 0x49, 5, 1},
  };
  for (auto const& [what, name, deviceId, id, heard] : steps) {
    SCOPED_TRACE(what);
    auto const former = relay->receiver();
    stream.input(receiverRecord(name, deviceId, id));

    EXPECT_EQ(log->take().size(), heard);
    EXPECT_EQ(relay->receiver() == former, heard == 0);
    EXPECT_EQ(former->parent() != nullptr, heard == 0);
    EXPECT_EQ(relay->receiver()->name(), name);
    EXPECT_EQ(relay->receiver()->deviceId().value(), deviceId);
    EXPECT_EQ(stream.adapterOf(relay->receiver())->entityId(), Kiv::EntityId(readersId(id)));
    EXPECT_THAT(stream.drain(), IsEmpty());
  }
}

TEST_F(SingleMember, StaleReceiverIsSilentUntilItsRecordComesAndIsNotSwept) {
  stream.bind(relay);
  stream.input(receiverRecord("fuse", 0x48, 2));
  auto const receiver = relay->receiver();

  stream.input(Record::marker(writersId(1), 259, 0));
  stream.input(Record::marker(writersId(1), 259, 2));
  EXPECT_EQ(relay->receiver(), receiver);
  receiver->isNondestructingIs(true);
  EXPECT_THAT(stream.drain(), IsEmpty());

  stream.input(receiverRecord("fuse", 0x48, 2));
  receiver->isNondestructingIs(false);
  EXPECT_THAT(stream.drain(), ElementsAre(Record::fixed(readersId(2), 6, Bytes().u8(0))));
}

TEST_F(SingleMember, AnswerAndInstantiationWriteTheOwnMemberOrItsAbsence) {
  auto const expectAnswers = [](Stream& on, auto const& adapter, Records const& questions, Record const& own) {
    for (Record const& question : questions) {
      on.answer(adapter, question.attribute, question.payload);
      EXPECT_THAT(on.written(), ElementsAre(own));
    }
    adapter->kivInstantiateSerialize();
    EXPECT_THAT(on.written(), ElementsAre(own));
  };

  auto const itemAdapter = stream.attach(item);
  expectAnswers(stream, itemAdapter, {bufRecord(99), noBuf}, noBuf);
  item->bufIs(16);
  stream.drain();
  expectAnswers(stream, itemAdapter, {bufRecord(99), noBuf}, bufRecord(16));

  Stream other;
  auto const relayAdapter = other.attach(relay);
  expectAnswers(other, relayAdapter, {receiverRecord("theirs", 1, 9), noReceiver}, noReceiver);
  relay->receiverIs("fuse", SmbusDeviceId(0x48));
  other.drain();
  expectAnswers(other, relayAdapter, {receiverRecord("theirs", 1, 9), noReceiver}, receiverRecord("fuse", 0x48, 2));
}

TEST_F(SingleMember, ReceiverRecordThatFailsIsRetriedOrLeftOwed) {
  auto const adapter = stream.attach(relay);
  stream.out->fail<Kiv::AttrLogRecordException>(259, 2);
  auto const first = relay->receiverIs("fuse", SmbusDeviceId(0x48));
  EXPECT_THAT(stream.written(), ElementsAre(receiverRecord("fuse", 0x48, 2)));
  stream.drain();

  stream.out->fail<Kiv::EntityIdUnavailableException>(259, 2);
  relay->receiverIs("fuse", SmbusDeviceId(0x49));
  EXPECT_EQ(stream.pass(adapter, 0), 259);
  EXPECT_THAT(stream.written(), IsEmpty());
  EXPECT_THAT(stream.drain(),
              ElementsAre(receiverRecord("fuse", 0x49, 3), Record::fixed(writersId(3), 6, Bytes().u8(0))));
}

TEST_F(SingleMember, ReceiverLeavesTheStreamWithItsRelay) {
  auto const receiver = relay->receiverIs("fuse", SmbusDeviceId(0x48));
  auto const adapter = stream.attach(relay);
  ASSERT_EQ(stream.demuxer->reactors(), 2U);
  adapter->doRemountSelf(nullptr);
  EXPECT_EQ(stream.demuxer->reactors(), 0U);
  EXPECT_FALSE(stream.adapterOf(receiver));
}

}  // namespace
}  // namespace Testing
