#pragma once

#include <Kiv/Connection/Out.h>
#include <Kiv/Flags.h>
#include <Kiv/NboAttrLog/In.h>
#include <Kiv/NboAttrLog/Protocol.h>

#include <vector>

namespace Kiv {

/// The full name of a type, as a create-entity record carries it.
struct TypeId {
  String8 fullName;
};

namespace NboAttrLog {

/// The sending half of a stream. A record is `nextHeaderIs`, the begin token, a payload and the commit token.
/// Only that last token lets it reach the peer; a record that lacks it is dropped.
class Out : public Connection::Out {
 public:
  /// The parts of a create-entity record's payload.
  enum class PayloadSection : U8 { types = 1, parameters = 3, entityId = 4 };

  static constexpr std::size_t smallestBuffer = 256;
  static constexpr std::size_t defaultMaxMessageSize = 32768;

  /// Sets the open record aside for a scope, so that other records can go out ahead of it.
  class Interjection {
   public:
    explicit Interjection(Out& out);
    Interjection(Interjection const&) = delete;
    Interjection& operator=(Interjection const&) = delete;
    /// Opens the record again. Without this call it stays dropped.
    void finish();

   private:
    Out& out_;
    std::vector<std::byte> open_;
    std::size_t section_;
  };

  /// Throws RangeException for a buffer smaller than `smallestBuffer`.
  Out(String8 peerName, std::size_t bufferSize, bool flowControlled);

  String8 const& peerName() const { return peerName_; }
  /// The input on which this stream's peer answers.
  Ptr<In> const& reverseLog() const { return reverseLog_; }
  /// The flags that every adapter takes from its stream.
  Flags adapterFlags() const { return adapterFlags_; }

  /// Whether a change may be written now. Inside a pass it always may. Outside, it may not overtake a backlog,
  /// or a busy attribute could take all the room for ever.
  virtual bool hasSufficientBuffer() const;
  /// The bytes that may still be written; 0 behind a backlog.
  std::size_t freeSpace() const { return isFull() || (backlogged_ && !inPass_) ? 0 : bufferSize() - unsent(); }
  /// Whether a pass may go on to its next record.
  virtual bool continueFlowOut() const;
  /// The most that one piece of a text takes, as a whole record.
  virtual std::size_t maxMessageSize() const;
  /// Whether a pass that starts now is sure to get something out, be it a piece of text.
  bool hasRoomForPass() const { return !isFull() && bufferSize() - unsent() >= maxMessageSize(); }
  void inPassIs(bool inPass) { inPass_ = inPass; }
  void backloggedIs(bool backlogged) { backlogged_ = backlogged; }

  virtual void nextHeaderIs(MsgHeader const& header);
  void currentPayloadSectionIs(PayloadSection section);
  void tokenIs(TransactToken token) {
    if (token == TransactToken::commit) return closeRecord();
    put(static_cast<U8>(token));
  }

 private:
  bool isFull() const { return unsent() >= bufferSize(); }
  void closeSection();
  void closeRecord();

  String8 peerName_;
  Ptr<In> reverseLog_ = create<In>();
  Flags adapterFlags_ = Flag::mayWrite;
  std::size_t section_ = 0;  // where the open section's content starts in the open record; 0 without one
  bool inPass_ = false;
  bool backlogged_ = false;
};

/// Writes one record: `payload` writes what stands between the tokens.
template <class Payload>
void writeRecord(Ptr<Out> const& out, MsgHeader const& header, Payload const& payload) {
  out->nextHeaderIs(header);
  out->tokenIs(Out::TransactToken::begin);
  payload();
  out->tokenIs(Out::TransactToken::commit);
}

inline Ptr<Out> const& operator<<(Ptr<Out> const& out, Out::TransactToken token) {
  out->tokenIs(token);
  return out;
}

template <class T>
concept Arithmetic = std::is_arithmetic_v<T>;

/// A bool is one byte. A double is the 64 bits of its IEEE 754 form.
template <Arithmetic Number>
Ptr<Out> const& operator<<(Ptr<Out> const& out, Number number) {
  if constexpr (std::same_as<Number, bool>) {
    out->put(U8{number});
  } else if constexpr (std::floating_point<Number>) {
    out->put(std::bit_cast<U64>(number));
  } else {
    out->put(static_cast<std::make_unsigned_t<Number>>(number));
  }
  return out;
}

Ptr<Out> const& operator<<(Ptr<Out> const& out, String8 const& text);
Ptr<Out> const& operator<<(Ptr<Out> const& out, TypeId const& type);
Ptr<Out> const& operator<<(Ptr<Out> const& out, EntityId id);
/// Writes the next piece of a text and advances past it.
Ptr<Out> const& operator<<(Ptr<Out> const& out, String8::IteratorConst& text);

}  // namespace NboAttrLog
}  // namespace Kiv
