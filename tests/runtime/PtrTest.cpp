/*
 * Checks the intrusive reference count behind Ptr: when it changes, what happens as it reaches
 * zero, and which states hold off destruction. Counted reports its end through a shared counter
 * and two callbacks, one run at zero references and one in the destructor, so that tests can act
 * at those moments.
 */
#include <Kiv/PtrInterface.h>
#include <gmock/gmock.h>

#include <functional>

namespace Testing {
namespace {

using Kiv::Ptr;

struct Counted : Kiv::PtrInterface {
  explicit Counted(int& deaths) : deaths(deaths) {}
  ~Counted() override {
    // Counted before the callback runs, so atZero sees 0 deaths.
    ++deaths;
    if (atDeath) atDeath(this);
  }
  void zeroReferencesIs(bool) override {
    if (atZero) atZero(this);
  }

  int& deaths;
  std::function<void(Counted*)> atZero, atDeath;
  Ptr<Counted> next;
};

class Pointers : public testing::Test {
 protected:
  int deaths = 0;
  Ptr<Counted> object = Kiv::create<Counted>(deaths);
};

TEST_F(Pointers, CopiesCountAndMovesDoNot) {
  EXPECT_EQ(object->references(), 1U);
  Ptr<Counted> copy = object;
  Ptr<Kiv::PtrInterface const> base = object;
  EXPECT_EQ(object->references(), 3U);
  EXPECT_EQ(base, copy);

  base = std::move(copy);
  EXPECT_EQ(object->references(), 2U);
  object = nullptr;
  EXPECT_EQ(deaths, 0);
  base = nullptr;
  EXPECT_EQ(deaths, 1);
}

TEST_F(Pointers, AssignmentTakesTheNewCountBeforeItDropsTheOld) {
  Ptr<Counted> const& alias = object;
  object = alias;
  EXPECT_EQ(deaths, 0);

  object->next = Kiv::create<Counted>(deaths);
  Counted* const second = object->next.get();
  // The first object dies during the assignment below, and by then the pointer must already hold
  // the second.
  object->atDeath = [&](Counted*) { EXPECT_EQ(object, second); };
  object = object->next;
  EXPECT_EQ(deaths, 1);
  // The dying object's own next has let go of the second by now.
  EXPECT_EQ(object->references(), 1U);
}

TEST_F(Pointers, ADyingObjectCanBePointedToAndDiesOnce) {
  int zeroes = 0;
  // The parameter makes a temporary Ptr from the raw pointer, so the count leaves zero and returns
  // to it. That must not start a second destruction.
  object->atZero = [&](Ptr<Counted> const&) {
    ++zeroes;
    EXPECT_EQ(deaths, 0);
  };
  object->atDeath = [](Ptr<Counted> const&) {};
  object = nullptr;
  EXPECT_EQ(zeroes, 1);
  EXPECT_EQ(deaths, 1);
}

TEST_F(Pointers, APointerKeptAtZeroSavesTheObject) {
  Ptr<Counted> saved;
  object->atZero = [&](Counted* self) { saved = self; };
  object = nullptr;
  ASSERT_EQ(deaths, 0);
  EXPECT_EQ(saved->references(), 1U);

  // Otherwise the callback would save the object again.
  saved->atZero = nullptr;
  saved = nullptr;
  EXPECT_EQ(deaths, 1);
}

TEST_F(Pointers, ANondestructingObjectLivesUntilThatIsUndone) {
  Counted* const raw = object.get();
  raw->isNondestructingIs(true);
  // Setting it twice has no added effect: one call with false undoes it.
  raw->isNondestructingIs(true);
  EXPECT_EQ(raw->references(), 1U);
  object = nullptr;
  object = raw;
  object = nullptr;
  ASSERT_EQ(deaths, 0);

  // With no reference left, lifting the state destroys the object at once.
  raw->isNondestructingIs(false);
  EXPECT_EQ(deaths, 1);
}

TEST_F(Pointers, StateBitsAreNoPartOfTheCount) {
  object->kivMarkedForDeletionIs(true);
  object->kivMarkedForDeletionIs(true);
  object->hasNotificationActiveIs(false);
  EXPECT_TRUE(object->kivMarkedForDeletion());
  EXPECT_FALSE(object->hasNotificationActive());
  EXPECT_FALSE(object->isNondestructing());
  EXPECT_EQ(object->references(), 1U);
  object = nullptr;
  EXPECT_EQ(deaths, 1);
}

TEST_F(Pointers, AValidPtrRefusesNull) {
  EXPECT_EQ(Kiv::ValidPtr<Counted>(object), object);
  EXPECT_THAT([] { return Kiv::ValidPtr<Counted>(Kiv::Ptr<Counted>()); },
              testing::ThrowsMessage<Kiv::RangeException>(testing::StrEq("null ValidPtr")));
}

}  // namespace
}  // namespace Testing
