/*
 * Checks the string type and the text form of values. Writing quotes and escapes strings, and
 * reading must give back the same value. A whole text is read as exactly one value, while the
 * sequence reader moves an iterator along and takes one item at a time.
 */
#include <Kiv/Strep.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace Testing {
namespace {

using namespace std::string_view_literals;
using Kiv::RangeException;
using Kiv::strepToValue;
using Kiv::String8;
using Kiv::valueToStrep;

TEST(Text, HoldsAndComparesAnyBytes) {
  String8 const text = "a\0\xff"sv;
  EXPECT_EQ(text.size(), 3U);
  EXPECT_EQ(text, String8("a\0"sv) + "\xff");
  EXPECT_EQ(text.hash(), Kiv::Name("a\0\xff"sv).hash());
  EXPECT_NE(text, "a");
  EXPECT_NE(text, "A\0\xff"sv);
  // Bytes compare as unsigned: as signed char, 0xff would be -1 and sort before 0x7f.
  EXPECT_LT(String8("a\0\x7f"sv), text);
  EXPECT_EQ(String8(""), String8());

  std::ostringstream stream;
  stream << text << String8();
  EXPECT_EQ(stream.str(), "a\0\xff"sv);
}

TEST(Text, FormatHasNoLengthLimit) {
  std::string const wide(5000, 'x');
  EXPECT_EQ(Kiv::format("%s/%d", wide.c_str(), -1), wide + "/-1");
}

TEST(TextForm, OfEachKindOfValue) {
  EXPECT_EQ(valueToStrep(true), "true");
  EXPECT_EQ(valueToStrep(Kiv::U8{65}), "65");
  EXPECT_EQ(valueToStrep(~Kiv::U64{0}), "18446744073709551615");
  EXPECT_EQ(valueToStrep(2.5), "2.5");
  EXPECT_EQ(valueToStrep(String8("it's a\\\n")), R"('it\'s a\\\x0a')");
  EXPECT_EQ(valueToStrep(Kiv::Ptr<Kiv::Entity>()), "null");
}

TEST(TextForm, ReadsBackAsTheSameValue) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  // The last text is a backslash followed by x41. It must come back as those four characters and
  // not as the letter A.
  for (String8 const& text : {String8(everyByte), String8(), String8("\\x41")}) {
    EXPECT_EQ(strepToValue<String8>(valueToStrep(text)), text);
  }
  for (double const number : {0.1, 1.0 / 3, -2.2250738585072014e-308, HUGE_VAL}) {
    EXPECT_EQ(strepToValue<double>(valueToStrep(number)), number);
  }
  EXPECT_EQ(strepToValue<Kiv::U8>("255"), 255);
  EXPECT_FALSE(strepToValue<bool>("false"));
}

TEST(TextForm, ItemsAreReadOneAfterAnother) {
  String8 const text = "bare 'two words'  7";
  auto at = text.begin();
  // The null pointer only selects the type to read.
  EXPECT_EQ(sequenceToValue(at, text.end(), static_cast<String8*>(nullptr)), "bare");
  EXPECT_EQ(sequenceToValue(at, text.end(), static_cast<String8*>(nullptr)), "two words");
  EXPECT_EQ(sequenceToValue(at, text.end(), static_cast<Kiv::U16*>(nullptr)), 7);
  EXPECT_TRUE(at == text.end());
}

TEST(TextForm, RefusesWhatIsNotOneWholeValue) {
  // Open quotes, cut or bad escapes, and text after the first value.
  for (char const* text : {"'open", "'a\\", "'\\x4", "'\\xzz'", "'a'b", "a b"}) {
    EXPECT_THROW(strepToValue<String8>(text), RangeException) << text;
  }
  // 256 is one too many for a U8, and the last number is 2^64, one too many even for a U64.
  for (char const* text : {"", "256", "-1", "1x", "1.5", "18446744073709551616"}) {
    EXPECT_THROW(strepToValue<Kiv::U8>(text), RangeException) << text;
  }
  EXPECT_THROW(strepToValue<bool>("1"), RangeException);
  EXPECT_THROW(strepToValue<double>("2.5s"), RangeException);
}

}  // namespace
}  // namespace Testing
