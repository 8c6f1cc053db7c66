#pragma once

#include <Kiv/Connection/ByteOrder.h>
#include <Kiv/PtrInterface.h>

#include <span>

namespace Kiv::Connection {

/// Reads values from one record. Reading past its end throws MalformedStreamException and moves nothing.
class In : public PtrInterface {
 public:
  /// What is left to read. Saving and restoring it reads ahead; narrowing it fences a part of the record.
  using Window = std::span<std::byte>;

  Window window() const { return window_; }
  void windowIs(Window window) { window_ = window; }
  std::size_t available() const { return window_.size(); }

  Window nextBytes(std::size_t count) {
    if (count > available()) throwMalformed("record is too short");
    Window const bytes = window_.first(count);
    window_ = window_.subspan(count);
    return bytes;
  }
  std::string_view nextChars(std::size_t count) {
    return {reinterpret_cast<char const*>(nextBytes(count).data()), count};
  }

  template <std::unsigned_integral Number>
  Number next() {
    return load<Number>(nextBytes(sizeof(Number)).data());
  }
  U8 nextU8() { return next<U8>(); }
  U16 nextU16() { return next<U16>(); }
  U32 nextU32() { return next<U32>(); }
  U64 nextU64() { return next<U64>(); }
  int nextint() { return static_cast<int>(nextU32()); }
  bool nextbool() {
    U8 const byte = nextU8();
    if (byte > 1) throwMalformed("bool is neither 0 nor 1");
    return byte != 0;
  }
  String8 nextString() { return nextChars(nextU32()); }

  [[noreturn]] static void throwMalformed(char const* what) {
    throw MalformedStreamException(format("malformed stream: %s", what));
  }

 private:
  Window window_;
};

}  // namespace Kiv::Connection
