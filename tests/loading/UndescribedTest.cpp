/*
 * Loads the model while the transcript is disabled, then enables it and lets a plugin use the
 * model. The types must work under their full names, yet have no attributes and leave the
 * transcript empty.
 */
#include "Host.h"

namespace Testing {
namespace {

TEST(Loading, WithTheReactorInactiveLeavesTypesThatWorkButAreNeverDescribed) {
  auto const transcript = Kiv::create<Transcript>();
  transcript->enabledIs(false);
  load(MODEL_LIBRARY);

  transcript->enabledIs(true);
  auto const useTheModel = reinterpret_cast<void (*)()>(dlsym(load(PLUGIN_LIBRARY), "useTheModel"));
  ASSERT_NE(useTheModel, nullptr);
  useTheModel();

  EXPECT_EQ(transcript->text(), "");
  for (char const* name : typeNames) {
    auto const* const type = Kiv::KivType::typeNode(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(type->fullName(), name);
    EXPECT_TRUE(type->attributeQ().empty()) << name;
  }
}

}  // namespace
}  // namespace Testing
