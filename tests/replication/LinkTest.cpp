#include <gtest/gtest.h>
#include <support/Links.h>
#include <support/Trees.h>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;

TEST(Link, PublishedTreeAppearsAtThePeer) {
  auto const config = Pmbus::configFactory("chassis");
  auto const supply = config->powerSupplyIs(1, 0x50, 0, nullptr, Fru::GenerationId(1), nullptr);
  supply->validRegisterValuesIs("VOUT_MODE")->validValuesIs(0x17, true);
  supply->fanIs(FanId(2), Kiv::create<Environment::Cooling::FanConfig>("fan"), nullptr);

  Kiv::Link owner({.bufferSize = 256});
  Kiv::Link reader;
  owner.publish(config);
  carry(owner, reader);

  EXPECT_EQ(dump(reader.mirror<Pmbus::Config>("chassis")), dump(config));
  EXPECT_TRUE(reader.output().empty());
}

}  // namespace
}  // namespace Testing
