#include <Kiv/NboAttrLog/Demuxer.h>
#include <Kiv/NboAttrLog/In.h>

namespace Kiv::NboAttrLog {

void In::append(std::span<std::byte const> bytes) {
  windowIs({});
  buffer_.dropFront(std::exchange(consumed_, 0));
  buffer_.append(bytes);
}

std::optional<MsgHeader> In::nextRecord() {
  windowIs(buffer_.from(consumed_));
  if ((!live_ && !readOpening()) || available() < sizeof(U32)) return std::nullopt;

  std::size_t const length = nextU32();
  if (length < recordOverhead - sizeof(U32)) throwMalformed("record is shorter than its frame");
  if (length > available()) return std::nullopt;
  Window const record = nextBytes(length);
  consumed_ += sizeof(U32) + length;

  windowIs(record.first(length - 1));
  MsgHeader const header = readHeader();
  if (nextU8() != static_cast<U8>(Out::TransactToken::begin) ||
      record.back() != static_cast<std::byte>(Out::TransactToken::commit)) {
    throwMalformed("payload does not stand between its tokens");
  }
  if (header.fixedSize != (header.variableLength ? 0 : available())) {
    throwMalformed("payload size differs from the header's");
  }
  return header;
}

bool In::readOpening() {
  constexpr std::size_t openingSize = sizeof streamMagic + sizeof streamVersion;
  if (available() < openingSize) return false;
  if (nextU32() != streamMagic) throwMalformed("not an attribute-log stream");
  if (nextU32() != streamVersion) throwMalformed("unsupported version");
  consumed_ += openingSize;
  live_ = true;
  return true;
}

inline MsgHeader In::readHeader() {
  MsgHeader header;
  header.entityId = nextEntityId();
  header.attributeId = nextint();
  header.variableLength = nextbool();
  header.fixedSize = nextU32();
  header.kind = static_cast<RecordKind>(nextU32());
  if (header.kind != RecordKind::plain && header.kind != RecordKind::member) throwMalformed("unknown record kind");
  if (nextU8() != 0) throwMalformed("header does not end with a zero byte");
  return header;
}

EntityId In::peekEntityId() {
  Window const saved = window();
  EntityId const id = nextEntityId();
  windowIs(saved);
  return id;
}

void In::lastEntityIdIs(EntityId id) {
  U32 const words[] = {id.low(), id.high()};
  std::memcpy(window().data() - sizeof words, words, sizeof words);
}

Ptr<Entity> In::nextEntity() {
  EntityId const id = EntityId(nextU64()).mirrored();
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
