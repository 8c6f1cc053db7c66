// One real end of a stream, for driving adapters directly: the test plays the peer, and injects the faults.
#pragma once

#include <Kiv/NboAttrLog/Demuxer.h>
#include <support/Records.h>

#include <functional>
#include <limits>

namespace Testing {

using Records = std::vector<Record>;

/// A real output that can also be made to misbehave.
class FaultyOut : public Kiv::NboAttrLog::Out {
 public:
  static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

  using Out::Out;

  bool hasSufficientBuffer() const override { return !noRoom && Out::hasSufficientBuffer(); }
  bool continueFlowOut() const override { return recordsLeft != 0 && Out::continueFlowOut(); }
  void nextHeaderIs(Kiv::NboAttrLog::MsgHeader const& header) override {
    if (beforeRecord) beforeRecord(header);
    Out::nextHeaderIs(header);
    if (recordsLeft != 0 && recordsLeft != unlimited) --recordsLeft;
  }

  /// The next `times` records with this attribute id throw an `Exception`.
  template <class Exception>
  void fail(Kiv::AttributeId id, int times = 1) {
    beforeRecord = [id, times](auto const& header) mutable {
      if (header.attributeId == id && times-- > 0) throw Exception("injected");
    };
  }

  /// Writers are told that the buffer is full. A text asks `freeSpace()` instead: give it a small buffer.
  bool noRoom = false;
  /// Passes are told to stop once this many more records have been written.
  std::size_t recordsLeft = unlimited;
  std::function<void(Kiv::NboAttrLog::MsgHeader const&)> beforeRecord;
};

/// In the records that it writes, this end's entities are `writersId(n)` and the peer's `readersId(n)`. In those
/// that it is given, it is the other way round.
class Stream {
 public:
  using Adapter = Kiv::Entity::KivNboAttrLogSa;

  explicit Stream(bool flowControlled = true, std::size_t bufferSize = std::size_t{256} * 1024)
      : out(Kiv::create<FaultyOut>("peer", bufferSize, flowControlled)),
        demuxer(Kiv::create<Kiv::NboAttrLog::Demuxer>(out)) {
    demuxer->input(streamOpening());
  }
  Stream(Stream const&) = delete;
  Stream& operator=(Stream const&) = delete;
  ~Stream() { demuxer->detach(); }

  /// The entity's adapter on this stream, or null. Include the type's header from replication/.
  template <class E>
  Kiv::Ptr<typename E::KivNboAttrLogSa> adapterOf(Kiv::Ptr<E> const& entity) const {
    return static_cast<typename E::KivNboAttrLogSa*>(entity->kivNboAttrLogSa(out).get());
  }

  /// Puts the entity on the stream under this end's next id, and its members after it. What that writes is dropped.
  template <class E>
  Kiv::Ptr<typename E::KivNboAttrLogSa> attach(Kiv::Ptr<E> const& entity, Kiv::Flags bits = Kiv::Flag::weak) {
    Kiv::Ptr<Adapter> const adapter = entity->kivNboAttrLogSaIs(bits, 1, out, nullptr);
    adapter->kivOnInit();
    adapter->doThis();
    drain();
    return adapterOf(entity);
  }

  /// Makes the entity the mirror of the n-th that the peer has announced. Its members get no adapters.
  template <class E>
  Kiv::Ptr<typename E::KivNboAttrLogSa> bind(Kiv::Ptr<E> const& entity, std::uint64_t n = 1,
                                             Kiv::Flags bits = Kiv::Flag::weak) {
    entity->kivNboAttrLogSaIs(bits, 1, out, nullptr)->doEntityIdIs(Kiv::EntityId(readersId(n)), demuxer.get());
    return adapterOf(entity);
  }

  /// Takes the records that have been written so far. Resends nothing.
  Records written() {
    auto const bytes = out->output();
    Records records = decode(bytes);
    out->outputSent(bytes.size());
    return records;
  }

  /// Ends `noRoom`, and takes every record until nothing that can be sent is owed.
  Records drain() {
    out->noRoom = false;
    Records records;
    while (!demuxer->output().empty()) {
      for (Record& record : written()) records.push_back(std::move(record));
    }
    return records;
  }

  /// One pass from attribute `from` that is told to stop after `records` records. Returns where to resume.
  Kiv::AttributeId pass(Kiv::Ptr<Adapter> const& adapter, Kiv::AttributeId from,
                        std::size_t records = FaultyOut::unlimited) {
    out->recordsLeft = records;
    Kiv::AttributeId const next = adapter->handleAttrFlowOut(from);
    out->recordsLeft = FaultyOut::unlimited;
    return next;
  }

  /// Delivers a record as the peer would: an exception closes the stream.
  void input(Record const& record) { demuxer->input(record.encoded()); }

  /// Hands a payload straight to the adapter, to be applied. An exception leaves the stream open.
  void apply(Kiv::Ptr<Adapter> const& adapter, Kiv::AttributeId id, Bytes const& payload) {
    adapter->handleAttrDeserialization(id, {}, load(*out->reverseLog(), payload), nullptr);
  }

  /// The same on an input of its own, to be answered. Returns the number of bytes left unread.
  std::size_t answer(Kiv::Ptr<Adapter> const& adapter, Kiv::AttributeId id, Bytes const& payload) {
    auto const in = Kiv::create<Kiv::NboAttrLog::In>();
    in->demuxerIs(demuxer.get());
    adapter->handleAttrDeserialization(id, {}, load(*in, payload), in);
    return in->available();
  }

  /// The payload of the latest `apply` or `answer`, as the adapter has left it.
  Bytes lastPayload() const { return Bytes(payload_); }

  Kiv::Ptr<FaultyOut> const out;
  Kiv::Ptr<Kiv::NboAttrLog::Demuxer> const demuxer;

 private:
  Kiv::U32 load(Kiv::NboAttrLog::In& in, Bytes const& payload) {
    payload_.assign(payload.span().begin(), payload.span().end());
    in.windowIs(payload_);
    return static_cast<Kiv::U32>(payload_.size());
  }

  std::vector<std::byte> payload_;
};

}  // namespace Testing
