#include <Kiv/Dir.h>
#include <Kiv/Strep.h>

#include <array>
#include <charconv>

namespace Kiv {
namespace {

using Position = String8::IteratorConst;

constexpr char quote = '\'';
constexpr char escape = '\\';

template <class Number, class... Base>
Number parse(std::string_view text, Base... base) {
  Number number{};
  auto const [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
  if (error != std::errc() || stop != text.data() + text.size()) {
    throwRangeException("not a number: " + valueToStrep(String8(text)));
  }
  return number;
}

char take(Position& at, Position const& end) {
  if (at == end) throwRangeException("unterminated text");
  char const byte = *at;
  ++at;
  return byte;
}

String8 takeText(Position& at, Position const& end) { return sequenceToValue(at, end, static_cast<String8*>(nullptr)); }

}  // namespace

String8 valueToStrep(bool value) { return value ? "true" : "false"; }

String8 valueToStrep(U64 value) { return std::to_string(value); }

String8 valueToStrep(double value) {
  std::array<char, 32> digits;
  return std::string_view(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

String8 valueToStrep(void* value) { return format("%p", value); }

String8 valueToStrep(String8 const& value) {
  std::string text(1, quote);
  for (char const byte : value.view()) {
    if (byte < ' ' || byte > '~') {
      text += format("\\x%02x", static_cast<U8>(byte)).view();
      continue;
    }
    if (byte == quote || byte == escape) text += escape;
    text += byte;
  }
  return text + quote;
}

String8 valueToStrepOfRawPtr(Entity const* entity) { return entity ? valueToStrep(entity->fullName()) : "null"; }

String8 sequenceToValue(Position& at, Position const& end, String8*) {
  while (at != end && *at == ' ') ++at;
  std::string text;
  if (at == end || *at != quote) {
    while (at != end && *at != ' ') text += take(at, end);
    return text;
  }

  ++at;
  for (char byte = take(at, end); byte != quote; byte = take(at, end)) {
    if (byte == escape && (byte = take(at, end)) == 'x') {
      std::string const digits{take(at, end), take(at, end)};
      byte = static_cast<char>(parse<U8>(digits, 16));
    }
    text += byte;
  }
  return text;
}

bool sequenceToValue(Position& at, Position const& end, bool*) {
  String8 const word = takeText(at, end);
  if (word != "true" && word != "false") throwRangeException("not a bool: " + valueToStrep(word));
  return word == "true";
}

U64 sequenceToValue(Position& at, Position const& end, U64*) { return parse<U64>(takeText(at, end).view()); }

double sequenceToValue(Position& at, Position const& end, double*) { return parse<double>(takeText(at, end).view()); }

Ptr<Entity> sequenceToValue(Position& at, Position const& end, Ptr<Entity>*) {
  return Dir::lookup(takeText(at, end).view());
}

}  // namespace Kiv
