/*
 * Cuts a byte stream into frames and opens their payloads one at a time. `append` drops the frames
 * already passed and adds bytes; `nextRecord` is then called until it comes back empty. It checks
 * the stream's opening once and the frame around a payload before it sets the window that the
 * value readers take from. Ids are mirrored on the way in, and entity references are resolved
 * through the demuxer.
 */
#include <Kiv/NboAttrLog/Demuxer.h>
#include <Kiv/NboAttrLog/In.h>

namespace Kiv::NboAttrLog {
namespace {

template <class Number>
Number take(std::byte*& at) {
  return Connection::load<Number>(std::exchange(at, at + sizeof(Number)));
}

}  // namespace

void In::append(std::span<std::byte const> bytes) {
  // The window points into the buffer, whose bytes the next two lines may move.
  windowIs({});
  buffer_.dropFront(std::exchange(consumed_, 0));
  buffer_.append(bytes);
}

std::optional<MsgHeader> In::nextRecord() {
  if (!live_ && !readOpening()) return std::nullopt;
  Window const rest = buffer_.from(consumed_);
  if (rest.size() < sizeof(U32)) return std::nullopt;
  // The length field leaves itself out: 32 in it means a record of 36 bytes.
  std::size_t const size = sizeof(U32) + Connection::load<U32>(rest.data());
  if (size < recordOverhead) throwMalformed("record is shorter than its frame");
  if (size > rest.size()) return std::nullopt;
  // The record counts as consumed at once, so the next call starts behind it however much of the
  // payload is read. Its bytes stay in the buffer until `append`.
  consumed_ += size;

  // The whole frame is known to be there, so its fields need no check of their own.
  std::byte* at = rest.data() + sizeof(U32);
  U32 const low = take<U32>(at);
  EntityId const entityId = EntityId(low, take<U32>(at)).mirrored();
  auto const attributeId = static_cast<AttributeId>(take<U32>(at));
  U8 const variableLength = take<U8>(at);
  U32 const fixedSize = take<U32>(at);
  auto const kind = static_cast<RecordKind>(take<U32>(at));
  if (variableLength > 1) throwMalformed("bool is neither 0 nor 1");
  if (kind != RecordKind::plain && kind != RecordKind::member) throwMalformed("unknown record kind");
  if (take<U8>(at) != 0) throwMalformed("header does not end with a zero byte");
  if (take<U8>(at) != static_cast<U8>(Out::TransactToken::begin) ||
      rest[size - 1] != static_cast<std::byte>(Out::TransactToken::commit)) {
    throwMalformed("payload does not stand between its tokens");
  }
  std::size_t const payloadSize = size - recordOverhead;
  if (fixedSize != (variableLength ? 0 : payloadSize)) throwMalformed("payload size differs from the header's");

  windowIs({at, payloadSize});
  return MsgHeader{entityId, attributeId, variableLength != 0, fixedSize, kind};
}

bool In::readOpening() {
  constexpr std::size_t openingSize = sizeof streamMagic + sizeof streamVersion;
  windowIs(buffer_.from(consumed_));
  // Nothing is consumed yet, so the next call tries again with more bytes.
  if (available() < openingSize) return false;
  if (nextU32() != streamMagic) throwMalformed("not an attribute-log stream");
  if (nextU32() != streamVersion) throwMalformed("unsupported version");
  consumed_ += openingSize;
  live_ = true;
  return true;
}

EntityId In::peekEntityId() {
  Window const saved = window();
  EntityId const id = nextEntityId();
  windowIs(saved);
  return id;
}

void In::lastEntityIdIs(EntityId id) {
  U32 const words[] = {id.low(), id.high()};
  // The window begins right behind the id just read, so the id's eight bytes lie before it.
  std::memcpy(window().data() - sizeof words, words, sizeof words);
}

Ptr<Entity> In::nextEntity() {
  EntityId const id = EntityId(nextU64()).mirrored();
  // `addressee` would throw for an unassigned id, so a null reference is settled first.
  if (id == EntityId() || !demuxer_) return nullptr;
  auto const* const adapter = demuxer_->addressee(id);
  return adapter ? adapter->kivNotifierEntity() : nullptr;
}

Ptr<In> const& operator>>(Ptr<In> const& in, String8::Iterator& text) {
  U32 const offset = in->nextU32();
  U32 const length = in->nextU32();
  if (!text.append(offset, length, in->nextChars(in->available()))) {
    In::throwMalformed("piece neither starts a text nor continues it");
  }
  return in;
}

}  // namespace Kiv::NboAttrLog
