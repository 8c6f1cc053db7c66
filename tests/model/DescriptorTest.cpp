/*
 * Holds the descriptors of nine model types against one table: each must be found by its full
 * name, link to the expected base and be listed there once, and make an entity by name only where
 * the table marks a root. Every row goes through the same loop, and a row without a base skips the
 * look at the base's list.
 */
#include <Kiv/Dir.h>

#include "Reactors.h"

namespace Testing {
namespace {

using Kiv::KivType;

TEST(Descriptors, EachStandsBelowItsBaseAndOnlyRootsAreMadeByName) {
  KivType const* const entity = Kiv::Entity::_fwkType();
  struct {
    char const* fullName;
    KivType const* type;
    KivType const* base;
    bool isRoot;
  } const cases[] = {
      {"Hardware::PowerSupply::Pmbus::Config", Pmbus::Config::_fwkType(), entity, true},
      {"Hardware::PowerSupply::HwPmbusPowerStatusDir", HwPmbusPowerStatusDir::_fwkType(), entity, true},
      {"Inventory::Pmbus::PowerFuseRelay", Inventory::Pmbus::PowerFuseRelay::_fwkType(), entity, true},
      {"Hardware::PowerSupply::Pmbus::PmbusDevice", PmbusDevice::_fwkType(), Device::_fwkType(), false},
      {"Hardware::PowerSupply::Pmbus::ValidRegisterValues", Pmbus::ValidRegisterValues::_fwkType(), entity, false},
      {"Hardware::PowerSupply::Pmbus::PowerFuseRelay", Pmbus::PowerFuseRelay::_fwkType(), entity, false},
      {"Hardware::PowerSupply::HwPmbusPowerStatus", HwPmbusPowerStatus::_fwkType(), Status::_fwkType(), false},
      {"Hardware::PowerSupply::MfrData", MfrData::_fwkType(), entity, false},
      {"Hardware::PowerSupply::Pmbus::PmbusEncoding", Pmbus::_fwkType_PmbusEncoding(), nullptr, false},
  };
  auto const dir = create<Kiv::Dir>("dir");

  for (auto const& [fullName, type, base, isRoot] : cases) {
    SCOPED_TRACE(fullName);
    EXPECT_EQ(KivType::typeNode(fullName), type);
    EXPECT_THAT(fullName, testing::EndsWith(("::" + type->name()).c_str()));
    EXPECT_TRUE(type->isNondestructing());
    EXPECT_EQ(type->baseType(), base);
    if (base) {
      EXPECT_THAT(base->derivedTypeQ(), testing::Contains(type).Times(1));
    }

    if (!isRoot) {
      // A type that is no root refuses with an exception, and the row ends here because there is
      // no entity to look at.
      EXPECT_THROW(type->newEntity("made", dir.get()), Kiv::InternalException);
      continue;
    }
    auto const root = type->newEntity("made", dir.get());
    EXPECT_EQ(root->fwkType(), type);
    EXPECT_EQ(root->fullName(), "made");
    // The one reference is that of the local pointer: the directory given to newEntity adds none
    // of its own.
    EXPECT_EQ(root->references(), 1U);
  }
  EXPECT_EQ(PmbusDevice::_fwkType()->size(), sizeof(PmbusDevice));
}

}  // namespace
}  // namespace Testing
