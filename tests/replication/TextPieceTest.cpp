// The pieces of a text, record by record, with the test as the peer.

#include <replication/status/InventoryPowerFuseRelayAdapter.h>
#include <replication/status/MfrDataAdapter.h>
#include <support/Heap.h>
#include <support/Stream.h>

#include "StatusFixture.h"

namespace Testing {
namespace {

using Hardware::PowerSupply::MfrData;
using Kiv::create;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int valueId = 261;
// The record of a full piece takes 32768 bytes, 36 more than its text. With the same 36, a small
// piece takes 128, half of its buffer.
constexpr std::size_t smallPiece = 92;    // with a buffer of 256 bytes
constexpr std::size_t fullPiece = 32732;  // with one of 64 KiB or more

// `length` is that of the whole text, repeated in each piece, while `offset` says where these
// bytes belong.
Record piece(std::size_t offset, std::size_t length, std::string_view bytes) {
  return Record::variable(writersId(1), valueId, Bytes().u32(offset).u32(length).raw(bytes));
}

/// The records of `text` from piece `first` on, after those of `records`.
Records pieces(std::string_view text, std::size_t size, std::size_t first = 0, Records records = {}) {
  // An empty text yields no records here, although the writer sends one piece of length 0 for it;
  // tests of that case call piece(0, 0, "") themselves. Offsets stay absolute when `first` skips
  // pieces.
  for (std::size_t at = first * size; at < text.size(); at += size) {
    records.push_back(piece(at, text.size(), text.substr(at, size)));
  }
  return records;
}

Record const beginMarker = Record::marker(writersId(1), valueId, 0);
Record const abortMarker = Record::marker(writersId(1), valueId, 1);
Record const endMarker = Record::marker(writersId(1), valueId, 2);

/// The parameter is the writers' path.
class TextWriter : public testing::TestWithParam<bool> {
 protected:
  Kiv::Ptr<MfrData> item = create<MfrData>("log", Kiv::U8{0xdc});
};
INSTANTIATE_TEST_SUITE_P(, TextWriter, testing::Bool());

TEST_P(TextWriter, ChangeGoesAtOnceOnlyInto48KiBOfFreeSpace) {
  // One byte of free space decides: with 49152 the change is written inside valueIs(), with 49151
  // it waits for a pass.
  Stream roomy(GetParam(), 49152);
  Stream tight(GetParam(), 49151);
  auto const atOnce = roomy.attach(item);
  tight.attach(item);

  // Both streams are emptied in each round, so the second text meets the same free space as the
  // first.
  for (std::string const text : {"short", ""}) {
    item->valueIs(text);
    EXPECT_THAT(roomy.written(), ElementsAre(piece(0, text.size(), text)));
    EXPECT_FALSE(atOnce->flowOut());
    EXPECT_THAT(tight.written(), IsEmpty());
    EXPECT_THAT(tight.drain(), ElementsAre(piece(0, text.size(), text)));
  }
}

TEST_P(TextWriter, ChangeWritesOnePieceAndPassesResumeBehindIt) {
  Stream stream(GetParam());
  auto const adapter = stream.attach(item);
  // Three full pieces and one of a single byte.
  std::string const text = noise(3 * fullPiece + 1);
  Records const all = pieces(text, fullPiece);

  item->valueIs(text);
  EXPECT_TRUE(stream.written() == Records{all[0]});
  // A pass returns the attribute at which the next one has to resume, or 0 when nothing is left.
  // Limited to one record, this one stops within the text and returns its id.
  EXPECT_EQ(stream.pass(adapter, 0, 1), valueId);
  EXPECT_TRUE(stream.written() == Records{all[1]});
  EXPECT_EQ(stream.pass(adapter, valueId), 0);
  EXPECT_TRUE(stream.written() == (Records{all[2], all[3]}));
  EXPECT_THAT(stream.drain(), IsEmpty());
  EXPECT_FALSE(adapter->flowOut());
}

// The result of onValue() must be true for a silenced output, where nothing will be sent, but
// false for a suspended one, where the text is still to come.
TEST_P(TextWriter, SaysWhetherNothingOfTheTextIsOwed) {
  std::string const longer = noise(2 * fullPiece);
  struct {
    char const* what;
    std::string text;
    Kiv::Flags flags;
    bool done;
  } const cases[] = {
      {"sent whole", "short", {}, true},
      {"one piece sent, the rest parked", longer, {}, false},
      {"nothing to send on this output", longer, Kiv::Flag::silenced, true},
      {"writes suspended", "short", Kiv::Flag::suspended, false},
  };
  for (auto const& [what, text, flags, done] : cases) {
    SCOPED_TRACE(what);
    // The text is set before the stream exists, so that onValue() is the first to write it, with
    // the flags in place.
    item->valueIs(text);
    Stream stream(GetParam());
    auto const adapter = stream.attach(item);
    adapter->flags().set(flags);
    EXPECT_EQ(adapter->onValue(), done);
  }

  // The relay's key is written the same way.
  auto const relay = create<InventoryRelay>("relay");
  relay->shutdownKeyIs(longer);
  Stream stream(GetParam());
  EXPECT_FALSE(stream.attach(relay)->onShutdownKey());
}

TEST_P(TextWriter, PassWithoutRoomForAWholePieceKeepsTheRemainder) {
  for (std::size_t const free : {32767U, 32768U}) {
    SCOPED_TRACE(free);
    // The first piece and the record of `len` take the rest.
    Stream stream(GetParam(), 32768 + 29 + free);
    auto const adapter = stream.attach(item);
    // The seed differs between the rounds, as does `len` below, because setting an equal value
    // would write nothing.
    std::string const text = noise(3 * fullPiece, static_cast<unsigned>(free));
    item->valueIs(text);
    item->lenIs(static_cast<Kiv::U8>(item->len() + 1));

    EXPECT_EQ(stream.pass(adapter, valueId), valueId);
    std::size_t const sent = free == 32768 ? 2 : 1;
    // The record of `len` is the one added to the pieces.
    EXPECT_EQ(stream.written().size(), sent + 1);

    // The remainder is owed on its own account, not by the dirty bit.
    adapter->flowOut()->kivDirtyBitSet0().kivIsValueDirtyIs(false);
    EXPECT_TRUE(stream.drain() == pieces(text, fullPiece, sent));
  }
}

TEST_P(TextWriter, TextThatIsReplacedIsAbortedIfThePeerHasSomeOfIt) {
  Stream stream(GetParam(), 256);
  auto const adapter = stream.attach(item);
  std::string const second = noise(3 * smallPiece, 2);
  std::string const fourth = noise(3 * smallPiece, 4);

  // The buffer is below 48 KiB, so nothing of this text has left when the second replaces it, and
  // no abort is needed.
  item->valueIs(noise(3 * smallPiece, 1));
  item->valueIs(second);
  EXPECT_EQ(stream.drain(), pieces(second, smallPiece));

  item->valueIs(noise(3 * smallPiece, 3));
  // One piece of the third text goes out here. The peer now holds part of a text that will not be
  // finished, so the abort has to precede the fourth.
  stream.pass(adapter, 0, 1);
  EXPECT_EQ(stream.written().size(), 1U);
  item->valueIs(fourth);
  EXPECT_THAT(stream.written(), IsEmpty());
  EXPECT_EQ(stream.drain(), pieces(fourth, smallPiece, 0, {abortMarker}));
}

TEST_P(TextWriter, FreeResyncStateDropsOnlyTheCurrentAttributesRemainder) {
  Stream stream(GetParam(), 256);
  auto const adapter = stream.attach(item);
  // While another attribute (263) is current, the remainder survives and sending goes on with
  // piece 1. When the text itself is current, the remainder is dropped and the text starts again
  // from piece 0.
  for (int const current : {263, valueId}) {
    std::string const text = noise(3 * smallPiece, static_cast<unsigned>(current));
    item->valueIs(text);
    stream.pass(adapter, 0, 1);
    // Takes the first piece out of the output, so that the drain below shows just what follows it.
    stream.written();

    adapter->flowOut()->attrIdIs(current);
    adapter->freeResyncState(adapter->flowOut());
    EXPECT_EQ(stream.drain(), pieces(text, smallPiece, current == valueId ? 0 : 1));
  }
}

TEST_P(TextWriter, SendingDoesNotCopyTheText) {
  for (std::size_t const bufferSize : {256U, 256U * 1024}) {
    Stream stream(GetParam(), bufferSize);
    stream.attach(item);
    Kiv::String8 const former = item->value();  // its release would hide a copy
    Kiv::String8 const text = noise(8 << 20, static_cast<unsigned>(bufferSize));
    std::size_t const before = heap().liveBytes;
    std::size_t peak = before;
    // Sampled before each record, since a copy made and released while sending would not show at
    // the end.
    stream.out->beforeRecord = [&](auto const&) { peak = std::max(peak, heap().liveBytes); };

    item->valueIs(text);
    while (std::size_t const bytes = stream.demuxer->output().size()) stream.out->outputSent(bytes);
    // Proves that the whole 8 MiB went out, without which a low peak would mean nothing.
    EXPECT_GT(stream.out->bytesCommitted(), text.size());
    // For the small buffer the limit is 8704 bytes, far below the size of the text.
    EXPECT_LT(peak - before, 2 * bufferSize + 8192);
  }
}

TEST_P(TextWriter, AnswersAPieceWithItsOwnTextAndReadsNothing) {
  item->valueIs("ours");
  Stream stream(GetParam());
  auto const adapter = stream.attach(item);
  Bytes const payload = piece(0, 6, "theirs").payload;

  // The peer's payload is reported as consumed in full, though not applied, so that reading goes
  // on at the next record.
  EXPECT_EQ(stream.answer(adapter, valueId, payload), payload.size());
  EXPECT_THAT(stream.written(), ElementsAre(piece(0, 4, "ours")));
  EXPECT_EQ(item->value(), "ours");
}

/// A writable mirror whose text is "old".
struct TextMirror {
  TextMirror() {
    // Set before the stream is bound, so "old" is not a local change that the stream would owe to
    // the peer.
    item->valueIs("old");
    stream.bind(item);
  }
  void input(Records const& records) {
    for (Record const& record : records) stream.input(record);
  }

  Kiv::Ptr<MfrData> item = create<MfrData>("log", Kiv::U8{0xdc});
  Stream stream;
};

TEST(TextReader, AppliesOnlyAWholeTextAndThenWritesAgain) {
  Record const noPayload = Record::variable(writersId(1), valueId, {});
  Record const head = piece(0, 6, "abc");
  Record const tail = piece(3, 6, "def");
  // A text is complete when its pieces reach the announced length: after a new start, "uv" at 0
  // and "wxyz" at 2 make 6. A record without payload means an empty text on its own, but between
  // two pieces it changes nothing.
  struct {
    char const* what;
    Records records;
    char const* result;
  } const cases[] = {
      {"other records between", {head, Record::fixed(writersId(1), 259, Bytes().u8(9)), tail}, "abcdef"},
      {"a new start", {head, piece(0, 6, "uv"), piece(2, 6, "wxyz")}, "uvwxyz"},
      {"an empty text in its place", {head, piece(0, 0, "")}, ""},
      {"no payload", {noPayload}, ""},
      {"no payload between", {head, noPayload, tail}, "abcdef"},
      {"abort", {head, abortMarker}, "old"},
      {"end", {head, endMarker}, "old"},
      {"markers without a text", {abortMarker, endMarker}, "old"},
      {"begin markers", {beginMarker, head, beginMarker, tail}, "abcdef"},
      {"another attribute's abort", {head, Record::marker(writersId(1), 262, 1), tail}, "abcdef"},
  };
  for (auto const& [what, records, result] : cases) {
    SCOPED_TRACE(what);
    TextMirror mirror;
    for (Record const& record : records) {
      // Checked before each record, so a partial text that showed early would fail here.
      EXPECT_EQ(mirror.item->value(), "old");
      mirror.stream.input(record);
    }
    EXPECT_EQ(mirror.item->value(), result);
    // A text that came from the peer is not sent back to it.
    EXPECT_THAT(mirror.stream.drain(), IsEmpty());

    // A transfer that is left open would keep the writer silent.
    mirror.item->valueIs("local");
    EXPECT_THAT(mirror.stream.drain(),
                ElementsAre(Record::variable(readersId(1), valueId, piece(0, 5, "local").payload)));
  }
}

TEST(TextReader, PieceOutOfPlaceClosesTheStreamAndAppliesNothing) {
  Record const head = piece(0, 6, "abc");
  // After "abc" of 6 the next piece must start at 3, announce 6 again, and bring one to three
  // bytes. A violation is an error of the stream, not of this text alone, and so it closes the
  // stream.
  struct {
    char const* what;
    Records good;
    Record bad;
  } const cases[] = {
      {"no start", {}, piece(3, 6, "def")},
      {"after an abort", {head, abortMarker}, piece(3, 6, "def")},
      {"a gap", {head}, piece(4, 6, "ef")},
      {"an overlap", {head}, piece(2, 6, "cde")},
      {"another length", {head}, piece(3, 5, "de")},
      {"past the end", {head}, piece(3, 6, "defg")},
      {"no progress", {head}, piece(3, 6, "")},
      {"longer than any text", {}, piece(0, 0x80000000, "abc")},
      {"cut short", {}, Record::variable(writersId(1), valueId, Bytes().u32(0))},
  };
  for (auto const& [what, good, bad] : cases) {
    SCOPED_TRACE(what);
    TextMirror mirror;
    mirror.input(good);
    EXPECT_THROW(mirror.stream.input(bad), Kiv::MalformedStreamException);
    EXPECT_TRUE(mirror.stream.demuxer->closed());
    EXPECT_EQ(mirror.item->value(), "old");
  }
}

TEST(TextReader, AnnouncedLengthTakesNoMemory) {
  TextMirror mirror;
  std::size_t const before = heap().liveBytes;
  // 0x7fffffff is accepted where 0x80000000 is refused. Memory may grow with the six bytes that
  // arrived, but not with the length that was announced.
  mirror.input({piece(0, 0x7fffffff, "abc"), piece(3, 0x7fffffff, "def")});
  EXPECT_LT(heap().liveBytes, before + 4096);
}

}  // namespace
}  // namespace Testing
