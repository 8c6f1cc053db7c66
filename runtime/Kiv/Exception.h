#pragma once

#include <Kiv/String8.h>

#include <exception>

namespace Kiv {

/// The base of every exception that the runtime and the models raise. `what()` is its text.
class Exception : public std::exception {
 public:
  /// The families of exceptions that an Expect scope can name.
  enum class Id : U32 { any = 0, range = 12, nameInUse = 16, attrLogWrite = 48 };

  explicit Exception(String8 text) : text_(std::move(text)) {}

  char const* what() const noexcept override;
  String8 const& text() const { return text_; }

 private:
  String8 text_;
};

/// A value lies outside its type.
struct RangeException : Exception {
  using Exception::Exception;
};

/// A member exists under this key with other constructor parameters.
struct NameInUseException : Exception {
  using Exception::Exception;
};

/// A caller or a peer broke a rule of the runtime.
struct InternalException : Exception {
  using Exception::Exception;
};

/// A change to a read-only mirror was made locally and cannot be sent.
struct ReadOnlyException : Exception {
  using Exception::Exception;
};

/// Received bytes are not a valid stream.
struct MalformedStreamException : Exception {
  using Exception::Exception;
};

/// A received reference names an entity of the wrong type.
struct AttrLogEntityException : Exception {
  using Exception::Exception;
};

/// The output gave up the open record; writing it again from its header can succeed.
struct AttrLogRecordException : Exception {
  using Exception::Exception;
};

/// The entity is not on the stream yet, so no record can name it.
struct EntityIdUnavailableException : Exception {
  using Exception::Exception;
};

[[noreturn]] void throwRangeException(String8 const& text);
[[noreturn]] void throwNameInUseException(String8 const& text);
[[noreturn]] void throwInternalException(String8 const& text);

/// The text of the exception that is being handled, whatever its type. Call it from a catch block.
String8 currentExceptionText();

/// Marks a scope whose caller catches the exceptions of one family as a matter of course. The runtime logs
/// no exception, expected or not, so the scope only documents and costs nothing.
class Expect {
 public:
  explicit Expect(Exception::Id) {}
  Expect(Expect const&) = delete;
  Expect& operator=(Expect const&) = delete;
};

}  // namespace Kiv
