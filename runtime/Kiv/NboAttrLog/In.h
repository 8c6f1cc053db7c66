#pragma once

#include <Kiv/Connection/Buffer.h>
#include <Kiv/Connection/In.h>
#include <Kiv/Entity.h>
#include <Kiv/NboAttrLog/Protocol.h>

#include <optional>

namespace Kiv::NboAttrLog {

class Demuxer;

/// The receiving half of a stream: it gathers bytes into whole records, and reads their values.
class In : public Connection::In {
 public:
  /// The most that `append` should be given at once, to keep the copy small.
  static constexpr std::size_t chunkSize = 64 * 1024;

  /// Copies bytes in. The record that was being read becomes invalid.
  void append(std::span<std::byte const> bytes);
  /// Moves to the payload of the next whole record, skipping what is left of the current one. Empty when more
  /// bytes are needed. Throws MalformedStreamException for a bad opening or frame.
  std::optional<MsgHeader> nextRecord();
  /// True from the peer's opening until the stream is closed.
  bool isLive() const { return live_; }
  void close() { live_ = false; }

  Demuxer* demuxer() const { return demuxer_; }
  void demuxerIs(Demuxer* demuxer) { demuxer_ = demuxer; }

  double nextSeconds() { return std::bit_cast<double>(nextU64()); }
  EntityId nextEntityId() {
    U32 const low = nextU32();
    return EntityId(low, nextU32()).mirrored();
  }
  /// The id that `nextEntityId` would read.
  EntityId peekEntityId();
  /// Overwrites the id that has just been read, in the host's byte order.
  void lastEntityIdIs(EntityId id);

  /// Null for a null reference, and for an id that the stream has forgotten.
  Ptr<Entity> nextEntity();
  /// Throws AttrLogEntityException for an entity that is no T.
  template <class T>
  Ptr<T> nextEntity() {
    Ptr<Entity> const entity = nextEntity();
    Ptr<T> typed = entityCast<T>(entity.get());
    if (entity && !typed) throw AttrLogEntityException("Entity is the wrong type");
    return typed;
  }

 private:
  bool readOpening();

  Connection::Buffer buffer_{2 * chunkSize};
  std::size_t consumed_ = 0;
  Demuxer* demuxer_ = nullptr;
  bool live_ = false;
};

/// Adds the piece that fills the rest of the record to `text`.
/// Throws MalformedStreamException for one that neither starts a text nor continues this one.
Ptr<In> const& operator>>(Ptr<In> const& in, String8::Iterator& text);

}  // namespace Kiv::NboAttrLog

namespace Kiv {

/// The demultiplexer that reads `in`; null when there is none.
template <class Input>
NboAttrLog::Demuxer* demuxFor(Ptr<Input> const& in) {
  return in ? in->demuxer() : nullptr;
}

}  // namespace Kiv
