// What reactors may do from inside Link::input.

#include <gmock/gmock.h>
#include <support/LinkPair.h>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;

struct LinkReentry : LinkPair, ::testing::Test {
  // The member initializers have run by now, so supply 1 is already in the tree when it is
  // published, and its copy can be looked up.
  LinkReentry() {
    publish(Kiv::Access::writable);
    copy = mirror()->powerSupply(1);
  }

  Kiv::Ptr<Supply> const supply = supplyIn(config, 1);
  Kiv::Ptr<Supply> copy;
};

TEST_F(LinkReentry, WhatAReactorWritesInAnswerGoesBack) {
  auto const clamp = whenDirectMChanges(supply, [&] {
    // 99 becomes 10 and 10 stays 10, so a further call of the reactor changes nothing more.
    supply->directMIs(std::min<Kiv::U16>(supply->directM(), 10));
    supply->powerLossValuesIs(1, true);
    supplyIn(config, 2, 1, descriptorIn(config, "a"));
  });

  copy->directMIs(99);
  sync();

  EXPECT_EQ(copy->directM(), 10);
  EXPECT_EQ(dump(mirror()), dump(config));
}

TEST_F(LinkReentry, AReactorMayDeleteTheMemberThatIsArriving) {
  // Removes whatever arrives in a slot. The record for the member's register value then comes in
  // for a supply that is already gone, and both ends must be left with two ids: the root and
  // supply 1.
  auto const veto = whenSuppliesChange(config, [&](Kiv::U32 slot) { config->powerSupplyDel(slot); });

  supplyIn(mirror(), 2)->validRegisterValuesIs("VOUT_MODE");
  sync();

  EXPECT_EQ(mirror()->powerSupply(2), nullptr);
  EXPECT_EQ(owner->demuxer().reactors(), 2U);
  EXPECT_EQ(reader->demuxer().reactors(), 2U);
}

TEST_F(LinkReentry, AReactorMayDropItselfAndTheEntityThatIsBeingWritten) {
  Lifeline const doomed(supplyIn(config, 2));
  sync();
  // The closure refers to the pointer that owns it. Clearing that pointer has to be its last step,
  // because the captures may not be used afterwards.
  Kiv::Ptr<Kiv::Entity::Notifiee> reactor = whenDirectMChanges(config->powerSupply(2), [&] {
    config->powerSupplyDel(2);
    reactor = nullptr;
  });

  mirror()->powerSupply(2)->directMIs(5);
  // Arrives after its target was deleted and has to be skipped; the write to supply 1 that follows
  // shows that the stream goes on.
  mirror()->powerSupply(2)->directBIs(6);
  copy->directMIs(7);
  sync();

  EXPECT_FALSE(doomed.alive());
  EXPECT_EQ(supply->directM(), 7);
  EXPECT_EQ(dump(mirror()), dump(config));
}

TEST_F(LinkReentry, AReactorMayPublish) {
  auto const statuses = hwPmbusPowerStatusDirFactory("status");
  auto const reactor = whenDirectMChanges(copy, [&] {
    // The reference is set before its directory is published, so it has to wait for the publish in
    // the next statement to give it a target.
    copy->pmbusStatusIs(statuses->pmbusStatusIs("psu1"));
    reader->publish(statuses);
  });

  supply->directMIs(5);
  sync();

  ASSERT_NE(supply->pmbusStatus(), nullptr);
  EXPECT_EQ(supply->pmbusStatus()->parent(), owner->mirror<HwPmbusPowerStatusDir>("status"));
}

TEST_F(LinkReentry, NestedInputAndOutputAreRefusedAndTheStreamGoesOn) {
  int calls = 0;
  auto const reactor = whenDirectMChanges(copy, [&] {
    // Outside a reactor this word would end the stream. Here the call is turned away before the
    // word counts, and lastError stays empty.
    EXPECT_THROW(reader->input(Bytes().u32(0)), Kiv::InternalException);
    EXPECT_THROW(reader->output(), Kiv::InternalException);
    ++calls;
    // Leaves the reactor but must not leave input. With two calls for the values 5 and 6, the
    // second shows that the first failure cost nothing.
    throw std::runtime_error("a reactor's own failure is not the stream's");
  });

  supply->directMIs(5);
  supply->directMIs(6);
  sync();

  EXPECT_EQ(calls, 2);
  EXPECT_EQ(copy->directM(), 6);
  EXPECT_EQ(reader->lastError(), "");
}

TEST_F(LinkReentry, AReactorMayDestroyTheLink) {
  struct Case {
    char const* during;
    std::function<void()> change;
  };
  // The order matters: the second case adds the supply that the third removes.
  Case const cases[] = {
      {"a scalar", [&] { config->powerSupply(1)->directMIs(5); }},
      {"a new member", [&] { supplyIn(config, 2); }},
      {"a removal", [&] { config->powerSupplyDel(2); }},
  };
  for (Case const& moment : cases) {
    SCOPED_TRACE(moment.during);
    connect();
    publish();
    auto const held = mirror();
    auto const onScalar = whenDirectMChanges(held->powerSupply(1), [&] { reader.reset(); });
    auto const onMember = whenSuppliesChange(held, [&](Kiv::U32) { reader.reset(); });
    moment.change();
    // Taken before directB changes. The mirror must stop at the record whose reactor destroyed the
    // link, so the later record must not show in it.
    std::string const expected = dump(config);
    // Adding one makes this a real change in every round, and so puts a record behind the one that
    // ends the link.
    supply->directBIs(static_cast<Kiv::U16>(supply->directB() + 1));

    // The call that was running when its link was destroyed still has to finish and report this.
    EXPECT_EQ(refusal(*reader, owner->output()), "link is closed: it was destroyed");

    EXPECT_EQ(dump(held), expected);
    // Entities that outlive the link may keep no adapter of it, neither on the root nor on its
    // members.
    EXPECT_TRUE(held->kivAdapters().empty());
    for (auto const& member : held->powerSupply()) EXPECT_TRUE(member->kivAdapters().empty());
  }
}

}  // namespace
}  // namespace Testing
