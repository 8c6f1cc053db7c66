#include <Kiv/Exception.h>
#include <Kiv/String8.h>

#include <cstdarg>
#include <cstdio>
#include <new>
#include <ostream>

namespace Kiv {

String8::String8(std::string_view text) {
  if (text.empty()) return;
  if (text.size() > maxSize) throwRangeException("text too long");
  buffer_ = new (::operator new(sizeof(Buffer) + text.size() + 1)) Buffer{1, 0, static_cast<U32>(text.size())};
  auto* bytes = reinterpret_cast<char*>(buffer_ + 1);
  bytes[text.copy(bytes, text.size())] = '\0';
}

void String8::release() noexcept {
  if (buffer_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) ::operator delete(buffer_);
}

U32 String8::hash() const {
  if (!buffer_) return 0;
  U32 hash = buffer_->hash.load(std::memory_order_relaxed);
  if (hash != 0) return hash;

  constexpr U32 fnvOffsetBasis = 2166136261U;
  constexpr U32 fnvPrime = 16777619U;
  hash = fnvOffsetBasis;
  for (char byte : view()) hash = (hash ^ static_cast<U8>(byte)) * fnvPrime;
  buffer_->hash.store(hash, std::memory_order_relaxed);
  return hash;
}

bool String8::Iterator::append(std::size_t offset, std::size_t length, std::string_view piece) {
  bool const inPlace = offset == 0 || (offset == position() && length == length_);
  bool const fits = length <= maxSize && offset <= length && piece.size() <= length - offset;
  if (!inPlace || !fits || (piece.empty() && length != 0)) return false;
  if (offset == 0) bytes_.clear();
  length_ = length;
  bytes_ += piece;
  return true;
}

String8 operator+(String8 const& a, String8 const& b) { return std::string(a.view()).append(b.view()); }

std::ostream& operator<<(std::ostream& stream, String8 const& text) { return stream << text.view(); }

String8 format(char const* pattern, ...) {
  std::va_list arguments;
  va_start(arguments, pattern);
  int const size = std::vsnprintf(nullptr, 0, pattern, arguments);
  va_end(arguments);
  if (size < 0) throwRangeException("format");

  std::string text(static_cast<std::size_t>(size), '\0');
  va_start(arguments, pattern);
  std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
  va_end(arguments);
  return text;
}

}  // namespace Kiv
