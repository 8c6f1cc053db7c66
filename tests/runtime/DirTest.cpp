/*
 * Checks how named entities are found by path through the tree of directories below a global root,
 * and who keeps whom alive. A directory owns its entries, while an entry's link to its parent does
 * not count as a reference.
 */
#include <Kiv/Dir.h>
#include <Kiv/Strep.h>
#include <gtest/gtest.h>

namespace Testing {
namespace {

using Kiv::create;
using Kiv::Dir;
using Kiv::Entity;

TEST(Dir, AnEntitysTextFormLeadsBackToIt) {
  auto const rack = create<Dir>("rack");
  auto const chassis = create<Entity>("chassis 1");
  Dir::root().entryIs(rack);
  rack->entryIs(chassis);

  EXPECT_EQ(valueToStrep(chassis), "'/rack/chassis 1'");
  EXPECT_EQ(Kiv::strepToValue<Kiv::Ptr<Entity>>(valueToStrep(chassis)), chassis);
  for (char const* path : {"", "/", "null", "rack", "/Rack", "/rack/", "/rack/chassis 1/below"}) {
    EXPECT_EQ(Dir::lookup(path), nullptr) << path;
  }

  // The root outlives the test, so the entry has to be taken out again.
  EXPECT_EQ(Dir::root().entryDel("rack"), rack);
  EXPECT_EQ(Dir::root().entryDel("rack"), nullptr);
  EXPECT_EQ(Dir::lookup("/rack/chassis 1"), nullptr);
  // The rack is still held here, so it remains the parent, but without the root the name has no
  // leading slash.
  EXPECT_EQ(chassis->fullName(), "rack/chassis 1");
}

TEST(Dir, AnEntityHasOneParentAndOutlivesIt) {
  auto dir = create<Dir>("dir");
  auto const entity = create<Entity>("entity");
  auto const namesake = create<Entity>("entity");
  dir->entryIs(entity);

  EXPECT_THROW(dir->entryIs(namesake), Kiv::NameInUseException);
  EXPECT_THROW(create<Dir>("other")->entryIs(entity), Kiv::NameInUseException);
  EXPECT_EQ(dir->entry("entity")->entity(), entity);
  EXPECT_EQ(entity->parent(), dir);
  EXPECT_EQ(namesake->parent(), nullptr);

  dir = nullptr;
  EXPECT_EQ(entity->parent(), nullptr);
  EXPECT_EQ(entity->references(), 1U);
}

}  // namespace
}  // namespace Testing
