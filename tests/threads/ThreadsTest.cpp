// These run in every build, but it is ThreadSanitizer (`make threads`) that makes them sharp.

#include <gtest/gtest.h>
#include <support/Links.h>
#include <support/Trees.h>

#include <latch>
#include <thread>

namespace Testing {
namespace {

using namespace Hardware;
using namespace Hardware::PowerSupply;
using Kiv::create;
using Kiv::Ptr;

constexpr int threadCount = 4;

/// Runs a copy of `work` on each thread, all at once. That thread also destroys the copy.
template <class Work>
void inParallel(Work work) {
  // The extra arrival is the caller's. With 4 threads the latch opens on the fifth, so no thread
  // starts `work` until the caller has given up its own copy.
  std::latch ready(threadCount + 1);
  // Declared after the latch, so destroyed before it: each jthread joins while `ready` still
  // exists, and the function returns only once all the work is done.
  std::vector<std::jthread> threads;
  for (int i = 0; i < threadCount; ++i) {
    threads.emplace_back([&ready, work] {
      ready.arrive_and_wait();
      work();
    });
  }
  { [[maybe_unused]] Work const dropped = std::move(work); }
  ready.arrive_and_wait();
}

// The switch is global to the process, so it is on only for the life of the fixture. Pointers
// local to a test body are released before the destructor turns it off.
class SharedPointers : public testing::Test {
 protected:
  SharedPointers() { Kiv::VFPtrInterface::enableThreadSafePointers = true; }
  ~SharedPointers() override { Kiv::VFPtrInterface::enableThreadSafePointers = false; }
};

TEST_F(SharedPointers, NoCountIsLost) {
  auto const slot = create<PowerSupplySlot::Config>("slot");
  inParallel([&] {
    auto const config = Pmbus::configFactory(slot->name());
    // Each thread has a config of its own, and only `slot` is shared. That makes 4 * 20000
    // attachments and removals competing for one count.
    for (int i = 0; i < 20000; ++i) {
      config->powerSupplyIs(1, 0, 0, nullptr, Fru::GenerationId(), slot);
      config->powerSupplyDel(1);
    }
  });
  // The one left is the local `slot`. The lambda captures it by reference, so its copies add none.
  EXPECT_EQ(slot->references(), 1U);
}

TEST_F(SharedPointers, WhicheverThreadIsLastDestroysTheEntityOnce) {
  struct Mourner : Kiv::Entity::Notifiee {
    void onZeroReferences() override { ++deaths; }
    // A plain int is enough: one thread writes it per round, and the test reads it after the join
    // in `inParallel`.
    int deaths = 0;
  };
  auto const mourner = create<Mourner>();
  // The mourner is still attached when the threads let go, so its pointer must not keep the config
  // alive.
  mourner->isWeakReferenceIs(true);
  mourner->isRegisteredNotifieeIs(true);

  for (int round = 1; round <= 100; ++round) {
    auto config = Pmbus::configFactory("chassis");
    config->powerFuseRelayIs("relay", "off", nullptr);
    mourner->notifierIs(config);
    // Moving the pointer leaves only the threads' copies, so the last release happens on one of
    // them.
    inParallel([config = std::move(config)] { EXPECT_EQ(config->powerFuseRelay("relay")->shutdownKey(), "off"); });
    // Deaths add up over the rounds: after round 3, a missed destruction would show 2 and a
    // doubled one 4.
    ASSERT_EQ(mourner->deaths, round);
  }
}

/// Builds a tree of each kind, mirrors it, and reads, writes and observes it by name.
void useEverything(Kiv::String8 const& sharedText) {
  struct Observer : Kiv::GenericIf::Observer {
    void onAttribute(Kiv::AttributeId, Ptr<Kiv::GenericIf const> const&) override { ++changes; }
    int changes = 0;
  };
  auto const config = Pmbus::configFactory("chassis");
  auto const bus = config->veshDescIs(sharedText, create<SmbusDevice>("chip"), DovexAccelId(), SmbusId(),
                                      SmbusDeviceId(), {}, false, {}, {}, false, {}, DovexAgentId());
  auto const supply = config->powerSupplyIs(1, 0, 0, bus, Fru::GenerationId(), create<PowerSupplySlot::Config>("slot"));
  auto const dir = hwPmbusPowerStatusDirFactory("status");
  auto const relay = create<Inventory::Pmbus::PowerFuseRelay>("relay");
  config->powerFuseRelayIs("relay", sharedText, bus);
  supply->pmbusStatusIs(dir->pmbusStatusIs("supply"));
  supply->validRegisterValuesIs(sharedText)->validValuesIs(1, true);
  supply->pmbusStatus()->mfrDataIs("model", 0x9a)->valueIs(sharedText);
  relay->receiverIs("chip", SmbusDeviceId(1));

  Kiv::Link owner({.bufferSize = 256});
  Kiv::Link reader;
  owner.publish(config);
  owner.publish(dir);
  owner.publish(relay);
  settle(owner, reader);

  auto const mirror = reader.mirror<Pmbus::Config>("chassis");
  auto const observed = Kiv::KivType::genericIf(mirror->powerSupply(1).get(), true);
  auto const observer = create<Observer>();
  // Attached after the first settle, so the initial fill isn't counted and the single write below
  // gives exactly 1.
  observer->notifierIs(observed);

  auto const tool = Kiv::KivType::genericIf(supply.get(), false);
  tool->attributeOp({tool->attributeId("overTempEncoding"), Kiv::GenericIf::AttributeOp::opSet}, nullptr,
                    Kiv::wrap(Pmbus::pmbusEncodingDirect16));
  settle(owner, reader);
  EXPECT_EQ(observer->changes, 1);
  EXPECT_EQ(dump(mirror), dump(config));
  EXPECT_EQ(dump(reader.mirror<HwPmbusPowerStatusDir>("status")), dump(dir));
  EXPECT_EQ(dump(reader.mirror<Inventory::Pmbus::PowerFuseRelay>("relay")), dump(relay));

  // Writing to the mirror must leave an error on the reader. It comes last, after the dumps have
  // been compared.
  mirror->powerSupply(1)->directMIs(1);
  EXPECT_NE(reader.lastError(), "");
}

TEST(SeparateTrees, ShareNothingThatNeedsTheSwitch) {
  ASSERT_FALSE(Kiv::VFPtrInterface::enableThreadSafePointers);
  // Only the text comes from outside; each thread builds its own trees, links and observers.
  inParallel([text = Kiv::String8(std::string(600, 't'))] {
    for (int round = 0; round < 20; ++round) useEverything(text);
  });
}

}  // namespace
}  // namespace Testing
