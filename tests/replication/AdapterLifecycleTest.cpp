// How adapters are made, found, switched off, moved and destroyed.

#include <support/Trees.h>

#include "ConfigAdapters.h"

namespace Testing {
namespace {

using namespace ConfigAdapters;
using Channel = Kiv::MsgChannel::Constrainer::KivEntry;

// Drives the adapters that turn changes of an entity into records on a stream. An adapter has two
// halves, itself and a forwarder that sits among the entity's reactors, and the tests check that
// both share one fate. Typically a test attaches the supply or the configuration to `stream`,
// changes it and compares the records drained, often by their attribute ids alone. `other` is a
// second output, against which lookups are tried and to which adapters are moved. Draining empties
// the stream, so the order of changes and drains matters.
struct AdapterLifecycle : testing::Test {
  Ptr<PmbusDevice> const supply = newSupply();
  Ptr<Config> const config = configFactory("chassis");
  Stream stream;
  Stream other;
};

TEST_F(AdapterLifecycle, HookKeepsItsAdapterAndReplacesOnlyTheNotificationFlags) {
  EXPECT_THAT([&] { supply->kivNboAttrLogSaIs({}, 1, nullptr, nullptr); },
              throws<Kiv::RangeException>("null ValidPtr"));
  // The null output is refused before anything is registered, so the failed call leaves no
  // forwarder behind.
  EXPECT_TRUE(supply->reactors().empty());

  auto const adapter = supply->kivNboAttrLogSaIs(Flag::weak | Flag::readOnlyPeer, 1, stream.out, nullptr);
  EXPECT_EQ(supply->kivNboAttrLogSaIs(Flag::weak | Flag::silenced, 1, stream.out, nullptr), adapter);
  // readOnlyPeer is gone and silenced has come, as the second call asked. mayWrite and
  // flowControlled are present although neither call passed them.
  EXPECT_EQ(adapter->flags(), Flag::weak | Flag::silenced | Flag::mayWrite | Flag::flowControlled);
  EXPECT_EQ(stream.drain(), Records());
}

TEST_F(AdapterLifecycle, HookDropsAnAdapterOfTheBaseType) {
  using Hardware::PowerSupply::Device;
  // The qualified name picks Device's own version of the hook, whose adapter watches Device alone
  // and would miss directM.
  supply->Device::kivNboAttrLogSaIs(Flag::weak, 1, stream.out, nullptr)->kivOnInit();
  ASSERT_EQ(supply->kivNboAttrLogSa(stream.out)->watchedType(), Device::_fwkType());

  stream.attach(supply);
  EXPECT_EQ(stream.demuxer->reactors(), 1U);
  supply->readyIs(true);
  supply->directMIs(1);
  // 266 is `ready` from Device and 387 is `directM` from PmbusDevice. Each appears once, so the
  // adapter of the base type was replaced and not joined by a second one.
  EXPECT_EQ(attributesOf(stream.written()), (Ids{266, 387}));
}

TEST_F(AdapterLifecycle, FindingWalk) {
  // A reactor that is no adapter, which the lookups must not mistake for one.
  auto const bystander = watch<PmbusDevice::Notifiee>(supply);
  EXPECT_FALSE(supply->kivNboAttrLogSa(stream.out));

  auto const ours = stream.attach(supply);
  EXPECT_FALSE(supply->kivNboAttrLogSa(other.out)) << "never attached there";
  // The configuration is the first entity on `other`, just as the supply is on `stream`, so both
  // go by the same number. A lookup by id alone would return the wrong adapter.
  other.attach(config);
  EXPECT_FALSE(supply->kivNboAttrLogSa(other.out)) << "its id is another entity's there";
  EXPECT_FALSE(supply->kivNboAttrLogSa(nullptr));

  // A bound adapter goes by the id that the peer gave out. A lookup with a null output finds this
  // one, whereas it found nothing while there was only an attached adapter.
  auto const peers = other.bind(supply);
  EXPECT_NE(ours, peers);
  EXPECT_EQ(supply->kivNboAttrLogSa(stream.out), ours);
  EXPECT_EQ(supply->kivNboAttrLogSa(nullptr), peers);

  // On an output that nobody reads, the walk gives up at the first adapter of another output.
  auto const unread = create<FaultyOut>("", 256U, true);
  auto const lone = supply->kivNboAttrLogSaIs(Flag::weak, 1, unread, nullptr);
  EXPECT_EQ(supply->kivNboAttrLogSa(unread), lone);
  EXPECT_FALSE(supply->kivNboAttrLogSaDel(unread));
  Stream third;
  third.attach(supply);
  EXPECT_FALSE(supply->kivNboAttrLogSa(unread));
}

TEST_F(AdapterLifecycle, MessageChannelWalk) {
  auto const channel = create<Channel>();
  auto const asking = stream.attach(supply);
  asking->msgChannelIs(channel);
  auto const sibling = supply->kivNboAttrLogSaIs(Flag::weak, 1, other.out, channel.get());
  EXPECT_FALSE(supply->kivNboAttrLogSaForMsgChannel(asking)) << "neither itself nor one without an id";
  // Gives the sibling its id. As it shares the channel with `asking`, it now qualifies.
  sibling->kivOnInit();
  EXPECT_EQ(supply->kivNboAttrLogSaForMsgChannel(asking), sibling);

  // Without a channel, any adapter that goes by its peer's id will do.
  asking->msgChannelIs(nullptr);
  EXPECT_FALSE(supply->kivNboAttrLogSaForMsgChannel(asking));
  // Binding reuses the sibling, as the next check shows, and makes it go by the peer's id.
  other.bind(supply);
  EXPECT_EQ(supply->kivNboAttrLogSaForMsgChannel(asking), sibling);

  // Closing the output is enough to rule the sibling out; nothing else about it has changed.
  other.out->reverseLog()->close();
  EXPECT_FALSE(supply->kivNboAttrLogSaForMsgChannel(asking));
}

TEST_F(AdapterLifecycle, DelTakesTheAdapterOffTheStreamAndLeavesItToTheCaller) {
  EXPECT_FALSE(supply->kivNboAttrLogSaDel(stream.out));
  Ptr<Stream::Adapter> adapter = stream.attach(supply);
  EXPECT_EQ(supply->kivNboAttrLogSaDel(stream.out), adapter);
  // The adapter is still alive and listening, so a second call finds it again. Only one release,
  // record 138, is written for the two calls.
  EXPECT_EQ(supply->kivNboAttrLogSaDel(stream.out), adapter);
  supply->directMIs(1);  // still heard, but there is no id to write it under
  EXPECT_EQ(stream.drain(), Records{Record::variable(1, 138, Bytes().id(first))});

  adapter = nullptr;
  // The caller held the last reference, and the forwarder leaves the supply's list together with
  // the adapter.
  EXPECT_TRUE(supply->reactors().empty());
}

TEST_F(AdapterLifecycle, SwitchingOffEitherHalfSwitchesBoth) {
  auto const adapter = stream.attach(supply);
  auto const bystander = watch<PmbusDevice::Notifiee>(supply);
  // The adapter was attached before the bystander came, so its forwarder is at the head.
  Ptr<Kiv::Entity::NotifieeConst> const forwarder = supply->reactors().head();

  for (Kiv::PtrInterface* const half : std::initializer_list<Kiv::PtrInterface*>{adapter.get(), forwarder.get()}) {
    half->hasNotificationActiveIs(false);
    EXPECT_FALSE(adapter->hasNotificationActive() || forwarder->hasNotificationActive());
    supply->consecutiveCmlFaultsInc(1);

    half->hasNotificationActiveIs(true);
    EXPECT_TRUE(adapter->hasNotificationActive());
    // Switching off and on must not move the forwarder behind the bystander.
    EXPECT_EQ(forwarder, supply->reactors().head());
    supply->consecutiveVinFaultsInc(1);
    // Only 417, consecutiveVinFaults, is written. The change of consecutiveCmlFaults fell into the
    // time when both halves were off, and it is not made up for later.
    EXPECT_EQ(attributesOf(stream.drain()), Ids{417});
  }
}

TEST_F(AdapterLifecycle, ParkingSwitchesBothOffAndRevivingBothOn) {
  auto const adapter = stream.attach(supply);
  adapter->kivDoZombieReactors(true);
  EXPECT_TRUE(adapter->kivMarkedForDeletion());
  EXPECT_FALSE(supply->kivNboAttrLogSa(stream.out));
  // Made while the adapter is parked and therefore lost: the drain after the revival shows 388 but
  // no 387.
  supply->directMIs(1);

  adapter->kivDoZombieReactors(false);
  EXPECT_FALSE(adapter->kivMarkedForDeletion());
  EXPECT_TRUE(adapter->hasNotificationActive());
  supply->directBIs(1);
  EXPECT_EQ(attributesOf(stream.drain()), Ids{388});

  adapter->hasNotificationActiveIs(false);
  supply->directRIs(1);
  EXPECT_EQ(stream.drain(), Records());
}

TEST_F(AdapterLifecycle, NotifierIsMovesTheReactorToo) {
  auto const successor = newSupply();
  stream.attach(supply)->notifierIs(successor);
  supply->directMIs(1);
  successor->directBIs(2);
  // Only the successor's change is written, and it goes under the id that the adapter got for the
  // first supply.
  EXPECT_EQ(stream.written(), Records{Record::fixed(first, 388, Bytes().u16(2))});
}

TEST_F(AdapterLifecycle, OnlyAWeakAdapterLetsItsEntityDie) {
  // Both supplies are temporaries, so the adapter alone decides whether they live on. Empty flags
  // give a strong reference.
  auto const strong = stream.attach(newSupply(), {});
  auto const weak = stream.attach(newSupply(), Flag::weak);
  EXPECT_TRUE(strong->notifier());
  EXPECT_FALSE(weak->notifier() || weak->nboAttrLogOut() || weak->hasNotificationActive());
  // The death of the weakly held supply releases its id, which is the second because it was
  // attached second.
  EXPECT_EQ(stream.drain(), Records{Record::variable(1, 138, Bytes().id(writersId(2)))});
}

TEST_F(AdapterLifecycle, ReactorThatOutlivesItsAdapterDoesNothing) {
  Ptr<Stream::Adapter> adapter = supply->kivNboAttrLogSaIs(Flag::weak, 1, stream.out, nullptr);
  // The cast relies on the forwarder being the supply's only reactor, and thus the head of the
  // list.
  Ptr<PmbusDevice::Notifiee> const forwarder = static_cast<PmbusDevice::Notifiee*>(supply->reactors().head());
  adapter = nullptr;
  EXPECT_FALSE(forwarder->kivReactor() || forwarder->notifier());

  // Called by hand, since without a notifier no change reaches the forwarder any more. Its
  // handlers have to cope with the missing adapter.
  forwarder->onDirectM();
  forwarder->onPowerLossValues(1);
  forwarder->onZeroReferences();
  EXPECT_FALSE(forwarder->hasNotificationActive());
  EXPECT_EQ(stream.drain(), Records());
}

TEST_F(AdapterLifecycle, RemountingMovesTheWholeTreeAndLeavesNothingBehind) {
  auto const member = supplyIn(config, 1, descriptorIn(config, "bus"));
  auto const table = member->validRegisterValuesIs("VOUT");
  member->fanIs(Hardware::PowerSupply::FanId(1), nullptr, nullptr);
  config->powerFuseRelayIs("relay", "key", nullptr);
  auto const adapter = stream.attach(config);
  stream.out->noRoom = true;
  table->validValuesIs(1, true);
  supplyIn(config, 2);

  adapter->doRemountSelf(other.out);
  table->validValuesIs(2, true);
  EXPECT_EQ(stream.demuxer->reactors(), 0U);
  // The old stream gets nothing but releases. The two changes made while it had no room, entry 1
  // of the table and supply 2, must reach the reader through `other` instead.
  EXPECT_EQ(attributesOf(stream.drain()), Ids(6, 138));

  Stream far;
  for (Record const& record : other.drain()) far.input(record);
  EXPECT_EQ(dump(far.demuxer->reactor(Kiv::EntityId(readersId(1)))->kivNotifierEntity()), dump(config));
}

TEST_F(AdapterLifecycle, ChangeMadeWithoutAnIdIsSentWhereTheAdapterIsRemounted) {
  auto const adapter = stream.attach(supply);
  // The adapter loses its id but keeps listening, so it hears the change to 7 and has to remember
  // it until it is remounted.
  supply->kivNboAttrLogSaDel(stream.out);
  stream.out->noRoom = true;
  supply->directMIs(7);

  adapter->doRemountSelf(other.out);
  EXPECT_THAT(other.drain(), testing::Contains(Record::fixed(first, 387, Bytes().u16(7))));
}

TEST_F(AdapterLifecycle, DetachingAMemberReturnsItsAdapterOnce) {
  auto const member = supplyIn(config, 1);
  auto const adapter = stream.attach(config);
  auto const own = stream.adapterOf(member);
  EXPECT_FALSE(adapter->powerSupplyNboAttrLogAdapterDel(nullptr));
  EXPECT_EQ(adapter->powerSupplyNboAttrLogAdapterDel(member), own);
  // Here a second call returns nothing, unlike kivNboAttrLogSaDel, which keeps returning an
  // adapter that is still alive.
  EXPECT_FALSE(adapter->powerSupplyNboAttrLogAdapterDel(member));

  member->directMIs(1);
  // The single record releases the member's id. directM was changed after that, so no 387 follows.
  EXPECT_EQ(attributesOf(stream.drain()), Ids{138});
}

}  // namespace
}  // namespace Testing
