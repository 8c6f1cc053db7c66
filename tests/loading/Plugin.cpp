// The part of UndescribedTest that needs the model's headers. It reports through the host's GoogleTest.

#include <Vornel.h>
#include <gtest/gtest.h>
#include <support/Links.h>

using namespace Hardware;
using namespace Hardware::PowerSupply;

extern "C" void useTheModel() {
  // The supply goes out first, so its descriptor has to be announced on demand, through the root's attribute.
  auto const config = Pmbus::configFactory("chassis");
  auto const bus = config->veshDescIs("bus", nullptr, DovexAccelId(), SmbusId(7), SmbusDeviceId(), {}, false, {}, {},
                                      false, {}, DovexAgentId());
  config->powerSupplyIs(1, 0, 0, bus, Fru::GenerationId(), nullptr)->directMIs(5);

  Kiv::Link owner, reader;
  owner.publish(config);
  Testing::settle(owner, reader);

  auto const mirror = reader.mirror<Pmbus::Config>("chassis");
  ASSERT_TRUE(mirror && mirror->powerSupply(1) && mirror->veshDesc("bus"));
  EXPECT_EQ(mirror->powerSupply(1)->directM(), 5);
  EXPECT_EQ(mirror->powerSupply(1)->veshDesc(), mirror->veshDesc("bus"));
  EXPECT_EQ(mirror->veshDesc("bus")->busId().value(), 7);

  // This error is reported with the attribute's descriptor, and there is none.
  mirror->powerSupply(1)->directMIs(6);
  EXPECT_NE(reader.lastError(), "");
}
