/*
 * Loads the model while the introspection reactor is active and compares what the reactor reported
 * with the schema file. The types must be unknown before the load; afterwards each must have
 * attributes that can also be found by name.
 */
#include <Kiv/Entity.h>

#include <fstream>
#include <sstream>

#include "Host.h"

namespace Testing {
namespace {

TEST(Loading, DescribesTheWholeSchemaInOrderAndOnce) {
  for (char const* name : typeNames) ASSERT_EQ(Kiv::KivType::typeNode(name), nullptr) << name;
  EXPECT_TRUE(Kiv::IntrospectionReactor::global()->isActive());
  // Makes itself the reactor's target on construction, so it has to exist before the library is
  // loaded.
  auto const transcript = Kiv::create<Transcript>();

  // Unloading takes nothing back: the descriptors still work, and loading again has nothing to add.
  dlclose(load(MODEL_LIBRARY));
  EXPECT_EQ(Kiv::KivType::typeNode("Hardware::PowerSupply::Pmbus::Config")->newEntity("made", nullptr)->name(), "made");
  load(MODEL_LIBRARY);

  std::ostringstream expected;
  expected << std::ifstream(SCHEMA_FILE).rdbuf();
  EXPECT_EQ(transcript->text(), expected.str());

  for (char const* name : typeNames) {
    auto const* const type = Kiv::KivType::typeNode(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_FALSE(type->attributeQ().empty()) << name;
    for (auto const& attribute : type->attributeQ()) {
      EXPECT_EQ(type->type_Attr().attr(attribute->name()), attribute.get()) << name << ' ' << attribute->name();
    }
  }
}

}  // namespace
}  // namespace Testing
