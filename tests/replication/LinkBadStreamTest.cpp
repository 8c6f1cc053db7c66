// Streams that a link refuses, and oddities that it passes over.

#include <gmock/gmock.h>
#include <support/LinkPair.h>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;

// Feeds handmade bytes to a link and checks what it refuses and what it passes over. Small
// builders make the records, and the fixture's start() connects anew and publishes a configuration
// and a relay, so the fixed ids name the same entities in each case. In the main test a good
// record follows the bad bytes: the link must report the cause, close, and leave the mirrors
// untouched. The other tests cover a foreign opening, a link that is already closed, and additions
// from a newer peer that are skipped without an error.
constexpr std::uint64_t runtime = 1;
constexpr auto root = writersId(1);
constexpr auto relay = writersId(2);
// The supply comes third because start() publishes both trees before it calls sync(), and the
// supply's id is handed out after those of the two roots.
constexpr auto supply = writersId(3);
// Far enough along to belong to no entity that start() publishes, for records that introduce a new
// one.
constexpr auto unused = writersId(9);

// Sets directM, which is 0 at first, to 5. If it were applied after a bad record, the dump would
// show it.
Record const goodRecord = Record::fixed(supply, 387, Bytes().u16(5));

/// `goodRecord` with another byte at `offset`.
Bytes damaged(std::size_t offset, std::uint8_t value) {
  // `offset` must lie within the record. The length stays the same, so just one byte is wrong.
  Bytes const good = goodRecord.encoded();
  return Bytes(good.span().first(offset)).u8(value).add(Bytes(good.span().subspan(offset + 1)));
}

// Records to the runtime are not about one entity's attributes: 136 creates an entity and 138
// releases an id.
Bytes toRuntime(int id, Bytes const& payload) { return Record::variable(runtime, id, payload).encoded(); }

Bytes createEntity(Bytes const& types, Bytes const& parameters, std::uint64_t id) {
  Bytes payload;
  // A section is a tag byte, a length and its content: 1 holds the type names, 3 the parameters
  // and 4 the id, whose 8 bytes are written out as the length.
  payload.u8(1).u32(types.size()).add(types).u8(3).u32(parameters.size()).add(parameters);
  return toRuntime(136, payload.u8(4).u32(8).id(id));
}

/// Would replace supply 1, whose generation is 1.
Bytes supplyRecord(std::uint64_t descriptor, Bytes const& id) {
  // `id` is passed as bytes and not as a number so that a case can cut it short, as the one with
  // only a u32 does.
  return Record::member(root, 258, Bytes().u32(1).u64(0x50).u64(0).u64(descriptor).u32(2).u64(0).add(id)).encoded();
}

// A long text travels in pieces that state their offset and the length of the whole. piece(0, 3,
// "a") starts a text of three characters, so the next piece must have offset 1 and length 3:
// piece(2, 3, "c") leaves a gap, and piece(1, 2, "b") contradicts the length.
Bytes piece(std::uint32_t offset, std::uint32_t length, std::string_view text) {
  return Record::variable(relay, 258, Bytes().u32(offset).u32(length).raw(text)).encoded();
}

struct LinkBadStream : LinkPair, ::testing::Test {
  LinkBadStream() {
    supplyIn(config, 1);
    inventory->shutdownKeyIs("key");
  }
  void start() {
    connect();
    owner->publish(config);
    owner->publish(inventory);
    sync();
  }
  // Dumps both mirrors, so a change that slips into either of them is noticed.
  std::string mirrored() const {
    return dump(mirror()) + dump(reader->mirror<Inventory::Pmbus::PowerFuseRelay>("relay"));
  }

  // Member initializers run before the constructor's body, so the relay exists when its key is set
  // there, although it is declared last.
  Kiv::Ptr<Inventory::Pmbus::PowerFuseRelay> const inventory = Kiv::create<Inventory::Pmbus::PowerFuseRelay>("relay");
};

TEST_F(LinkBadStream, SaysWhatIsWrongClosesTheLinkAndChangesNothing) {
  Bytes const slotType = Bytes().text("Hardware::PowerSupplySlot::Config");
  // The expected text also fixes which check speaks first when a record is wrong in several ways.
  // A length of 0xffffffff must be compared with the bytes that are left and not believed.
  // readersId(1) fails as an entity because the reader has published nothing and so has handed out
  // no id.
  std::pair<Bytes, char const*> const cases[] = {
      {Bytes().u32(23), "record is shorter than its frame"},
      {damaged(16, 2), "bool is neither 0 nor 1"},
      {damaged(20, 3), "payload size differs from the header's"},
      {damaged(24, 150), "unknown record kind"},
      {damaged(25, 1), "header does not end with a zero byte"},
      {damaged(26, 2), "payload does not stand between its tokens"},
      {damaged(29, 2), "payload does not stand between its tokens"},

      {Record::fixed(0, 387, Bytes().u16(5)).encoded(), "entity id was never handed out"},
      {Record::fixed(readersId(1), 387, Bytes().u16(5)).encoded(), "entity id was never handed out"},
      {Record::fixed(supply, 387, Bytes().u8(5)).encoded(), "record is too short"},
      {Record::fixed(supply, 399, Bytes().u8(2)).encoded(), "bool is neither 0 nor 1"},
      {Record::variable(supply, 405, Bytes().u64(root)).encoded(), "Entity is the wrong type"},
      {Record::variable(root, -259, Bytes().u32(0xffffffff)).encoded(), "record is too short"},
      {Record::member(supply, 264, Bytes().u8(5).u64(0).u64(0).id(unused)).encoded(), "FanId::value"},
      {Record::marker(root, 258, 3).encoded(), "unknown transaction marker"},
      {Record::variable(root, 135, Bytes().u32(3)).encoded(), "SyncMode"},
      {Record::member(root, 144, Bytes().u16(99).u16(0).i32(258)).encoded(), "envelope is longer than its record"},

      {supplyRecord(supply, Bytes().id(unused)), "Entity is the wrong type"},
      {supplyRecord(0, Bytes().u32(unused)), "record is too short"},
      {supplyRecord(0, Bytes().id(0)), "entity id was never handed out"},
      {supplyRecord(0, Bytes().id(runtime)), "entity id was never handed out"},
      {supplyRecord(0, Bytes().id(readersId(1))), "entity id was never handed out"},
      {supplyRecord(0, Bytes().id(root)), "member takes the id of its ancestor"},

      {piece(1, 2, "b"), "piece neither starts a text nor continues it"},
      {piece(0, 1, "ab"), "piece neither starts a text nor continues it"},
      {piece(0, 3, "a").add(piece(2, 3, "c")), "piece neither starts a text nor continues it"},
      {piece(0, 3, "a").add(piece(1, 2, "b")), "piece neither starts a text nor continues it"},

      {toRuntime(140, {}), "unknown record for the runtime"},
      {toRuntime(136, Bytes().u8(3).u32(0)), "create-entity record lacks a section"},
      {toRuntime(136, Bytes().u8(1).u32(0xffffffff)), "record is too short"},
      {createEntity(Bytes().text("No::Such"), Bytes().text("x"), unused), "unknown type"},
      {createEntity(Bytes().text("Hardware::PowerSupply::Pmbus::PmbusEncoding"), {}, unused), "PmbusEncoding"},
      {createEntity(slotType, {}, unused), "record is too short"},
      // The reference is refused before the parameters after it are read, and there are none.
      {createEntity(Bytes().text("Hardware::PowerSupply::Pmbus::PmbusDevice"), Bytes().u32(4).u64(0).u64(0).u64(root),
                    unused),
       "Entity is the wrong type"},
      {createEntity(slotType, Bytes().text("x"), readersId(1)), "new entity's id is not the peer's"},
      {toRuntime(137, Bytes().id(runtime).u8(1)), "entity id was never handed out"},
      {toRuntime(138, Bytes().id(readersId(1))), "released id is not the peer's"},
  };
  for (auto const& [bytes, text] : cases) {
    SCOPED_TRACE(::testing::Message() << text << ": " << bytes);
    // The case before has closed its link, so each one starts with a new link and fresh mirrors.
    start();
    std::string const before = mirrored();

    // Both records arrive in one input, so the good one is already at hand when the error is found
    // and still must not be applied.
    std::string const error = refusal(*reader, Bytes(bytes).add(goodRecord.encoded()));

    EXPECT_THAT(error, ::testing::HasSubstr(text));
    EXPECT_TRUE(reader->closed());
    EXPECT_EQ(reader->lastError().view(), error);
    EXPECT_EQ(mirrored(), before);
  }
}

TEST_F(LinkBadStream, AForeignOpeningIsRefused) {
  EXPECT_EQ(refusal(*reader, Bytes().raw("GET / HTTP/1.1")), "malformed stream: not an attribute-log stream");
  // The first four bytes are right here, so it is the version alone that is refused.
  EXPECT_EQ(refusal(*owner, Bytes().raw("KIVL").u32(2)), "malformed stream: unsupported version");
}

TEST_F(LinkBadStream, AClosedLinkKeepsWhatCameBeforeAndNeitherReadsNorWrites) {
  start();
  auto const own = Pmbus::configFactory("own");
  // Gives the reader a tree of its own, whose later change would produce output if the link were
  // still open.
  reader->publish(own);
  // The good record comes first and is applied. The damaged one after it closes the link but does
  // not undo it.
  EXPECT_THROW(reader->input(goodRecord.encoded().add(damaged(29, 2))), Kiv::MalformedStreamException);
  EXPECT_EQ(mirror()->powerSupply(1)->directM(), 5);

  std::string const cause = "malformed stream: payload does not stand between its tokens";
  // This record is well formed, but a closed link does not read it and answers with the cause of
  // its closing.
  EXPECT_EQ(refusal(*reader, Record::fixed(supply, 387, Bytes().u16(6)).encoded()), "link is closed: " + cause);
  EXPECT_EQ(mirror()->powerSupply(1)->directM(), 5);
  // A new member in a published tree, a new publication and a write to the mirror could each send
  // something or replace the stored error. None of them may do so now.
  supplyIn(own, 1);
  reader->publish(Pmbus::configFactory("late"));
  mirror()->powerSupply(1)->directMIs(7);
  EXPECT_TRUE(reader->output().empty());
  EXPECT_EQ(reader->lastError().view(), cause);
}

TEST_F(LinkBadStream, WhatANewerPeerAddsIsSkipped) {
  start();
  reader->input(Record::variable(supply, 999, Bytes().text("new attribute")).encoded());
  // The lowest int has no positive counterpart, so negating this id to find its attribute would
  // overflow.
  reader->input(Record::variable(supply, std::numeric_limits<int>::min(), {}).encoded());
  // What follows the known payload is ignored, and the 5 before it still counts.
  reader->input(Record::variable(supply, 387, Bytes().u16(5).text("new field")).encoded());
  // The first type name is unknown, so the reader falls back to the second and makes a Config. The
  // number after the name is a parameter that it does not know either.
  reader->input(createEntity(Bytes().text("Newer::Config").text("Hardware::PowerSupply::Pmbus::Config"),
                             Bytes().text("newer").u32(7), unused));
  reader->input(toRuntime(137, Bytes().id(unused).u8(0)));

  // The two are the records for 999 and for the lowest id. An extra field or an unknown type name
  // with a known one after it does not count.
  EXPECT_EQ(reader->demuxer().unknownRecords(), 2U);
  EXPECT_EQ(mirror()->powerSupply(1)->directM(), 5);
  EXPECT_NE(reader->mirror<Config>("newer"), nullptr);
}

}  // namespace
}  // namespace Testing
