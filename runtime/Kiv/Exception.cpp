#include <Kiv/Exception.h>

namespace Kiv {

char const* Exception::what() const noexcept { return text_.c_str(); }

void throwRangeException(String8 const& text) { throw RangeException(text); }
void throwNameInUseException(String8 const& text) { throw NameInUseException(text); }
void throwInternalException(String8 const& text) { throw InternalException(text); }

String8 currentExceptionText() {
  try {
    if (auto const current = std::current_exception()) std::rethrow_exception(current);
  } catch (std::exception const& exception) {
    return exception.what();
  } catch (...) {
    return "unknown exception";
  }
  return {};
}

}  // namespace Kiv
