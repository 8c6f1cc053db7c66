// Attributes that hold one value: their ids, types and defaults, and the writer rule.

#include <support/Heap.h>

#include <cmath>

#include "Reactors.h"

namespace Testing {
namespace {

using Kiv::String8;
using Kiv::U16;
using Kiv::U8;
using Pmbus::PmbusEncoding;

// Checks attributes that hold one value through a shared routine, which asserts the id, the name,
// the default and that a write notifies only when it changes the value. The CHECK macro makes a
// reactor type for one attribute and hands it to check() together with pointers to the reader and
// the writer. Further tests cover what a pair of values cannot show: NaN and signed zero, counters
// that wrap, reference counts, attributes of the runtime and heap use during a write. They use the
// fixture's log, and taking its lines separates one step from the next.
class Values : public ModelTest {
 protected:
  /// The handler throws, which is how a reactor gets to see the attribute's id.
  template <class Reactor, class E, class T, class Argument>
  void check(Ptr<E> const& entity, int id, char const* name, T (E::*read)() const, void (E::*write)(Argument),
             T const& initial, T const& other) {
    SCOPED_TRACE(name);
    EXPECT_EQ(entity->attributeString(id), name);
    // The entity must still hold its default here. It is left holding `other` at the end, so an
    // attribute can be checked only once per entity.
    EXPECT_EQ((*entity.*read)(), initial);

    auto const reactor = listen<Reactor>(entity);
    // The new value is already readable when the handler runs. The throw then leads to
    // onNotificationException, which logs the id. As `rethrows` is off, the exception goes no
    // further and the loop of writes carries on.
    reactor->then = [&] {
      EXPECT_EQ((*entity.*read)(), other);
      fail();
    };
    // The first write repeats the default and the last repeats `other`, so only the middle one may
    // notify. For directM the writes are 0, 0xffff and 0xffff, which give one "changed" and one
    // "threw 387".
    for (T const& value : {initial, other, other}) (*entity.*write)(value);
    EXPECT_THAT(log.take(), ElementsAre("changed", "threw " + std::to_string(id)));
  }
};

// The braces keep E and Reactor local, so the macro can be used many times in one test. The
// capitalized name is an argument of its own because the preprocessor cannot derive it from
// `name`. The handler is marked override, so a wrong name fails to compile instead of never being
// called.
#define CHECK(entity, id, name, Name, Type, initial, other)                             \
  {                                                                                     \
    using E = std::remove_reference_t<decltype(*entity)>;                               \
    struct Reactor : Listener<E> {                                                      \
      void on##Name() override { hear("changed"); }                                     \
    };                                                                                  \
    check<Reactor, E, Type>(entity, id, #name, &E::name, &E::name##Is, initial, other); \
  }

TEST_F(Values, OfAPowerSupply) {
  auto const linear11 = Pmbus::pmbusEncodingLinear11;
  auto const direct16 = Pmbus::pmbusEncodingDirect16;
  // The largest U16 and U8 values are used here and below, so a field that is too narrow would
  // fail the read-back.
  CHECK(device, 387, directM, DirectM, U16, 0, 0xffff)
  CHECK(device, 388, directB, DirectB, U16, 0, 0x100)
  CHECK(device, 389, directR, DirectR, U8, 0, 0xff)
  CHECK(device, 390, tempSensorEncoding, TempSensorEncoding, PmbusEncoding, linear11, direct16)
  CHECK(device, 391, fanCommandEncoding, FanCommandEncoding, PmbusEncoding, linear11, direct16)
  CHECK(device, 392, readFanSpeedEncoding, ReadFanSpeedEncoding, PmbusEncoding, linear11, direct16)
  CHECK(device, 393, inputVoltageEncoding, InputVoltageEncoding, PmbusEncoding, linear11, direct16)
  CHECK(device, 394, inputCurrentEncoding, InputCurrentEncoding, PmbusEncoding, linear11, direct16)
  CHECK(device, 395, inputPowerEncoding, InputPowerEncoding, PmbusEncoding, linear11, direct16)
  CHECK(device, 396, outputCurrentEncoding, OutputCurrentEncoding, PmbusEncoding, linear11, direct16)
  CHECK(device, 397, outputPowerEncoding, OutputPowerEncoding, PmbusEncoding, linear11, direct16)
  CHECK(device, 398, overTempEncoding, OverTempEncoding, PmbusEncoding, linear11, PmbusEncoding{9})
  CHECK(device, 399, extraDelays, ExtraDelays, bool, false, true)
  CHECK(device, 400, checkRegisterValidity, CheckRegisterValidity, bool, false, true)
  CHECK(device, 402, powerLossMask, PowerLossMask, U16, 0x0840, 0)
  CHECK(device, 404, pollInterval, PollInterval, double, 0.0, -2.5)
  CHECK(device, 405, pmbusStatus, PmbusStatus, Ptr<HwPmbusPowerStatus>, nullptr, create<HwPmbusPowerStatus>("s"))
  CHECK(device, 406, outputCurrentCanSignalFailure, OutputCurrentCanSignalFailure, bool, false, true)
  CHECK(device, 407, outputCurrentSignaledPotentialFailure, OutputCurrentSignaledPotentialFailure, bool, false, true)
  CHECK(device, 408, outputCurrentSignaledFailureCount, OutputCurrentSignaledFailureCount, U8, 0, 1)
  CHECK(device, 409, fanFailureAndPowerLossDifferentiator, FanFailureAndPowerLossDifferentiator, bool, false, true)
  CHECK(device, 410, sendByteSupported, SendByteSupported, bool, false, true)
  CHECK(device, 411, cmlFaultsLenient, CmlFaultsLenient, bool, false, true)
  CHECK(device, 412, consecutiveCmlFaults, ConsecutiveCmlFaults, U8, 0, 200)
  CHECK(device, 413, maxConsecutiveCmlFaults, MaxConsecutiveCmlFaults, U8, 10, 0)
  CHECK(device, 414, voltageWarningsLenient, VoltageWarningsLenient, bool, false, true)
  CHECK(device, 415, consecutiveVoutFaults, ConsecutiveVoutFaults, U8, 0, 200)
  CHECK(device, 416, maxConsecutiveVoutFaults, MaxConsecutiveVoutFaults, U8, 10, 0)
  CHECK(device, 417, consecutiveVinFaults, ConsecutiveVinFaults, U8, 0, 200)
  CHECK(device, 418, maxConsecutiveVinFaults, MaxConsecutiveVinFaults, U8, 10, 0)
  CHECK(device, 419, fanWarningsLenient, FanWarningsLenient, bool, false, true)
  CHECK(device, 420, consecutiveFanWarnings, ConsecutiveFanWarnings, U8, 0, 200)
  CHECK(device, 421, maxConsecutiveFanWarnings, MaxConsecutiveFanWarnings, U8, 3, 0)
  CHECK(device, 422, overTempLenientDelay, OverTempLenientDelay, double, 0.0, 30.0)
  CHECK(device, 423, fanOperation, FanOperation, bool, false, true)
  CHECK(device, 424, negativeVinAllowed, NegativeVinAllowed, bool, false, true)

  Ptr<Device> const base = device;
  using Environment::Power::SupplyStatus;
  // E comes from the static type of the pointer, so going through `base` makes the macro use the
  // members and the Notifiee of Device instead of those of PmbusDevice.
  CHECK(base, 265, powerSupplyEnvStatus, PowerSupplyEnvStatus, Ptr<SupplyStatus>, nullptr, create<SupplyStatus>("s"))
  CHECK(base, 266, ready, Ready, bool, false, true)
}

TEST_F(Values, OfStatusAndInventory) {
  auto const status = create<HwPmbusPowerStatus>("status");
  CHECK(status, 259, statusWord, StatusWord, U16, 0, 0x8000)
  CHECK(status, 260, statusVout, StatusVout, U8, 0, 1)
  CHECK(status, 261, statusIout, StatusIout, U8, 0, 2)
  CHECK(status, 262, statusInput, StatusInput, U8, 0, 3)
  CHECK(status, 263, statusTemp, StatusTemp, U8, 0, 4)
  CHECK(status, 264, statusCml, StatusCml, U8, 0, 5)
  CHECK(status, 265, statusOther, StatusOther, U8, 0, 6)
  CHECK(status, 266, statusMfr, StatusMfr, U8, 0, 7)
  CHECK(status, 267, statusFans1_2, StatusFans1_2, U8, 0, 8)
  CHECK(status, 268, statusFans3_4, StatusFans3_4, U8, 0, 9)

  auto const item = status->mfrDataIs("model", 0x9a);
  CHECK(item, 259, len, Len, U8, 0, 7)
  CHECK(item, 261, value, Value, String8, "", "PSU-1100")
  CHECK(item, 263, blockRead, BlockRead, bool, true, false)
  EXPECT_EQ(item->addr(), 0x9a);
  // The pointer must lead to the stored length itself: 7 is what the check of `len` left there.
  EXPECT_EQ(*static_cast<U8*>(item->lenPtr()), 7);

  auto const relay = create<Inventory::Pmbus::PowerFuseRelay>("relay");
  CHECK(relay, 258, shutdownKey, ShutdownKey, String8, "", "off")
}

TEST_F(Values, OtherIdsAreNamedByTheBaseType) {
  EXPECT_EQ(device->attributeString(386), "slotConfig");
  EXPECT_EQ(device->attributeString(258), "slot");
  EXPECT_EQ(device->attributeString(6), "isNondestructing");
  // 385 and 425 lie just outside the range 386 to 424 that this test and the supply's checks name,
  // and -403 is an id from inside it, negated. The expected text is whatever a plain Entity
  // answers, so it is not spelled out here.
  for (int const id : {385, 425, -403}) {
    EXPECT_EQ(device->attributeString(id), create<Kiv::Entity>("plain")->attributeString(id));
  }
}

TEST_F(Values, PollIntervalStartsFromTheSlotAndDoesNotFollowIt) {
  auto const slot = create<PowerSupplySlot::Config>("slot");
  slot->pollIntervalIs(2.5);
  // The slot's interval is 2.5 at this moment. The later 9 shows that the supply took the number
  // over and does not read it through the slot.
  auto const supply = config->powerSupplyIs(1, 0, 0, nullptr, Fru::GenerationId(), slot);
  slot->pollIntervalIs(9);
  EXPECT_EQ(supply->pollInterval(), 2.5);
}

TEST_F(Values, DoublesCompareAsNumbersAndTextsByContent) {
  auto const reactor = listen(device);
  // -0.0 equals 0.0, so this is no change: nothing is logged, and the clear sign bit shows that
  // the old zero was not even overwritten.
  device->pollIntervalIs(-0.0);
  EXPECT_FALSE(std::signbit(device->pollInterval()));
  EXPECT_THAT(log.take(), IsEmpty());
  device->pollIntervalIs(NAN);
  // NaN is unequal to itself, so even the repeated write counts as a change and notifies again.
  device->pollIntervalIs(NAN);
  EXPECT_THAT(log.take(), ElementsAre("pollInterval", "pollInterval"));

  struct ValueListener : Listener<MfrData> {
    void onValue() override { hear("value"); }
  };
  auto const item = create<MfrData>("item", U8{0});
  auto const itemReactor = listen<ValueListener>(item);
  item->valueIs("text");
  // Joins two parts into an equal text, so that only a comparison of the contents can find it
  // unchanged.
  item->valueIs(String8("te") + "xt");
  EXPECT_THAT(log.take(), ElementsAre("value"));
}

TEST_F(Values, CountersWrapAndIgnoreTheirMaximum) {
  auto const reactor = listen(device);
  // The result is the new count modulo 256: 0 + 255 is 255, then 255 + 4 = 259 becomes 3, and 3 +
  // 255 = 258 becomes 2. All three steps change the value, hence three lines in the log.
  EXPECT_EQ(device->consecutiveCmlFaultsInc(255), 255);
  EXPECT_EQ(device->consecutiveCmlFaultsInc(4), 3);
  EXPECT_EQ(device->consecutiveCmlFaultsInc(255), 2);
  EXPECT_EQ(log.take().size(), 3U);
  EXPECT_EQ(device->consecutiveCmlFaultsInc(0), 2);
  EXPECT_THAT(log.take(), IsEmpty());

  // Each step passes the default maximum, which is 10 for the two voltage counters and 3 for the
  // fan warnings, and the count is not held there.
  EXPECT_EQ(device->consecutiveVoutFaultsInc(11), 11);
  EXPECT_EQ(device->consecutiveVinFaultsInc(12), 12);
  EXPECT_EQ(device->consecutiveFanWarningsInc(13), 13);
}

TEST_F(Values, AReferenceOnlyHoldsACount) {
  auto const status = create<HwPmbusPowerStatus>("status");
  device->pmbusStatusIs(status);
  // One reference is the local variable and the other is the device's. The null parent shows that
  // being referred to does not make the status a child of the device.
  EXPECT_EQ(status->references(), 2U);
  EXPECT_EQ(status->parent(), nullptr);
  device->pmbusStatusIs(nullptr);
  EXPECT_EQ(status->references(), 1U);
}

TEST_F(Values, RuntimeAttributesNotifyUnderTheirOwnIds) {
  auto const reactor = listen<ConfigListener>(config);
  // The throw after each line makes the exception handler log the id as well: 6 for
  // isNondestructing and 5 for zeroReferences.
  reactor->then = fail;
  config->isNondestructingIs(true);
  config->isNondestructingIs(true);
  EXPECT_THAT(log.take(), ElementsAre("isNondestructing", "threw 6"));
  config->zeroReferencesIs(false);
  EXPECT_THAT(log.take(), ElementsAre("zeroReferences", "threw 5"));
  config->isNondestructingIs(false);
}

TEST_F(Values, AWriterAllocatesNothingWithUpToEightReactors) {
  // Only counts, because the lines that a Listener builds would themselves allocate and spoil the
  // measurement.
  struct Counter : PmbusDevice::Notifiee {
    void onDirectM() override { ++calls; }
    void onValidRegisterValues(String8) override { ++calls; }
    int calls = 0;
  };
  // Made outside the measured stretch, so the storage for its text is not counted.
  String8 const key = "a register with a name that is too long for any small-string buffer";
  std::vector<Ptr<Counter>> reactors;
  // Starts at 1 because directM starts at 0. Each round has to write a new value, or the reactors
  // would not be called.
  for (U16 count = 1; count <= 8; ++count) {
    // This reference into the vector is good for the current round only, as the next emplace_back
    // may move the elements.
    auto const& reactor = reactors.emplace_back(create<Counter>());
    reactor->notifierIs(device);
    reactor->isRegisteredNotifieeIs(true);

    // Read after the reactor is created and registered, so that only the write and the
    // notification are measured.
    auto const before = heap().allocations;
    device->directMIs(count);
    device->validRegisterValuesNotify(key);
    EXPECT_EQ(heap().allocations, before) << count;
    EXPECT_EQ(reactor->calls, 2);
  }
}

}  // namespace
}  // namespace Testing
