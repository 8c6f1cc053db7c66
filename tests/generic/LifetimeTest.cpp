// Who keeps whom alive. The sanitizers check what the expectations cannot.

#include <algorithm>
#include <array>
#include <optional>

#include "Tool.h"

namespace Testing {
namespace {

/// A weak reactor, which has a notifier exactly as long as the entity lives.
Ptr<Kiv::Entity::Notifiee> witnessOf(Ptr<Kiv::Entity> const& entity) {
  auto witness = create<Kiv::Entity::Notifiee>();
  // Made weak before it gets its notifier, so that the witness does not keep alive what it
  // watches.
  witness->isWeakReferenceIs(true);
  witness->notifierIs(entity);
  return witness;
}

// Says where the drops happen: from the test itself, with or without a deferred report
// outstanding, or from inside the recorder's callback, during an immediate report or a drain.
enum class When { atRest, withAReplayDue, inANotification, inAReplay };

/// All that a tool can hold of one supply.
struct Holdings {
  enum Part { entity, interface, iterator, observer, activity };

  explicit Holdings(bool deferred) : drained(deferred ? create<Kiv::ActivityConfig>() : nullptr) {
    supply->validRegisterValuesIs("PAGE");
    at = tool->attributeIterator(401);
    recorder = observe(tool, drained);
  }

  void drop(Part part) {
    if (part == entity) supply = nullptr;
    if (part == interface) tool = nullptr;
    if (part == iterator) at.reset();
    if (part == observer) recorder = nullptr;
    if (part == activity) drained = nullptr;

    // Whatever is left still works.
    if (tool) {
      EXPECT_EQ(text(run(tool, "slot", opGet)), "1");
    }
    if (at) {
      EXPECT_EQ(text(run(at->obj(), "regName", opGet)), "'PAGE'");
      // Steps a copy, so that the held iterator stays on PAGE for the next check. PAGE is the only
      // member, so one step must reach the end.
      EXPECT_FALSE(++GenericIf::AttributeIterator(*at));
    }
  }

  Ptr<PmbusDevice> supply = newSupply();
  Generic tool = wrap(supply);
  std::optional<GenericIf::AttributeIterator> at;
  Ptr<Kiv::ActivityConfig> drained;
  Ptr<Recorder> recorder;
};

TEST(GenericLifetime, EverythingMayBeDroppedInAnyOrderAtAnyTime) {
  for (When const when : {When::atRest, When::withAReplayDue, When::inANotification, When::inAReplay}) {
    // next_permutation visits every order only if it starts from the sorted one, so this list must
    // keep the order of the enum: 120 orders in each of the four situations.
    std::array order{Holdings::entity, Holdings::interface, Holdings::iterator, Holdings::observer, Holdings::activity};
    do {
      SCOPED_TRACE(testing::Message() << static_cast<int>(when) << ", " << testing::PrintToString(order));
      Holdings held(when != When::inANotification);
      auto const witness = witnessOf(held.supply);
      auto const dropAll = [&] {
        for (auto const part : order) held.drop(part);
      };

      // In the two callback cases this drops the recorder from inside its own report, and the
      // interface and activity along with it.
      held.recorder->once = dropAll;
      if (when != When::atRest) run(held.tool, "powerLossValues", opSet, wrap(U16{5}), wrap(true));
      if (when == When::inAReplay) {
        // A second changed attribute makes the drain replay all of them, so the drop comes with
        // more of the replay still ahead.
        held.supply->directMIs(1);
        held.drained->drain();
      }
      if (when == When::atRest || when == When::withAReplayDue) dropAll();

      ASSERT_EQ(witness->rawNotifier(), nullptr);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(GenericLifetime, AnOperationOutlivesTheLastHolderOfItsEntity) {
  struct Row {
    char const* attribute;
    OpId op;
    Generic index, value;
    char const* result;
  };
  for (Row const& row : std::vector<Row>{{"ready", opSet, nullptr, wrap(true), "null"},
                                         {"pmbusStatus", opSet, nullptr, nullptr, "null"},
                                         {"powerLossValues", opDel, wrap(U16{5}), nullptr, "true"},
                                         {"validRegisterValues", opSet, nullptr, list({wrap(String8("new"))}), "'new'"},
                                         {"fan", opDel, wrap(FanId(1)), nullptr, "'fan1'"}}) {
    SCOPED_TRACE(row.attribute);
    auto supply = newSupply();
    supply->pmbusStatusIs(create<HwPmbusPowerStatus>("ps1"));
    supply->powerLossValuesIs(5, true);
    supply->fanIs(FanId(1), nullptr, nullptr);
    auto const witness = witnessOf(supply);
    // exchange leaves supply null, so tool is now the last holder of the entity. The recorder
    // drops it in the middle of run, which must still return its result, such as the true that was
    // stored under key 5.
    Generic tool = wrap(std::exchange(supply, nullptr));
    auto const recorder = observe(tool);
    recorder->once = [&] { tool = nullptr; };

    EXPECT_EQ(text(run(tool, row.attribute, row.op, row.index, row.value)), row.result);
    EXPECT_EQ(witness->rawNotifier(), nullptr);
    EXPECT_EQ(recorder->notifier(), nullptr);
  }
}

TEST(GenericLifetime, WhatIsDroppedAheadOfItsTurnIsNotTold) {
  struct Counter : GenericIf::Observer {
    explicit Counter(int& calls, Ptr<Kiv::ActivityConfig> const& activity) : Observer(activity), calls(calls) {}
    void onAttribute(Kiv::AttributeId, Ptr<GenericIf const> const&) override { ++calls; }
    // A reference, because the count is read after the Counter is gone.
    int& calls;
  };

  for (auto const& activity : {Ptr<Kiv::ActivityConfig>(), create<Kiv::ActivityConfig>()}) {
    auto const supply = newSupply();
    Generic const first = wrap(supply);
    Generic second = wrap(supply);
    Generic const third = wrap(supply);
    auto const dropper = observe(first, activity);
    int calls = 0;
    auto dropped = create<Counter>(calls, activity);
    dropped->notifierIs(first);
    auto const orphan = observe(second, activity);
    auto const last = observe(third, activity);
    // Runs first of all observers and removes two that are still due: another on the same
    // interface, and a whole interface further on. third must still be reached past the gap.
    dropper->once = [&] {
      dropped = nullptr;
      second = nullptr;
    };

    supply->directMIs(1);
    if (activity) activity->drain();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(orphan->heard(), Texts());
    EXPECT_EQ(last->heard(), Texts{"387"});
    EXPECT_EQ(supply->reactors().size(), 2U);
  }
}

TEST(GenericLifetime, AnIteratorStaysWithItsEntityWhenTheInterfaceMovesOn) {
  auto supply = newSupply();
  supply->powerLossValuesIs(2, true);
  supply->powerLossValuesIs(1, true);
  Generic const tool = wrap(std::exchange(supply, nullptr));
  // Stands on 2, which comes before 1 in bit-reversed order. notifierIs then takes the interface
  // off the old supply, which leaves the iterator as its only holder.
  auto at = tool->attributeIterator(403);
  tool->notifierIs(newSupply());
  EXPECT_EQ(text((++at).key()), "1");
}

}  // namespace
}  // namespace Testing
