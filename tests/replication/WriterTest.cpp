#include <gtest/gtest.h>
#include <replication/config/ConfigAdapter.h>
#include <support/Stream.h>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply::Pmbus;

TEST(Writer, ChangeIsHeldBackWithoutRoomAndAnsweredOnRequest) {
  auto const supply = Kiv::create<PmbusDevice>(1U, 0U, 0U, nullptr, Fru::GenerationId(1), nullptr);
  Stream stream;
  auto const adapter = stream.bind(supply);
  Records const seven{Record::fixed(readersId(1), 387, Bytes().u16(7))};

  stream.out->noRoom = true;
  supply->directMIs(7);
  EXPECT_EQ(stream.written(), Records());
  EXPECT_EQ(stream.drain(), seven);

  EXPECT_EQ(stream.answer(adapter, 387, Bytes().u16(8)), 0U);
  EXPECT_EQ(stream.written(), seven);
  stream.apply(adapter, 387, Bytes().u16(8));
  EXPECT_EQ(supply->directM(), 8);
}

}  // namespace
}  // namespace Testing
