// What observers hear: at once, or when the host drains their activity.

#include <stdexcept>

#include "Tool.h"

namespace Testing {
namespace {

/// What a supply reports when all its attributes are replayed, given what its four collections report.
Texts replayOfAll(Texts const& sensorsAndFans, Texts const& tables, Texts const& values) {
  // Bounds are inclusive. The list is built in ascending id order because the tests compare it in
  // sequence; an empty argument leaves that collection's ids out.
  Texts all = sensorsAndFans;
  auto const append = [&](int first, int last) {
    for (int id = first; id <= last; ++id) all.push_back(std::to_string(id));
  };
  append(265, 266);
  append(387, 400);
  all.insert(all.end(), tables.begin(), tables.end());
  append(402, 402);
  all.insert(all.end(), values.begin(), values.end());
  append(404, 424);
  return all;
}

/// Throws at every change, and lets that escape again from its exception handler.
struct Thrower : GenericIf::Observer {
  using Observer::Observer;
  void onAttribute(Kiv::AttributeId, Ptr<GenericIf const> const&) override { throw std::runtime_error("broken"); }
  // Recorded before the rethrow, which would otherwise lose the entry. The bare throw needs an
  // exception that is being handled, so this may only be called from within a catch.
  void onNotificationException(Kiv::AttributeId id) override {
    failed.push_back(std::to_string(id));
    throw;
  }
  Texts failed;
};

struct Observed : testing::Test {
  Ptr<PmbusDevice> supply = newSupply();
  Generic tool = wrap(supply);
};

struct ImmediateObserver : Observed {
  Ptr<Recorder> recorder = observe(tool);
};

struct DeferredObserver : Observed {
  // Relies on heard giving only what came since it was last asked: a second drain without a change
  // must yield an empty list.
  Texts drain() {
    activity->drain();
    return recorder->heard();
  }

  Ptr<Kiv::ActivityConfig> activity = create<Kiv::ActivityConfig>();
  Ptr<Recorder> recorder = observe(tool, activity);
};

TEST_F(ImmediateObserver, HearsTypedWritesInOrderWithTheirKeys) {
  // Runs inside the report of pollInterval. The new value can already be read there, and the
  // nested write to ready is reported at once, so 266 comes right after 404.
  recorder->once = [&] {
    EXPECT_EQ(as<double>(run(recorder->notifier(), "pollInterval", opGet)), 2.5);
    supply->readyIs(true);
  };
  supply->pollIntervalIs(2.5);
  supply->fanIs(FanId(2), nullptr, nullptr);
  supply->powerLossValuesIs(1, true);
  supply->powerLossValuesIs(2, true);
  // Each key is reported on its own, in bit-reversed order: 2, then 1.
  supply->powerLossValuesDelAll();
  supply->validRegisterValuesIs("PAGE")->validValuesIs(1, true);
  EXPECT_EQ(recorder->heard(), (Texts{"404", "266", "264[2]", "403[1]", "403[2]", "403[2]", "403[1]", "401['PAGE']"}));
}

TEST_F(ImmediateObserver, HearsNothingWhileItsInterfaceIsInactiveOrParked) {
  tool->hasNotificationActiveIs(false);
  EXPECT_TRUE(supply->reactors().empty());
  supply->directMIs(1);
  tool->hasNotificationActiveIs(true);
  supply->directBIs(1);
  tool->kivDoZombieReactors(true);
  supply->directRIs(1);
  tool->kivDoZombieReactors(false);
  supply->readyIs(true);
  EXPECT_EQ(recorder->heard(), (Texts{"388", "266"}));
}

TEST_F(ImmediateObserver, ARevivedInterfaceIsAsParkingFoundIt) {
  for (bool const active : {true, false}) {
    tool->hasNotificationActiveIs(active);
    tool->kivDoZombieReactors(true);
    tool->kivDoZombieReactors(false);
    EXPECT_EQ(tool->hasNotificationActive(), active);
    EXPECT_EQ(supply->reactors().empty(), !active);
    // The second pass writes 2 where the first wrote 1, so that every write is a real change and
    // silence cannot come from an equal value. The first pass gives 387, the second 388.
    supply->directMIs(active ? 1 : 2);

    // Its switch still works, whichever state it was left in.
    tool->hasNotificationActiveIs(!active);
    EXPECT_EQ(supply->reactors().empty(), active);
    supply->directBIs(active ? 1 : 2);
  }
  EXPECT_EQ(recorder->heard(), (Texts{"387", "388"}));
}

TEST_F(ImmediateObserver, FollowsItsInterfaceToAnotherEntity) {
  set(tool, "ready", wrap(true));
  auto const other = newSupply();
  tool->notifierIs(other);
  EXPECT_FALSE(as<bool>(run(tool, "ready", opGet)));
  supply->directMIs(1);
  other->directBIs(1);

  // This has the supply's base type, but is no supply.
  auto const base = create<Device>(2U, 0U, 0U, nullptr, Fru::GenerationId(1));
  // A Device that is not a PmbusDevice leaves the interface without an entity: its text is null,
  // and it hears neither base nor the supply it stood for before.
  tool->notifierIs(base);
  base->readyIs(true);
  other->directRIs(1);
  EXPECT_EQ(text(tool), "null");
  EXPECT_EQ(recorder->heard(), (Texts{"266", "388"}));
}

TEST_F(ImmediateObserver, OneThatLeavesDuringAReportIsNotTold) {
  auto const leaving = observe(tool);
  auto const moving = observe(tool);
  auto const staying = observe(tool);
  Generic const elsewhere = wrap(Pmbus::configFactory("chassis"));
  // recorder was attached first and is told first, so both others leave before their turn. One has
  // no interface afterwards, the other a different one, and staying must still be told.
  recorder->once = [&] {
    leaving->notifierIs(nullptr);
    moving->notifierIs(elsewhere);
  };
  supply->directMIs(1);
  EXPECT_EQ(leaving->heard(), Texts());
  EXPECT_EQ(moving->heard(), Texts());
  EXPECT_EQ(staying->heard(), Texts{"387"});
}

TEST_F(ImmediateObserver, OneThatThrowsCostsTheOthersNothing) {
  // Attached ahead of later, so that later hears only if the report goes on past an exception that
  // even the handler throws again.
  auto const thrower = observe<Thrower>(tool);
  auto const later = observe(tool);
  supply->directMIs(1);
  EXPECT_EQ(thrower->failed, Texts{"387"});
  EXPECT_EQ(later->heard(), Texts{"387"});
}

TEST_F(ImmediateObserver, DoesNotShareAnInterfaceWithADeferredOne) {
  EXPECT_THROW(observe(tool, create<Kiv::ActivityConfig>()), Kiv::InternalException);
  supply->directMIs(1);
  EXPECT_EQ(recorder->heard(), Texts{"387"});
}

TEST_F(DeferredObserver, HearsOneAttributeOnceHoweverOftenItChanged) {
  EXPECT_TRUE(activity->idle());
  supply->pollIntervalIs(1);
  supply->pollIntervalIs(2);
  EXPECT_FALSE(activity->idle());
  EXPECT_EQ(drain(), Texts{"404"});
  EXPECT_TRUE(activity->idle());
  EXPECT_EQ(drain(), Texts());
}

TEST_F(DeferredObserver, HearsOneKeyByNameAndSeveralWithout) {
  U16 next = 0;
  // An 8-bit count that wrapped would take 256 for none and 257 for one.
  for (int const changes : {2, 255, 256, 257}) {
    // next runs on across the passes, so each key is new; the four passes use 0 to 769 and stay
    // clear of 5000.
    for (int i = 0; i < changes; ++i) supply->powerLossValuesIs(next++, true);
    EXPECT_EQ(drain(), Texts{"403"}) << changes;
    supply->powerLossValuesIs(5000, !supply->powerLossValues(5000));
    EXPECT_EQ(drain(), Texts{"403[5000]"}) << changes;
  }
}

TEST_F(DeferredObserver, SeveralAttributesReplayAllWithTheKeysThatAreKnown) {
  supply->powerLossValuesIs(5, true);
  supply->validRegisterValuesIs("a");
  supply->validRegisterValuesIs("b");
  supply->fanIs(FanId(3), nullptr, nullptr);
  // -1 marks several changed attributes whose deferred keys still count. One changed key is named,
  // as in 403[5]; two in the same collection, a and b, leave a bare 401; a collection without a
  // change, such as 263, is left out.
  EXPECT_EQ(tool->pendingAttributeId(), -1);
  EXPECT_EQ(drain(), replayOfAll({"264[3]"}, {"401"}, {"403[5]"}));

  supply->directMIs(1);
  supply->readyIs(true);
  EXPECT_EQ(drain(), replayOfAll({}, {}, {}));
  EXPECT_TRUE(activity->idle());
}

TEST_F(DeferredObserver, KeysOfAFormerEntityAreNotReplayed) {
  supply->powerLossValuesIs(5, true);
  auto const other = newSupply();
  tool->notifierIs(other);
  other->fanIs(FanId(3), nullptr, nullptr);
  // -2 marks a replay for which no key counts, since key 5 belonged to the former supply. Each
  // collection is then reported whole, even the fan 3 that was set on the new one.
  EXPECT_EQ(tool->pendingAttributeId(), -2);
  EXPECT_EQ(drain(), replayOfAll({"263", "264"}, {"401"}, {"403"}));

  other->powerLossValuesIs(9, true);
  EXPECT_EQ(drain(), Texts{"403[9]"});
}

TEST_F(DeferredObserver, AReplayOfAllLeavesOutWhatCannotChange) {
  auto const item = create<MfrData>("serial", U8{0});
  tool = wrap(item);
  recorder->notifierIs(tool);
  item->blockReadIs(false);
  item->bufIs(1);
  EXPECT_EQ(drain(), (Texts{"259", "261", "262", "263"}));
}

TEST(GenericReplay, EachTypeReplaysItsOwnAttributesInOrder) {
  auto const config = Pmbus::configFactory("chassis");
  auto const supply = config->powerSupplyIs(1, 0, 0, nullptr, Fru::GenerationId(1), nullptr);
  auto const dir = hwPmbusPowerStatusDirFactory("status");
  auto const status = dir->pmbusStatusIs("ps1");
  Texts const registers{"259", "260", "261", "262", "263", "264", "265", "266", "267", "268"};
  Texts statusWithoutKeys{"258"};
  statusWithoutKeys.insert(statusWithoutKeys.end(), registers.begin(), registers.end());
  struct Row {
    Ptr<Kiv::Entity> entity;
    Texts withKeys;     // -1, and no key was deferred
    Texts withoutKeys;  // -2
  };
  for (auto const& [entity, withKeys, withoutKeys] :
       std::vector<Row>{{config, {}, {"258", "259", "260"}},
                        {supply, replayOfAll({}, {}, {}), replayOfAll({"263", "264"}, {"401"}, {"403"})},
                        {supply->validRegisterValuesIs("PAGE"), {}, {"259"}},
                        {config->powerFuseRelayIs("r", "key", nullptr), {}, {}},
                        {dir, {}, {"258"}},
                        {status, registers, statusWithoutKeys},
                        {status->mfrDataIs("serial", 1), {"259", "261", "262", "263"}, {"259", "261", "262", "263"}},
                        {create<Inventory::Pmbus::PowerFuseRelay>("relay"), {"258", "259"}, {"258", "259"}}}) {
    Generic const tool = wrap(entity);
    SCOPED_TRACE(tool->type()->name());
    auto const recorder = observe(tool);
    // Setting the pending id by hand and calling handleNotification runs a replay without an
    // activity. It must end with the id back at 0, ready for the next change.
    for (auto const& [pending, expected] : {std::pair(-1, withKeys), std::pair(-2, withoutKeys)}) {
      tool->pendingAttributeIdIs(pending);
      tool->handleNotification(nullptr);
      EXPECT_EQ(recorder->heard(), expected) << pending;
      EXPECT_EQ(tool->pendingAttributeId(), 0);
    }
    // Neither a constructor parameter nor an id that the type lacks has anything to replay.
    for (int const pending : {6, 386, 9999}) {
      tool->pendingAttributeIdIs(pending);
      tool->handleNotification(nullptr);
      EXPECT_EQ(recorder->heard(), Texts()) << pending;
    }
  }
}

TEST_F(DeferredObserver, StillWaitsAfterAReplayThatEndedInSilence) {
  auto const config = Pmbus::configFactory("chassis");
  tool = wrap(config);
  recorder->notifierIs(tool);
  config->isNondestructingIs(true);
  config->powerFuseRelayIs("r", "key", nullptr);
  config->isNondestructingIs(false);
  EXPECT_EQ(drain(), Texts{"259['r']"});

  config->powerFuseRelayDel("r");
  // Silence here is the point: if the last replay had left the interface reporting at once, the
  // deletion would be heard before the drain.
  EXPECT_EQ(recorder->heard(), Texts());
  EXPECT_EQ(drain(), Texts{"259['r']"});
}

TEST_F(DeferredObserver, WhatItChangesWaitsForTheNextDrain) {
  supply->powerLossValuesIs(5, true);
  // Writes to the key's own attribute during its report; the change must be kept for the next
  // drain and neither be lost nor extend this one.
  recorder->once = [&] { supply->powerLossValuesIs(9, true); };
  EXPECT_EQ(drain(), Texts{"403[5]"});
  EXPECT_EQ(drain(), Texts{"403[9]"});
  EXPECT_TRUE(activity->idle());
}

TEST_F(DeferredObserver, AChangeInTheMiddleOfAReplayIsNotLost) {
  supply->directMIs(1);
  supply->directBIs(1);
  recorder->once = [&] {
    supply->tempSensorIs(TempSensorId(2), nullptr, nullptr);  // the replay has passed this one
    supply->powerLossValuesIs(9, true);                       // and has yet to reach this one
  };
  // The hook runs at the first report, 265. Key 9 is picked up when this replay gets to 403.
  // Sensor 2 waits for the next drain, which replays all again because two attributes changed
  // meanwhile.
  EXPECT_EQ(drain(), replayOfAll({}, {}, {"403[9]"}));
  EXPECT_EQ(drain(), replayOfAll({"263[2]"}, {}, {}));
  EXPECT_TRUE(activity->idle());
}

TEST_F(DeferredObserver, MayDrainFromInsideAReplay) {
  Generic const second = tool->clone();
  auto const other = observe(second, activity);
  supply->directMIs(1);
  recorder->once = [&] {
    supply->directMIs(2);
    activity->drain();
  };
  // recorder hears one report for each write. other was still waiting when the second write came,
  // so both reach it as one.
  EXPECT_EQ(drain(), (Texts{"387", "387"}));
  EXPECT_EQ(other->heard(), Texts{"387"});
  EXPECT_TRUE(activity->idle());
}

TEST_F(DeferredObserver, OneThatThrowsDoesNotCutTheReplayShort) {
  auto const thrower = observe<Thrower>(tool, activity);
  supply->directMIs(1);
  supply->powerLossValuesIs(5, true);
  EXPECT_EQ(drain(), replayOfAll({}, {}, {"403[5]"}));
  EXPECT_EQ(thrower->failed, replayOfAll({}, {}, {"403"}));
}

TEST_F(DeferredObserver, ChangesWhileInactiveAreNotCounted) {
  supply->powerLossValuesIs(5, true);
  tool->hasNotificationActiveIs(false);
  supply->powerLossValuesIs(9, true);
  tool->hasNotificationActiveIs(true);
  // The change made before the pause is kept. Had key 9 been counted, two keys would have changed
  // and the report would be 403 without a key.
  EXPECT_EQ(drain(), Texts{"403[5]"});
}

TEST_F(DeferredObserver, ASuccessorHearsOnItsOwnActivity) {
  for (bool const formerActivityLives : {true, false}) {
    // Leaves a change deferred on the old activity. Whether that activity is drained later or is
    // already gone, it must not reach the new observer, which hears 412 once, on its own.
    supply->consecutiveCmlFaultsInc(1);
    recorder = nullptr;
    auto former = std::exchange(activity, create<Kiv::ActivityConfig>());
    if (!formerActivityLives) former = nullptr;

    recorder = observe(tool, activity);
    supply->consecutiveCmlFaultsInc(1);
    if (former) former->drain();
    EXPECT_EQ(recorder->heard(), Texts());
    EXPECT_EQ(drain(), Texts{"412"});
  }
}

}  // namespace
}  // namespace Testing
