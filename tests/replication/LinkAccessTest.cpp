// What a peer may do to a published tree.

#include <gmock/gmock.h>
#include <support/LinkPair.h>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;
using ::testing::HasSubstr;

// The owner's entities, as the peer names them.
constexpr auto root = readersId(1);
// The ids follow the order in which the owner hands them out: the configuration, supply 1, then
// the slot configuration that the supply refers to. A change of that order in start() would make
// these constants name other entities.
constexpr auto supply = readersId(2);
constexpr auto slotConfig = readersId(3);

// Puts the opening first, so the result fits only a connection that has read nothing yet.
Bytes streamOf(std::vector<Record> const& records) {
  Bytes stream = streamOpening();
  for (Record const& record : records) stream.add(record.encoded());
  return stream;
}

// `id` is the one that the new supply is to go by: an id of the peer's own in an honest record, or
// a taken one to provoke a refusal.
Record supplyRecord(std::uint32_t slot, std::uint64_t id) {
  return Record::member(root, 258, Bytes().u32(slot).u64(0).u64(0).u64(0).u32(1).u64(0).id(id));
}

// `owner` publishes `config`, and `reader` holds the mirror of it. Tests either feed handmade
// records to `owner`, as a peer that ignores its rights would send them, or change the mirror and
// let sync() carry the result across.
struct LinkAccess : LinkPair, ::testing::Test {
  /// Connects anew, with supply 1 as it was at first.
  void start(Kiv::Access access) {
    connect({.peerName = "agent"});
    config->powerSupplyDelAll();
    supplyIn(config, 1, 1, nullptr, Kiv::create<Hardware::PowerSupplySlot::Config>("slot"))->powerLossValuesIs(1, true);
    publish(access);
  }
};

TEST_F(LinkAccess, OnlyAWritablePeerChangesTheOwnersTree) {
  struct Case {
    char const* name;
    char const* entity;
    std::vector<Record> records;
  };
  char const* const ofSupply = "chassis/powerSupply1";
  // Each case has to alter the dump of a writable tree, or the second half fails. An empty pair of
  // begin and end markers does so by clearing the collection: on 258 supply 1 goes, on 403 the key
  // 1 that start() has set. A negative id removes one key.
  Case const cases[] = {
      {"scalar", ofSupply, {Record::fixed(supply, 387, Bytes().u16(5))}},
      {"inherited scalar", ofSupply, {Record::fixed(supply, 266, Bytes().u8(1))}},
      {"key", ofSupply, {Record::fixed(supply, -403, Bytes().u16(1))}},
      {"new member", "chassis", {supplyRecord(2, writersId(1))}},
      {"removal", "chassis", {Record::variable(root, -258, Bytes().u32(1))}},
      {"envelope", "chassis", {Record::variable(root, -144, Bytes().u16(8).u16(0).i32(-258).u32(1))}},
      {"markers", "chassis", {Record::marker(root, 258, 0), Record::marker(root, 258, 2)}},
      {"markers of a value set", ofSupply, {Record::marker(supply, 403, 0), Record::marker(supply, 403, 2)}},
      {"sync mode",
       "chassis",
       {Record::variable(root, 135, Bytes().u32(2)), Record::variable(root, 135, Bytes().u32(1))}},
  };
  for (Case const& attempt : cases) {
    SCOPED_TRACE(attempt.name);
    start(Kiv::Access::readOnly);
    std::string const before = dump(config);
    EXPECT_EQ(refusal(*owner, streamOf(attempt.records)),
              std::string("write-update from readonly proxy: ") + attempt.entity + " peerName: agent");
    EXPECT_TRUE(owner->closed());
    EXPECT_EQ(dump(config), before);

    start(Kiv::Access::writable);
    owner->input(streamOf(attempt.records));
    // `before` was taken in the read-only round and still serves here, because start() has rebuilt
    // the same tree.
    EXPECT_NE(dump(config), before);
  }
}

TEST_F(LinkAccess, AReadOnlyPeerCannotPinAnEntity) {
  start(Kiv::Access::readOnly);
  // 6 is the id of isNondestructing, so the rule also covers attributes that an entity has from
  // the runtime.
  EXPECT_THAT(refusal(*owner, streamOf({Record::fixed(root, 6, Bytes().u8(1))})), HasSubstr("readonly proxy"));
  EXPECT_FALSE(config->isNondestructing());
}

TEST_F(LinkAccess, WhatAWritableTreeRefersToStaysReadOnly) {
  start(Kiv::Access::writable);
  EXPECT_THAT(refusal(*owner, streamOf({Record::variable(slotConfig, 258, Bytes().f64(9))})),
              HasSubstr("readonly proxy: slot"));

  // A refusal closes the link, so the next attempt needs a new one.
  start(Kiv::Access::writable);
  // A writable peer may add supply 2, but this record gives it the id of the slot configuration,
  // which is already taken by an entity that the peer may not write.
  EXPECT_EQ(refusal(*owner, streamOf({supplyRecord(2, slotConfig)})),
            "malformed stream: member takes the id of a read-only entity");
  EXPECT_EQ(config->powerSupply(2), nullptr);
}

TEST_F(LinkAccess, AWritableMirrorTakesTurnsWithTheOwner) {
  start(Kiv::Access::writable);
  mirror()->powerSupplyDel(1);
  supplyIn(mirror(), 2, 1, descriptorIn(mirror(), "a"))->validRegisterValuesIs("VOUT_MODE")->validValuesIs(1, true);
  // Each side writes only once the other's changes have arrived, so the two never change the tree
  // at the same time.
  sync();
  EXPECT_EQ(dump(config), dump(mirror()));

  config->powerSupply(2)->directMIs(5);
  supplyIn(config, 3, 1, config->veshDesc("a"));
  sync();
  EXPECT_EQ(dump(mirror()), dump(config));
  // The reference in supply 3 must resolve to the descriptor that the mirror itself created, not
  // to a copy of it.
  EXPECT_EQ(mirror()->powerSupply(3)->veshDesc(), mirror()->veshDesc("a"));
  EXPECT_EQ(owner->lastError() + reader->lastError(), "");
}

TEST_F(LinkAccess, AWriteToAReadOnlyMirrorStaysThereAndIsReported) {
  start(Kiv::Access::readOnly);
  mirror()->powerSupply(1)->directMIs(5);
  EXPECT_EQ(reader->lastError(), "local write to a read-only mirror: chassis/powerSupply1.directM");
  supplyIn(mirror(), 2);
  EXPECT_EQ(reader->lastError(), "local write to a read-only mirror: chassis.powerSupply");
  // Both reports are local: nothing was queued for the owner.
  EXPECT_TRUE(reader->output().empty());

  // The link has survived the local writes, and the owner's 6 replaces the 5 in the mirror.
  config->powerSupply(1)->directMIs(6);
  sync();
  EXPECT_EQ(mirror()->powerSupply(1)->directM(), 6);
}

TEST_F(LinkAccess, PublishingAgainChangesTheAccessOfTheWholeTree) {
  start(Kiv::Access::readOnly);
  publish(Kiv::Access::writable);
  mirror()->powerSupply(1)->directMIs(5);
  sync();
  EXPECT_EQ(config->powerSupply(1)->directM(), 5);

  // At once: a peer that reads nothing more must not keep its rights by that.
  owner->publish(config, Kiv::Access::readOnly);
  // A bare record without an opening, as this connection is already running. There is no sync()
  // after the second publish, so the refusal cannot depend on the reader having heard of it.
  EXPECT_THAT(refusal(*owner, Record::fixed(supply, 387, Bytes().u16(6)).encoded()), HasSubstr("readonly proxy"));
  EXPECT_EQ(config->powerSupply(1)->directM(), 5);
}

}  // namespace
}  // namespace Testing
