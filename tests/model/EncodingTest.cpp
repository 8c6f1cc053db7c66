/*
 * Covers the conversions of PmbusEncoding to and from numbers, plain names and quoted strings, and
 * the refusal of input that matches no enumerator exactly. Printing takes any number, while
 * converting back throws the one exception that all the refusals here share.
 */
#include <Vornel.h>
#include <gmock/gmock.h>

#include <iomanip>
#include <sstream>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply::Pmbus;

auto const isRefused = testing::ThrowsMessage<Kiv::RangeException>(testing::StrEq("PmbusEncoding"));

TEST(Encoding, EnumeratorsConvertToAndFromNumbersAndNames) {
  // The names stand in numeric order from 0, so the place in the list is the expected value.
  Kiv::U32 number = 0;
  for (Kiv::String8 const name : {"pmbusEncodingLinear11", "pmbusEncodingLinear11UnsignedMantissa",
                                  "pmbusEncodingLinear16", "pmbusEncodingDirect11", "pmbusEncodingDirect16"}) {
    PmbusEncoding const value = PmbusEncodingInstance(number);
    EXPECT_EQ(Kiv::U32{value}, number++);
    EXPECT_EQ(stringValue(value), name);
    EXPECT_EQ(valueToStrep(value), "'" + name + "'");
    EXPECT_EQ(PmbusEncodingInstance(name), value);
    EXPECT_EQ(Kiv::strepToValue<PmbusEncoding>(valueToStrep(value)), value);
  }
}

TEST(Encoding, AnyNumberPrintsUnpadded) {
  EXPECT_EQ(valueToStrep(PmbusEncoding{5}), "'PmbusEncoding(5)'");
  std::ostringstream stream;
  // The width of 40 would pad an ordinary string, and 4294967295 comes out as -1 because the
  // number is printed as signed.
  stream << std::setw(40) << pmbusEncodingLinear16 << PmbusEncoding{4294967295};
  EXPECT_EQ(stream.str(), "pmbusEncodingLinear16PmbusEncoding(-1)");
}

TEST(Encoding, OnlyExactEnumeratorsConvert) {
  EXPECT_THAT([] { PmbusEncodingInstance(5); }, isRefused);
  for (char const* name :
       {"PmbusEncodingDirect16", "'pmbusEncodingDirect16'", "pmbusEncodingDirect16 ", "", "PmbusEncoding(4)"}) {
    EXPECT_THAT([&] { PmbusEncodingInstance(name); }, isRefused) << name;
  }
  EXPECT_THAT([] { Kiv::strepToValue<PmbusEncoding>("'linear'"); }, isRefused);
}

}  // namespace
}  // namespace Testing
