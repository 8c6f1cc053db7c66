// What an adapter owes its stream, and the passes that send it: transfers, bookmarks and dirty keys.

#include <support/Trees.h>

#include "ConfigAdapters.h"

namespace Testing {
namespace {

using namespace ConfigAdapters;

/// A table with three entries, on a stream that is owed nothing.
struct ValueSetResend : testing::Test {
  ValueSetResend() {
    for (U16 const key : {U16{1}, U16{2}, U16{3}}) table->validValuesIs(key, true);
    keys = keysOf(table->validValues());
    adapter = stream.attach(table);
  }

  FlowOut& oweTransfer() { return stream.demuxer->createFlowOut(*adapter, 259); }
  Record sent(std::size_t n, bool value = true) const { return entry(259, keys[n], value); }
  Record removed(std::size_t n) const { return Record::fixed(first, -259, Bytes().u16(keys[n])); }

  Ptr<ValidRegisterValues> const table = create<ValidRegisterValues>("VOUT");
  std::vector<U16> keys;
  Stream stream;
  Ptr<ValidRegisterValues::KivNboAttrLogSa> adapter;
};

TEST_F(ValueSetResend, WithoutFlowOutEveryEntryGoesWithoutMarkers) {
  EXPECT_TRUE(adapter->kivHandleValidValuesSerializeColl());
  EXPECT_EQ(stream.written(), (Records{sent(0), sent(1), sent(2)}));
}

TEST_F(ValueSetResend, TransferResumesAtItsBookmarkAndEndsWithItsLastEntry) {
  FlowOut const& owed = oweTransfer();
  EXPECT_EQ(stream.pass(adapter, 259, 3), 259);
  EXPECT_EQ(stream.written(), (Records{beginOf(259), sent(0), sent(1)}));

  EXPECT_EQ(stream.pass(adapter, 259, 1), 0);
  EXPECT_EQ(stream.written(), (Records{sent(2), endOf(259)}));
  EXPECT_FALSE(owed.hasDirtyAttributes());
}

TEST_F(ValueSetResend, ChangesOnEitherSideOfTheBookmarkAreSentOnce) {
  oweTransfer();
  stream.pass(adapter, 259, 2);
  stream.written();
  stream.out->noRoom = true;
  table->validValuesIs(keys[0], false);
  table->validValuesDel(keys[1]);  // the bookmark itself
  table->validValuesIs(keys[2], false);

  EXPECT_EQ(stream.pass(adapter, 259, 1), 259);
  EXPECT_EQ(stream.written(), (Records{sent(2, false), endOf(259)}));
  EXPECT_EQ(stream.pass(adapter, 259, 1), 259);
  EXPECT_EQ(stream.written(), Records{sent(0, false)});
  EXPECT_EQ(stream.pass(adapter, 259, 1), 0);
  EXPECT_EQ(stream.written(), Records{removed(1)});
}

TEST_F(ValueSetResend, WaivedTransferIsOnlyItsEndMarkerAndTheDirtyKeys) {
  oweTransfer().kivDataBitsIs(0x4);
  stream.out->noRoom = true;
  table->validValuesDel(keys[1]);
  EXPECT_EQ(stream.drain(), (Records{endOf(259), removed(1)}));
}

TEST_F(ValueSetResend, FreeingTheBookmarkStartsTheTransferAgain) {
  FlowOut& owed = oweTransfer();
  stream.pass(adapter, 259, 2);
  stream.written();

  owed.attrIdIs(6);
  adapter->freeResyncState(&owed);
  EXPECT_EQ(owed.interruptedAttribute(), 259);
  owed.attrIdIs(259);
  adapter->freeResyncState(&owed);
  EXPECT_EQ(stream.drain(), (Records{beginOf(259), sent(0), sent(1), sent(2), endOf(259)}));
}

TEST_F(ValueSetResend, AnnouncingTheEntityAgainAbortsTheOpenTransfer) {
  oweTransfer();
  stream.pass(adapter, 259, 2);
  stream.written();

  adapter->doThis();
  EXPECT_EQ(stream.drain(), (Records{abortOf(259), Record::fixed(first, 6, Bytes().u8(0)), beginOf(259), sent(0),
                                     sent(1), sent(2), endOf(259)}));
}

struct Resend : testing::Test {
  Ptr<PmbusDevice> const supply = newSupply();
  Ptr<Config> const config = configFactory("chassis");
  Stream stream;
};

TEST_F(Resend, FlowOutOwesEveryAttributeFromItsStartId) {
  constexpr Kiv::U64 all = (Kiv::U64{1} << 38) - 1;
  constexpr Kiv::U64 collections = 1 << 14 | 1 << 16;  // set when they have synced
  struct {
    int start;
    Kiv::U64 supplyWord;
    Kiv::U64 configWord;
  } const cases[] = {
      {0, all ^ collections, 0x1},
      {6, all ^ collections, 0x1},
      {7, all ^ collections, 0x0},
      {259, all ^ collections, 0x2},
      {261, all ^ collections, 0xe},
      {402, (all >> 15 << 15) ^ collections, 0xe},
      {403, (all >> 16 << 16) ^ collections, 0xe},
      {424, Kiv::U64{1} << 37 | collections, 0xe},
      {0x7fffffff, collections, 0xe},
      {-1, collections, 0xe},
  };
  for (auto const& [start, supplyWord, configWord] : cases) {
    SCOPED_TRACE(start);
    Stream end;
    auto const ofSupply = end.attach(supply);
    auto const ofConfig = end.attach(config);
    EXPECT_EQ(end.demuxer->createFlowOut(*ofSupply, start).hasDirtyAttributes(), supplyWord != collections);
    EXPECT_EQ(end.demuxer->createFlowOut(*ofConfig, start).hasDirtyAttributes(), configWord != 0xe);
    EXPECT_EQ(ofSupply->flowOut()->kivDirtyBitSet1().word(), supplyWord);
    EXPECT_EQ(ofConfig->flowOut()->kivDirtyBitSet0().word(), configWord);
  }
}

TEST_F(Resend, NamedBitsAndKeysAreWhatAPassSends) {
  auto const adapter = stream.attach(supply);
  stream.demuxer->createFlowOut(*adapter, 0x7fffffff);
  auto const owed = adapter->flowOut();

  owed->kivIsPowerLossValuesDirtyIs(7, true);
  owed->kivIsPowerLossValuesDirtyIs(7, true);
  EXPECT_TRUE(owed->hasDirtyAttributes());
  EXPECT_TRUE(owed->kivIsPowerLossValuesDirtyDel(7));
  EXPECT_FALSE(owed->kivIsPowerLossValuesDirtyDel(7));
  owed->newKivIsValidRegisterValuesDirty("VOUT", true);
  EXPECT_TRUE(owed->kivIsValidRegisterValuesDirtyDel(owed->kivIsValidRegisterValuesDirty().begin()));
  EXPECT_FALSE(owed->kivIsValidRegisterValuesDirtyDel(owed->kivIsValidRegisterValuesDirty().begin()));
  EXPECT_FALSE(owed->hasDirtyAttributes());

  owed->kivDirtyBitSet0().kivIsReadyDirtyIs(true);
  EXPECT_TRUE(owed->hasDirtyAttributes());
  owed->kivIsValidRegisterValuesDirtyIs("VOUT", true);
  auto bits = owed->kivDirtyBitSet1();
  bits.kivPowerLossValuesHasSyncedIs(false);
  bits.kivIsPollIntervalDirtyIs(true);
  bits.kivIsNegativeVinAllowedDirtyIs(true);
  bits.kivIsDirectMDirtyIs(true);
  bits.kivIsDirectMDirtyIs(false);
  EXPECT_EQ(bits.word(), Kiv::U64{1} << 37 | 1 << 17 | 1 << 14);
  EXPECT_EQ(attributesOf(stream.drain()), (Ids{266, -401, 139, 139, 404, 424}));
}

TEST_F(Resend, PassStartsWhereItIsToldAndSaysWhereToResume) {
  struct {
    int from;
    std::size_t records;
    Ids written;
    int resumeAt;
  } const cases[] = {
      {0, 0, {}, 6},
      {0, 1, {6}, 263},
      {266, 1, {266}, 387},
      {386, 0, {}, 387},
      {400, 2, {400, 139, 139}, 402},
      {413, 0, {413}, 414},
      {423, 2, {423, 424}, 0},
      {500, 9, {}, 0},
  };
  for (auto const& [from, records, written, resumeAt] : cases) {
    SCOPED_TRACE(from);
    Stream end;
    auto const adapter = end.attach(supply);
    adapter->doThis();
    EXPECT_EQ(end.pass(adapter, from, records), resumeAt);
    EXPECT_EQ(attributesOf(end.written()), written);
  }
}

TEST_F(Resend, PassThatEndsWithACollectionIsDoneOnlyIfNothingElseIsOwed) {
  auto const adapter = stream.attach(supply);
  stream.out->noRoom = true;
  supply->powerLossValuesIs(1, true);
  EXPECT_EQ(stream.pass(adapter, 0, 1), 0);

  supply->powerLossValuesIs(2, true);
  supply->fanOperationIs(true);
  EXPECT_EQ(stream.pass(adapter, 0, 1), 404);
}

TEST_F(Resend, PendingAbortsGoFirstAndOnceWhereverThePassStarts) {
  auto const adapter = stream.attach(config);
  FlowOut& owed = stream.demuxer->createFlowOut(*adapter, 260);
  owed.pendingAbortIs(258);
  owed.pendingAbortIs(259);
  EXPECT_EQ(stream.pass(adapter, 100), 0);
  EXPECT_EQ(stream.written(), (Records{abortOf(258), abortOf(259)}));

  owed.pendingAbortIs(260);
  EXPECT_EQ(stream.drain(), (Records{abortOf(260), beginOf(260), endOf(260)}));
}

TEST_F(Resend, ExceptionLeavesThePassWithTheAttributeStillOwed) {
  auto const adapter = stream.attach(supply);
  Flags const before = adapter->flags();
  stream.out->noRoom = true;
  supply->directMIs(1);

  stream.out->fail<Kiv::RangeException>(387);
  EXPECT_THROW(stream.pass(adapter, 0), Kiv::RangeException);
  EXPECT_EQ(adapter->flags(), before);
  EXPECT_EQ(attributesOf(stream.drain()), Ids{387});
}

TEST_F(Resend, BlockedMemberIsTheBookmark) {
  for (U32 const slot : {1U, 2U, 3U}) supplyIn(config, slot);
  auto const slots = keysOf(config->powerSupply());
  auto const adapter = stream.attach(config);
  stream.demuxer->createFlowOut(*adapter, 258);
  stream.out->beforeRecord = [n = 0](auto const& header) mutable {
    if (header.attributeId == 258 && ++n == 2) throw Kiv::EntityIdUnavailableException("injected");
  };

  EXPECT_EQ(stream.pass(adapter, 258), 258);
  EXPECT_EQ(stream.written(), (Records{beginOf(258), supplyRecord(slots[0], 2)}));
  EXPECT_EQ(stream.pass(adapter, 258), 0);
  EXPECT_EQ(stream.written(), (Records{supplyRecord(slots[1], 3), supplyRecord(slots[2], 4), endOf(258), beginOf(259),
                                       endOf(259), beginOf(260), endOf(260)}));
}

TEST_F(Resend, KeyThatAPassCouldNotWriteStaysOwed) {
  Stream end(false);
  auto const adapter = end.attach(supply);
  end.out->noRoom = true;
  supply->validRegisterValuesIs("VOUT");
  supply->powerLossValuesIs(7, true);

  // Without flow control, even a pass holds records back when there is no room.
  EXPECT_EQ(end.pass(adapter, 401), 401);
  EXPECT_EQ(end.pass(adapter, 403), 403);
  EXPECT_EQ(attributesOf(ownOf(end.drain())), (Ids{401, 403}));

  // An end marker ahead of the entry would make the peer delete it.
  end.demuxer->createFlowOut(*adapter, 403);
  end.out->noRoom = true;
  EXPECT_EQ(end.pass(adapter, 403), 403);
  EXPECT_EQ(end.written(), Records{beginOf(403)});
  end.out->noRoom = false;
  end.pass(adapter, 403, 1);
  EXPECT_EQ(end.written(), (Records{entry(403, 7, true), endOf(403)}));
}

TEST_F(Resend, HoldBackOfAnotherCollectionLeavesTheBookmarkWithItsOwner) {
  for (U16 const key : {U16{1}, U16{2}}) supply->powerLossValuesIs(key, true);
  auto const keys = keysOf(supply->powerLossValues());
  auto const adapter = stream.attach(supply);
  stream.demuxer->createFlowOut(*adapter, 403);
  stream.pass(adapter, 403, 2);
  stream.written();

  stream.out->noRoom = true;
  supply->validRegisterValuesIs("VOUT");
  ASSERT_EQ(adapter->flowOut()->attrId(), 401);
  adapter->freeResyncState(adapter->flowOut());

  stream.pass(adapter, 401, 2);
  EXPECT_EQ(stream.written(), (Records{Record::member(first, 401, Bytes().text("VOUT").id(writersId(2))),
                                       entry(403, keys[1], true), endOf(403)}));
}

TEST_F(Resend, InstantiateSerializeWritesMembersAndNoValues) {
  supply->fanIs(Hardware::PowerSupply::FanId(1), nullptr, nullptr);
  supply->validRegisterValuesIs("VOUT");
  supply->powerLossValuesIs(1, true);
  stream.bind(supply)->kivInstantiateSerialize();
  EXPECT_EQ(attributesOf(stream.written()), (Ids{264, 401}));
}

TEST_F(Resend, InstantiateSerializeHandsNoBookmarkToTheNextCollection) {
  for (U32 const slot : {1U, 2U}) supplyIn(config, slot);
  for (auto const* name : {"a", "b"}) config->powerFuseRelayIs(name, "key", nullptr);
  auto const adapter = stream.attach(config);
  adapter->doThis();

  stream.out->recordsLeft = 0;
  adapter->kivInstantiateSerialize();
  stream.out->recordsLeft = FaultyOut::unlimited;
  Records records = stream.written();
  ASSERT_EQ(attributesOf(records), (Ids{139, 258, 139, 139, 259, 139, 139}));
  EXPECT_EQ(records[2], abortOf(258));
  EXPECT_EQ(records[3], beginOf(259));

  // The transfers that were cut short are still owed.
  auto const mirror = configFactory("chassis");
  supplyIn(mirror, 9);
  Stream far;
  far.bind(mirror);
  for (Records const& part : {records, stream.drain()}) {
    for (Record const& record : part) far.input(record);
  }
  EXPECT_EQ(dump(mirror), dump(config));
}

}  // namespace
}  // namespace Testing
