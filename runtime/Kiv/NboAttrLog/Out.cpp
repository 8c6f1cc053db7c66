/*
 * Builds records in the uncommitted end of the output, where an unfinished one can still be rolled
 * back. `nextHeaderIs` starts a record with its length left open, sections and values follow, and
 * `closeRecord` fills in the length and commits. An `Interjection` keeps a copy of the open record
 * while others are written ahead of it.
 */
#include <Kiv/NboAttrLog/Out.h>

#include <algorithm>
#include <limits>

namespace Kiv::NboAttrLog {

using Connection::store;

Out::Interjection::Interjection(Out& out)
    : out_(out), open_(out.uncommitted().begin(), out.uncommitted().end()), section_(out.section_) {}

void Out::Interjection::finish() {
  out_.rollBack();
  std::copy(open_.begin(), open_.end(), out_.extend(open_.size()));
  // section_ is an offset within the record, so it still fits after the copy has moved.
  out_.section_ = section_;
}

Out::Out(String8 peerName, std::size_t bufferSize, bool flowControlled)
    : Connection::Out(bufferSize), peerName_(std::move(peerName)) {
  if (bufferSize < smallestBuffer) throwRangeException(format("bufferSize is below %zu", smallestBuffer));
  adapterFlags_.set(Flag::flowControlled, flowControlled);
}

// A pass may go on writing into a full buffer; outside one, a backlog alone is enough to hold
// writers back.
bool Out::hasSufficientBuffer() const { return inPass_ || (!backlogged_ && !isFull()); }

bool Out::continueFlowOut() const { return !isFull(); }

std::size_t Out::maxMessageSize() const { return std::min(defaultMaxMessageSize, bufferSize() / 2); }

void Out::nextHeaderIs(MsgHeader const& header) {
  rollBack();
  section_ = 0;
  // The stream opens with its first record, so that an end with nothing to say writes nothing at all.
  if (bytesCommitted() == 0) {
    put(streamMagic);
    put(streamVersion);
    // Committed on its own, the opening survives a rollback of the record that follows.
    commit();
  }

  std::byte* at = extend(sizeof(U32) + MsgHeader::wireSize) + sizeof(U32);
  at = store(at, header.entityId.low());
  at = store(at, header.entityId.high());
  at = store(at, static_cast<U32>(header.attributeId));
  at = store(at, U8{header.variableLength});
  at = store(at, header.fixedSize);
  at = store(at, static_cast<U32>(header.kind));
  store(at, U8{0});
}

void Out::currentPayloadSectionIs(PayloadSection section) {
  closeSection();
  put(static_cast<U8>(section));
  put(U32{0});
  section_ = uncommitted().size();
}

void Out::closeSection() {
  if (section_ == 0) return;
  auto const record = uncommitted();
  // The size goes into the four bytes before the content: content from offset 40 in a record of 52
  // bytes stores 12 at offset 36.
  store(&record[section_ - sizeof(U32)], static_cast<U32>(record.size() - section_));
  section_ = 0;
}

void Out::closeRecord() {
  closeSection();
  put(static_cast<U8>(TransactToken::commit));
  auto const record = uncommitted();
  if (record.size() < recordOverhead) throwInternalException("no record is open");
  if (record.size() > std::numeric_limits<U32>::max()) throwRangeException("record too long");
  store(record.data(), static_cast<U32>(record.size() - sizeof(U32)));
  commit();
}

Ptr<Out> const& operator<<(Ptr<Out> const& out, String8 const& text) {
  out->put(static_cast<U32>(text.size()));
  out->put(text.view());
  return out;
}

Ptr<Out> const& operator<<(Ptr<Out> const& out, TypeId const& type) { return out << type.fullName; }

Ptr<Out> const& operator<<(Ptr<Out> const& out, EntityId id) { return out << id.low() << id.high(); }

Ptr<Out> const& operator<<(Ptr<Out> const& out, String8::IteratorConst& text) {
  constexpr std::size_t pieceOverhead = recordOverhead + 2 * sizeof(U32);
  // The limit is for the whole record, so the frame and the two numbers before the piece are taken
  // off.
  std::string_view const piece = text.rest().substr(0, out->maxMessageSize() - pieceOverhead);
  out << static_cast<U32>(text.position()) << static_cast<U32>(text.text().size());
  out->put(piece);
  // The iterator moves on with the write, so the next call sends the following piece.
  text.advance(piece.size());
  return out;
}

}  // namespace Kiv::NboAttrLog
