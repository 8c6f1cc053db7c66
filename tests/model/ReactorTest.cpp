// An entity's list of reactors, and the pass over it.

#include <Kiv/Link.h>

#include "Reactors.h"

namespace Testing {
namespace {

// Three reactors on one device, each with its label in front of its log lines, let a whole pass be
// read as a short string such as "abc".
class Reactors : public ModelTest {
 protected:
  /// The labels of the reactors that hear one change of the device, in order.
  std::string change() {
    // Adding 1 makes each call a real change. The cast takes the sum, which is an int, back to 16
    // bits.
    device->directMIs(static_cast<Kiv::U16>(device->directM() + 1));
    std::string heard;
    for (auto const& line : log.take()) heard += line.front();
    return heard;
  }

  // The initializers run from left to right, which fixes the order of registration.
  Ptr<DeviceListener> a = listen(device, "a "), b = listen(device, "b "), c = listen(device, "c ");
};

TEST_F(Reactors, HearInTheOrderOfRegistration) {
  // Registering again or setting the same notifier must not move a reactor to the end.
  b->isRegisteredNotifieeIs(true);
  b->notifierIs(device);
  EXPECT_EQ(change(), "abc");

  // Each row starts from the list that the row before left: "abc" becomes "bca", then "bac", and
  // the last row takes off the tail and puts it back.
  for (auto const& [reactor, without, with] : {std::tuple(a, "bc", "bca"), {c, "ba", "bac"}, {c, "ba", "bac"}}) {
    auto const version = device->reactors().version();
    reactor->isRegisteredNotifieeIs(false);
    reactor->isRegisteredNotifieeIs(false);
    EXPECT_EQ(change(), without);
    reactor->isRegisteredNotifieeIs(true);
    EXPECT_EQ(change(), with);
    // One step for leaving and one for joining: the repeated removal does not count as a change.
    EXPECT_EQ(device->reactors().version(), version + 2);
    EXPECT_EQ(device->reactors().size(), 3U);
  }
}

TEST_F(Reactors, MoreThanEightAllHear) {
  std::vector<Ptr<DeviceListener>> more;
  for (char label = 'd'; label <= 'z'; ++label) more.push_back(listen(device, std::string{label}));
  EXPECT_EQ(change(), "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(Reactors, AdaptersStandFirstAndTheLatestFirstOfAll) {
  Kiv::Link earlier;
  earlier.publish(device);
  auto const* const earlierReactor = device->reactors().head();
  auto const tool = Kiv::KivType::genericIf(device.get(), true);
  Kiv::Link later;
  later.publish(device);

  auto const& list = device->reactors();
  // The expected order is later, earlier, a, b, c, tool. Stream adapters are put in front, and
  // other reactors go to the end.
  ASSERT_EQ(list.size(), 6U);
  EXPECT_TRUE(list.head()->kivReactor()->isStreamAdapter());
  EXPECT_EQ(list.next(*list.head()), earlierReactor);
  EXPECT_EQ(list.next(*earlierReactor), a.get());
  EXPECT_EQ(list.tail()->kivReactor(), tool);
}

TEST_F(Reactors, MoveToAnotherNotifierOrToNone) {
  auto const other = newDevice(2);
  b->notifierIs(other);
  EXPECT_EQ(b->name(), "powerSupply2");
  EXPECT_EQ(change(), "ac");
  other->directMIs(1);
  EXPECT_THAT(log.take(), ElementsAre("b directM"));

  // The root is not of the type that this reactor listens to, so the reactor ends up with no
  // notifier and does not enter the root's list.
  a->notifierIs(config);
  c->notifierIs(nullptr);
  EXPECT_EQ(a->notifier(), nullptr);
  EXPECT_EQ(a->name(), "");
  EXPECT_TRUE(config->reactors().empty());
  EXPECT_EQ(change(), "");

  c->notifierIs(device);
  EXPECT_EQ(change(), "c");
}

TEST_F(Reactors, OfTheBaseTypeHearOnlyItsAttributes) {
  struct BaseListener : Listener<Device> {
    void onReady() override { hear("ready"); }
  };
  auto const base = listen<BaseListener>(device, "x ");
  EXPECT_EQ(change(), "abc");
  device->readyIs(true);
  EXPECT_THAT(log.take(), ElementsAre("x ready"));

  auto const status = create<HwPmbusPowerStatus>("status");
  auto const statusBase = listen<Listener<Status>>(status);
  status->statusWordIs(1);
  status->mfrDataIs("item", 0);
  // The status is still held here, so this is only a write to an attribute of the base, the one of
  // the three writes that the listener hears.
  status->zeroReferencesIs(true);
  EXPECT_THAT(log.take(), ElementsAre("zeroReferences"));
}

TEST_F(Reactors, OneThatThrowsDoesNotStopThePass) {
  a->then = fail;
  b->then = [] { throw std::runtime_error("b"); };
  device->directMIs(5);
  EXPECT_THAT(log.take(), ElementsAre("a directM", "a threw 387", "b directM", "b threw 387", "c directM"));
}

TEST_F(Reactors, OneThatThrowsFromItsExceptionHandlerDoes) {
  b->then = fail;
  b->rethrows = true;
  // The exception leaves the write itself, so c is never called, but the new value stays.
  EXPECT_THROW(device->directMIs(5), int);
  EXPECT_THAT(log.take(), ElementsAre("a directM", "b directM", "b threw 387"));
  EXPECT_EQ(device->directM(), 5);
  // The broken pass must not leave references to the reactors behind.
  for (auto const* reactor : {&a, &b, &c}) EXPECT_EQ((*reactor)->references(), 1U);
}

TEST_F(Reactors, ChangesToTheListCountFromTheNextPass) {
  Ptr<DeviceListener> d;
  // The pass under way keeps to the list it started with: b still hears although it was taken off,
  // and d has to wait.
  a->then = [&] {
    a->isRegisteredNotifieeIs(false);
    b->isRegisteredNotifieeIs(false);
    d = listen(device, "d ");
  };
  EXPECT_EQ(change(), "abc");
  EXPECT_EQ(change(), "cd");
}

TEST_F(Reactors, OnesThatAreReleasedBeforeTheirTurnAreNotCalled) {
  auto const d = listen(device, "d ");
  a->then = [&] {
    b->isRegisteredNotifieeIs(false);
    // Here nothing holds b and c any longer, so the running pass has to skip them, whether taken
    // off the list first, like b, or not, like c.
    a = b = c = nullptr;
  };
  EXPECT_EQ(change(), "ad");
  EXPECT_EQ(device->reactors().size(), 1U);
}

TEST_F(Reactors, AWriteFromAHandlerRunsItsWholePassFirst) {
  // The handler runs again inside the nested pass, where the interval is already 2. Writing it
  // once more changes nothing, so the recursion ends there.
  b->then = [&] { device->pollIntervalIs(2); };
  device->directMIs(1);
  EXPECT_THAT(log.take(),
              ElementsAre("a directM", "b directM", "a pollInterval", "b pollInterval", "c pollInterval", "c directM"));
}

}  // namespace
}  // namespace Testing
