#pragma once

#include <Kiv/Connection/Buffer.h>
#include <Kiv/Connection/ByteOrder.h>
#include <Kiv/PtrInterface.h>

namespace Kiv::Connection {

/// The bytes that wait to go to a peer. What is written stays private until it is committed.
class Out : public PtrInterface {
 public:
  /// The tokens around a record's payload.
  enum class TransactToken : U8 { begin = 1, commit = 3 };

  /// The soft limit on unsent bytes: whoever has begun a record may finish it.
  std::size_t bufferSize() const { return bufferSize_; }
  std::size_t unsent() const { return sending_.size() - sent_ + committed_; }
  /// Every byte committed so far.
  U64 bytesCommitted() const { return bytesCommitted_; }

  /// The committed bytes that have not been sent. They stay in place until the next call, whatever is written
  /// meanwhile: a receiver in the same process may change the sender's entities while it reads them.
  std::span<std::byte const> output();
  /// Throws RangeException for more than `output()` has offered.
  void outputSent(std::size_t count);
  /// Forgets everything that has not been offered yet.
  void discard();

  template <std::unsigned_integral Number>
  void put(Number number) {
    store(writing_.extend(sizeof number), number);
  }
  void put(std::string_view bytes) { writing_.append(std::as_bytes(std::span(bytes))); }

 protected:
  explicit Out(std::size_t bufferSize);

  std::byte* extend(std::size_t count) { return writing_.extend(count); }
  std::span<std::byte> uncommitted() const { return writing_.from(committed_); }
  void rollBack() { writing_.truncate(committed_); }
  void commit() {
    bytesCommitted_ += writing_.size() - committed_;
    committed_ = writing_.size();
  }

 private:
  std::size_t bufferSize_;
  Buffer writing_;
  Buffer sending_;
  std::size_t committed_ = 0;  // of writing_
  std::size_t sent_ = 0;       // of sending_
  U64 bytesCommitted_ = 0;
};

}  // namespace Kiv::Connection
