#pragma once

#include <Kiv/Integers.h>

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace Kiv {

/// An immutable text of any bytes. Copies share one buffer, whose count is always atomic.
class String8 {
 public:
  class IteratorConst;
  class Iterator;

  static constexpr std::size_t maxSize = 0x7fffffff;

  String8() = default;
  /// Throws RangeException for more than `maxSize` bytes.
  String8(std::string_view text);
  String8(char const* text) : String8(std::string_view(text)) {}
  String8(std::string const& text) : String8(std::string_view(text)) {}
  String8(std::nullptr_t) = delete;

  String8(String8 const& other) noexcept : buffer_(other.buffer_) {
    if (buffer_) buffer_->references.fetch_add(1, std::memory_order_relaxed);
  }
  String8(String8&& other) noexcept : buffer_(std::exchange(other.buffer_, nullptr)) {}
  String8& operator=(String8 other) noexcept {
    std::swap(buffer_, other.buffer_);
    return *this;
  }
  ~String8() {
    if (buffer_) release();
  }

  std::string_view view() const { return {c_str(), size()}; }
  char const* c_str() const { return buffer_ ? reinterpret_cast<char const*>(buffer_ + 1) : ""; }
  std::size_t size() const { return buffer_ ? buffer_->size : 0; }
  bool empty() const { return !buffer_; }
  U32 hash() const;

  IteratorConst begin() const;
  IteratorConst end() const;

  friend bool operator==(String8 const& a, String8 const& b) { return a.buffer_ == b.buffer_ || a.view() == b.view(); }
  friend bool operator<(String8 const& a, String8 const& b) { return a.view() < b.view(); }

 private:
  /// The bytes and a closing NUL follow it in the same allocation.
  struct Buffer {
    std::atomic<U32> references;
    std::atomic<U32> hash;  // 0 until first asked for
    U32 size;
  };

  void release() noexcept;

  Buffer* buffer_ = nullptr;
};

/// The name of an entity, and the key of a collection of named members.
class Name : public String8 {
 public:
  using String8::String8;
  Name() = default;
  Name(String8 text) : String8(std::move(text)) {}

  static class KivType* _fwkType();
};

/// A read position that keeps its text alive.
class String8::IteratorConst {
 public:
  IteratorConst() = default;
  explicit IteratorConst(String8 text, std::size_t position = 0) : text_(std::move(text)), position_(position) {}

  String8 const& text() const { return text_; }
  std::size_t position() const { return position_; }
  std::string_view rest() const { return text_.view().substr(position_); }
  void advance(std::size_t bytes) { position_ += bytes; }

  char operator*() const { return text_.view()[position_]; }
  IteratorConst& operator++() {
    advance(1);
    return *this;
  }
  bool operator==(IteratorConst const& other) const { return position_ == other.position_; }

 private:
  String8 text_;
  std::size_t position_ = 0;
};

/// A text that is being put together from pieces. It grows only with the bytes that it is given.
class String8::Iterator {
 public:
  /// Where the next piece belongs; 0 once the text is whole.
  std::size_t position() const { return bytes_.size() == length_ ? 0 : bytes_.size(); }
  String8 text() const { return bytes_; }

  /// Takes the piece at `offset` of a text of `length` bytes. A piece at offset 0 starts a text anew.
  /// Returns false, and changes nothing, for a piece that neither starts a text nor continues this one.
  [[nodiscard]] bool append(std::size_t offset, std::size_t length, std::string_view piece);

 private:
  std::string bytes_;
  std::size_t length_ = 0;
};

inline String8::IteratorConst String8::begin() const { return IteratorConst(*this); }
inline String8::IteratorConst String8::end() const { return IteratorConst(*this, size()); }

/// A parameter that borrows any kind of text for the length of a call.
struct TextView : std::string_view {
  TextView(std::string_view text) : std::string_view(text) {}
  TextView(char const* text) : std::string_view(text) {}
  TextView(std::string const& text) : std::string_view(text) {}
  TextView(String8 const& text) : std::string_view(text.view()) {}
};

String8 operator+(String8 const& a, String8 const& b);
std::ostream& operator<<(std::ostream& stream, String8 const& text);

/// Formats as `printf` does.
[[gnu::format(printf, 1, 2)]] String8 format(char const* pattern, ...);

}  // namespace Kiv
