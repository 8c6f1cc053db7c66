// Every attribute of every type, by name, against its typed accessor.

#include "Tool.h"

namespace Testing {
namespace {

/// One entity, with a writable and a const interface, and an observer of each sort.
template <class E>
class Probe {
 public:
  explicit Probe(Ptr<E> entity) : entity_(std::move(entity)) {}

  template <class T>
  void readOnly(int id, char const* name, std::function<T(E&)> const& typed, T const& expected) {
    // The helpers below are shared by all rows, so a failure inside them would not tell which
    // attribute was being checked without this trace.
    SCOPED_TRACE(name);
    expectNamed(id, name);
    expectReads(name, typed, expected);
    // The value offered is the one already held, so the refusal must come from the attribute being
    // read-only and not from the value.
    EXPECT_THAT([&] { set(tool_, name, wrap(expected)); }, refuses(Kind::opNotSupported, name));
  }

  /// `value` differs from the present one.
  template <class T>
  void writable(int id, char const* name, std::function<T(E&)> const& typed, T const& value) {
    SCOPED_TRACE(name);
    expectNamed(id, name);
    T const former = typed(*entity_);
    // Writing the former value last leaves the entity as it was found, so the rows of a test do
    // not depend on each other.
    for (T const& next : {value, former}) {
      EXPECT_EQ(set(tool_, name, wrap(next)), nullptr);
      expectReads(name, typed, next);
      expectHeard({std::to_string(id)});
    }
    set(tool_, name, wrap(former));
    // The third write stores what is already there, and an unchanged value must not be reported.
    expectHeard({});
  }

  template <class Map>
  void valueSet(int id, char const* name, Map const& map) {
    SCOPED_TRACE(name);
    expectNamed(id, name);
    // 0x840 is 2112 in decimal, which is how the observers write the key: for attribute 403 the
    // change reads "403[2112]".
    Generic const key = wrap(U16{0x840});
    Texts const change{std::to_string(id) + "[2112]"};
    // False comes first because a missing key also reads as false. Only the report and the lookup
    // in the map show that the entry was really inserted.
    for (bool const value : {false, true}) {
      EXPECT_EQ(run(tool_, name, opSet, key, wrap(value)), nullptr);
      expectHeard(change);
      ASSERT_TRUE(map.contains(0x840));
      EXPECT_EQ(map.find(0x840)->value(), value);
      EXPECT_EQ(as<bool>(read(name, opGet, key)), value);
      expectHolds(name, map, key, true);
    }
    // The first pass removes the entry and is heard. The second finds nothing, so it returns false
    // and is silent.
    for (bool const present : {true, false}) {
      EXPECT_EQ(as<bool>(run(tool_, name, opDel, key)), present);
      expectHeard(present ? change : Texts());
      EXPECT_FALSE(as<bool>(read(name, opGet, key)));
      expectHolds(name, map, key, false);
    }
  }

  /// The first of the arguments is the key.
  template <class Node, class Key>
  void collection(int id, char const* name, Kiv::HashMap<Node, Key, Node> const& map, Generics const& arguments) {
    SCOPED_TRACE(name);
    expectNamed(id, name);
    Generic const& key = arguments.front();
    Texts const change{std::to_string(id) + "[" + text(key) + "]"};
    // The member is looked up when the lambda is called, after the creation. `map` refers to the
    // entity's own collection, so it shows the new member.
    auto const member = expectCreates(name, key, arguments, change, [&] { return map.find(as<Key>(key)); });
    expectHolds(name, map, key, true);

    // An iterator placed at the key must give both the key and the member, as reading the
    // attribute does.
    auto const at = reader_->attributeIteratorKey(id, key);
    EXPECT_EQ(as<Key>(at.key()), as<Key>(key));
    EXPECT_EQ(as<Ptr<Kiv::Entity>>(at.obj()), member);

    expectDeletes(name, key, member, change);
    expectHolds(name, map, key, false);
  }

  // An attribute that holds at most one member has no key, so the index is null and the change is
  // the bare id, such as "262".
  void single(int id, char const* name, std::function<Ptr<Kiv::Entity>(E&)> const& typed, Generics const& arguments) {
    SCOPED_TRACE(name);
    expectNamed(id, name);
    Texts const change{std::to_string(id)};
    auto const member = expectCreates(name, nullptr, arguments, change, [&] { return typed(*entity_); });
    expectDeletes(name, nullptr, member, change);
    EXPECT_EQ(typed(*entity_), nullptr);
  }

  /// What the runtime gives to every entity.
  void runtimeAttributes(Name const& name) {
    // Attribute 0 reads as the name even for a supply, although Device::fwkKey() returns the slot.
    readOnly<Name>(0, "fwkKey", &E::name, name);
    readOnly<Name>(1, "name", &E::name, name);
    readOnly<bool>(154, "kivHasAttrLogInterface", &E::kivHasAttrLogInterface, true);
    // This one can be written but is not reported to observers, so `writable`, which expects to
    // hear each change, does not fit it.
    expectNamed(6, "isNondestructing");
    for (bool const value : {true, false}) {
      set(tool_, "isNondestructing", wrap(value));
      expectReads<bool>("isNondestructing", &E::isNondestructing, value);
      expectHeard({});
    }
  }

 private:
  Generic read(char const* name, OpId op, Generic const& index = nullptr) {
    // Reads go through the const interface, and whatever it returns must be const too; otherwise a
    // reader could change the entity through the result.
    Generic const result = run(reader_, name, op, index);
    EXPECT_TRUE(!result || result->isConst());
    return result;
  }

  void expectNamed(int id, char const* name) {
    // The lookup is checked in both directions, so a wrong id and a misspelt name both fail.
    EXPECT_EQ(tool_->attributeId(name), id);
    EXPECT_EQ(tool_->attributeString(id), name);
  }

  template <class T>
  void expectReads(char const* name, std::function<T(E&)> const& typed, T const& expected) {
    // The same value is read in three ways: by the typed accessor, through the const interface,
    // and through the writable one, whose result must not be const.
    EXPECT_TRUE(typed(*entity_) == expected);
    EXPECT_TRUE(as<T>(read(name, opGet)) == expected);
    Generic const result = run(tool_, name, opGet);
    EXPECT_FALSE(result && result->isConst());
  }

  void expectHeard(Texts const& changes) {
    // The immediate observer has heard the change by the time the write returns, whereas the
    // deferred one hears nothing until its activity is drained. Each call takes up what was heard
    // so far, so every change needs its own check before the next one is made.
    EXPECT_EQ(immediate_->heard(), changes);
    EXPECT_EQ(deferred_->heard(), Texts());
    activity_->drain();
    EXPECT_EQ(deferred_->heard(), changes);
  }

  // The size is expected to be exactly 1 or 0, so a probe needs a collection that was empty when
  // it started.
  void expectHolds(char const* name, Kiv::HashMapGeneric const& map, Generic const& key, bool present) {
    EXPECT_EQ(map.size(), present ? 1U : 0U);
    EXPECT_EQ(as<bool>(read(name, opContains, key)), present);
    EXPECT_EQ(as<U32>(read(name, opCount)), map.size());
    EXPECT_EQ(as<U32>(read(name, opVersion, wrap(1.5))), map.version()) << "the index is not looked at";
  }

  Ptr<Kiv::Entity> expectCreates(char const* name, Generic const& key, Generics const& arguments, Texts const& change,
                                 std::function<Ptr<Kiv::Entity>()> const& typed) {
    Generic const created = set(tool_, name, list(arguments));
    expectHeard(change);
    Ptr<Kiv::Entity> const member = Kiv::ValidPtr<Kiv::Entity>(typed());
    EXPECT_EQ(as<Ptr<Kiv::Entity>>(created), member);
    // The result carries the type of the created entity, not that of the Entity pointer used to
    // compare it.
    EXPECT_EQ(created->type(), member->fwkType());
    EXPECT_FALSE(created->isConst());
    EXPECT_EQ(as<Ptr<Kiv::Entity>>(read(name, opGet, key)), member);

    // The same arguments a second time must find the existing member, without another creation and
    // without a report.
    EXPECT_EQ(as<Ptr<Kiv::Entity>>(set(tool_, name, list(arguments))), member);
    expectHeard({});
    return member;
  }

  void expectDeletes(char const* name, Generic const& key, Ptr<Kiv::Entity> const& member, Texts const& change) {
    EXPECT_EQ(as<Ptr<Kiv::Entity>>(run(tool_, name, opDel, key)), member);
    expectHeard(change);
    // The caller's pointer keeps the member alive after its removal, so it can still be asked for
    // its parent, which must be gone.
    EXPECT_EQ(member->parent(), nullptr);
    EXPECT_EQ(read(name, opGet, key), nullptr);
    // Deleting what is no longer there gives null and is not reported.
    EXPECT_EQ(run(tool_, name, opDel, key), nullptr);
    expectHeard({});
  }

  // The order of these fields matters: the two interfaces wrap entity_, and the observers attach
  // to the interfaces and to activity_, so each must be initialised after what it uses.
  Ptr<E> entity_;
  Generic tool_ = wrap(entity_);
  Generic reader_ = wrap(entity_, true);
  Ptr<Kiv::ActivityConfig> activity_ = create<Kiv::ActivityConfig>();
  Ptr<Recorder> immediate_ = observe(tool_);
  Ptr<Recorder> deferred_ = observe(reader_, activity_);
};

// One row each, for the `probe` in scope. The value's type must be exactly that of the attribute.
#define TYPED(name) [](auto& entity) { return entity.name(); }
// The type is spelt out because it cannot be deduced from a lambda that is passed as a
// std::function. Thus U16{5} selects readOnly<U16>, and a plain 5 would compare as int.
#define READ_ONLY(id, name, value) probe.readOnly<std::decay_t<decltype(value)>>(id, #name, TYPED(name), value)
#define WRITABLE(id, name, value) probe.writable<std::decay_t<decltype(value)>>(id, #name, TYPED(name), value)

// Members are made from argument lists here, so their parameters also show that each argument finds its place.
template <class Member>
Ptr<Member> memberOf(Ptr<Kiv::Entity> const& parent, char const* name, Generics const& arguments) {
  // The member is created through the generic interface, by the path that a tool takes, and not by
  // a typed call.
  return as<Ptr<Member>>(set(wrap(parent), name, list(arguments)));
}

// The fields build on each other in this order: the descriptor needs the device, the arguments
// need the descriptor and the slot, and the supply needs the arguments.
struct GenericAttributes : testing::Test {
  Ptr<Pmbus::Config> config = Pmbus::configFactory("chassis");
  Ptr<SmbusDevice> device = create<SmbusDevice>("mux");
  Ptr<SmbusVesh::VeshDesc> desc = memberOf<SmbusVesh::VeshDesc>(config, "veshDesc", descriptorArguments("d", device));
  Ptr<PowerSupplySlot::Config> slot = create<PowerSupplySlot::Config>("slot");
  // 70000 does not fit into 16 bits, nor 1 << 40 into 32, so an argument that was narrowed on its
  // way would show.
  Generics supplyArguments{wrap(U32{70000}), wrap(U64{1} << 40),         wrap(U64{0x58}),
                           wrap(desc),       wrap(Fru::GenerationId(9)), wrap(slot)};
  Ptr<PmbusDevice> supply = memberOf<PmbusDevice>(config, "powerSupply", supplyArguments);
  Ptr<HwPmbusPowerStatus> status = create<HwPmbusPowerStatus>("ps1");
};

TEST_F(GenericAttributes, OfAPowerSupply) {
  using namespace Pmbus;
  Probe probe(supply);
  probe.runtimeAttributes("powerSupply70000");
  READ_ONLY(386, slotConfig, slot);
  WRITABLE(387, directM, U16{0xfffe});
  WRITABLE(388, directB, U16{0x1234});
  WRITABLE(389, directR, U8{0xfe});
  WRITABLE(390, tempSensorEncoding, pmbusEncodingDirect11);
  WRITABLE(391, fanCommandEncoding, pmbusEncodingDirect16);
  WRITABLE(392, readFanSpeedEncoding, pmbusEncodingLinear16);
  WRITABLE(393, inputVoltageEncoding, pmbusEncodingLinear11UnsignedMantissa);
  WRITABLE(394, inputCurrentEncoding, pmbusEncodingDirect11);
  WRITABLE(395, inputPowerEncoding, pmbusEncodingDirect16);
  WRITABLE(396, outputCurrentEncoding, pmbusEncodingLinear16);
  WRITABLE(397, outputPowerEncoding, pmbusEncodingDirect11);
  // 0x10000 needs 17 bits; an encoding that was cut to 16 on the way would come back as 0.
  WRITABLE(398, overTempEncoding, PmbusEncoding(0x10000));
  WRITABLE(399, extraDelays, true);
  WRITABLE(400, checkRegisterValidity, true);
  // The supply has no register tables yet, as the probe requires, and it has none again
  // afterwards.
  probe.collection(401, "validRegisterValues", supply->validRegisterValues(), {wrap(String8("VOUT_MODE"))});
  WRITABLE(402, powerLossMask, U16{0xffff});
  probe.valueSet(403, "powerLossValues", supply->powerLossValues());
  WRITABLE(404, pollInterval, 0.1);
  WRITABLE(405, pmbusStatus, status);
  WRITABLE(406, outputCurrentCanSignalFailure, true);
  WRITABLE(407, outputCurrentSignaledPotentialFailure, true);
  WRITABLE(408, outputCurrentSignaledFailureCount, U8{201});
  WRITABLE(409, fanFailureAndPowerLossDifferentiator, true);
  WRITABLE(410, sendByteSupported, true);
  WRITABLE(411, cmlFaultsLenient, true);
  WRITABLE(412, consecutiveCmlFaults, U8{202});
  WRITABLE(413, maxConsecutiveCmlFaults, U8{203});
  WRITABLE(414, voltageWarningsLenient, true);
  WRITABLE(415, consecutiveVoutFaults, U8{204});
  WRITABLE(416, maxConsecutiveVoutFaults, U8{205});
  WRITABLE(417, consecutiveVinFaults, U8{206});
  WRITABLE(418, maxConsecutiveVinFaults, U8{207});
  WRITABLE(419, fanWarningsLenient, true);
  WRITABLE(420, consecutiveFanWarnings, U8{208});
  WRITABLE(421, maxConsecutiveFanWarnings, U8{209});
  // This is far beyond the range of a float, which ends near 3.4e38, and 0.1 for pollInterval
  // changes when rounded to one. Both show that a double is kept whole.
  WRITABLE(422, overTempLenientDelay, -1e300);
  WRITABLE(423, fanOperation, true);
  WRITABLE(424, negativeVinAllowed, true);
}

TEST_F(GenericAttributes, ThatAPowerSupplyInherits) {
  // The probe is of the derived type, so the inherited attributes, all below 386, are reached
  // through the interface of the derived supply.
  Probe probe(supply);
  READ_ONLY(258, slot, U32{70000});
  READ_ONLY(259, idPromOffset, U64{1} << 40);
  READ_ONLY(260, psmiDeviceOffset, U64{0x58});
  READ_ONLY(261, veshDesc, desc);
  READ_ONLY(262, generationId, Fru::GenerationId(9));
  // Null is accepted for config and status; OfTheSmallerSiblings creates the same members with
  // both present.
  probe.collection(263, "tempSensor", supply->tempSensor(), {wrap(TempSensorId(2)), nullptr, nullptr});
  probe.collection(264, "fan", supply->fan(), {wrap(FanId(3)), nullptr, nullptr});
  WRITABLE(265, powerSupplyEnvStatus, create<Environment::Power::SupplyStatus>("env"));
  WRITABLE(266, ready, true);
}

TEST_F(GenericAttributes, OfTheConfiguration) {
  // A fresh root is needed because the fixture's `config` already holds a supply and a descriptor,
  // and the probe expects to start with empty collections.
  auto const root = Pmbus::configFactory("other");
  Probe probe(root);
  probe.runtimeAttributes("other");
  probe.collection(258, "powerSupply", root->powerSupply(), supplyArguments);
  probe.collection(259, "powerFuseRelay", root->powerFuseRelay(), {wrap(Name("r")), wrap(String8("k")), nullptr});
  probe.collection(260, "veshDesc", root->veshDesc(), descriptorArguments("d", nullptr));
}

TEST_F(GenericAttributes, OfARegisterTable) {
  // The table is created inside the supply here, so its register's name serves as its own name as
  // well.
  auto const table = memberOf<Pmbus::ValidRegisterValues>(supply, "validRegisterValues", {wrap(String8("PAGE"))});
  Probe probe(table);
  probe.runtimeAttributes("PAGE");
  READ_ONLY(258, regName, String8("PAGE"));
  probe.valueSet(259, "validValues", table->validValues());

  // Its key in a supply is its register's name; its own key is its name, whatever the register.
  Probe named(create<Pmbus::ValidRegisterValues>(Name("limits"), String8("VOUT_MODE")));
  named.runtimeAttributes("limits");
  named.readOnly<String8>(258, "regName", &Pmbus::ValidRegisterValues::regName, String8("VOUT_MODE"));
}

TEST_F(GenericAttributes, OfAConfiguredRelay) {
  Probe probe(
      memberOf<Pmbus::PowerFuseRelay>(config, "powerFuseRelay", {wrap(Name("r")), wrap(String8("key")), wrap(desc)}));
  probe.runtimeAttributes("r");
  READ_ONLY(258, shutdownKey, String8("key"));
  READ_ONLY(259, receiverVeshDesc, desc);
}

TEST_F(GenericAttributes, OfTheStatusDirectory) {
  // The directory is a root of its own; the fixture's `status` was created outside any directory
  // and is not used here.
  auto const dir = hwPmbusPowerStatusDirFactory("status");
  Probe probe(dir);
  probe.runtimeAttributes("status");
  probe.collection(258, "pmbusStatus", dir->pmbusStatus(), {wrap(Name("ps1"))});
}

TEST_F(GenericAttributes, OfAStatus) {
  Probe probe(status);
  probe.runtimeAttributes("ps1");
  probe.collection(258, "mfrData", status->mfrData(), {wrap(Name("serial")), wrap(U8{0x9e})});
  WRITABLE(259, statusWord, U16{0x8841});
  WRITABLE(260, statusVout, U8{0x81});
  WRITABLE(261, statusIout, U8{0x82});
  WRITABLE(262, statusInput, U8{0x83});
  WRITABLE(263, statusTemp, U8{0x84});
  WRITABLE(264, statusCml, U8{0x85});
  WRITABLE(265, statusOther, U8{0x86});
  WRITABLE(266, statusMfr, U8{0x87});
  WRITABLE(267, statusFans1_2, U8{0x88});
  WRITABLE(268, statusFans3_4, U8{0x89});
}

TEST_F(GenericAttributes, OfManufacturerData) {
  auto const item = memberOf<MfrData>(status, "mfrData", {wrap(Name("serial")), wrap(U8{0x9e})});
  Probe probe(item);
  probe.runtimeAttributes("serial");
  READ_ONLY(258, addr, U8{0x9e});
  WRITABLE(259, len, U8{200});
  // This attribute is checked by hand: it gives an address, which is compared with the one that
  // the item itself returns, and an empty argument list serves as the index.
  EXPECT_EQ(wrap(item)->attributeId("lenPtr"), 260);
  EXPECT_EQ(as<void*>(run(wrap(item, true), "lenPtr", opGet, list({}))), item->lenPtr());
  // The explicit length of 3 keeps the zero byte and the 0xff after it. Taken from the literal
  // alone, the text would end after "a".
  WRITABLE(261, value, String8(std::string_view("a\0\xff", 3)));
  probe.single(262, "buf", TYPED(buf), {wrap(U32{64})});
  // The written value has to differ from the present one, so false here also shows that a new item
  // starts with true.
  WRITABLE(263, blockRead, false);
}

TEST_F(GenericAttributes, OfAnInventoryRelay) {
  Probe probe(create<Inventory::Pmbus::PowerFuseRelay>("relay"));
  probe.runtimeAttributes("relay");
  WRITABLE(258, shutdownKey, String8("key"));
  // The receiver is an Inventory::Smbus::Device, made from its name and its id and held without a
  // key.
  probe.single(259, "receiver", TYPED(receiver), {wrap(Name("rx")), wrap(SmbusDeviceId(5))});
}

TEST_F(GenericAttributes, OfAnAccessDescriptor) {
  Texts given;
  // The arguments given at creation are read back before any row writes to them. Neighbours of the
  // same type have different values, 1 ms and 50 ms for the delays, so an exchanged pair would be
  // noticed.
  for (char const* const name : {"dovexAccelId", "busId", "deviceId", "addrSize", "writeNoStopReadCurrent",
                                 "writeDelay", "readDelay", "bug30005ExtraDelays", "busTimeout", "smbusAgentId"}) {
    given.push_back(text(run(wrap(desc), name, opGet)));
  }
  EXPECT_EQ(given, (Texts{"3", "4", "5", "'smbusAddrSizeTwoBytes'", "true", "'smbusDelay1ms'", "'smbusDelay50ms'",
                          "false", "'smbusTimeout100ms'", "6"}));

  Probe probe(desc);
  READ_ONLY(258, device, device);
  // Each new value differs from the one given at creation, 11 against 3 here, as `writable`
  // requires.
  WRITABLE(259, dovexAccelId, DovexAccelId(11));
  WRITABLE(260, busId, SmbusId(12));
  WRITABLE(261, deviceId, SmbusDeviceId(13));
  WRITABLE(262, addrSize, smbusAddrSizeOneByte);
  WRITABLE(263, writeNoStopReadCurrent, false);
  WRITABLE(264, writeDelay, smbusDelay10ms);
  WRITABLE(265, readDelay, smbusDelayNone);
  WRITABLE(266, bug30005ExtraDelays, true);
  WRITABLE(267, busTimeout, smbusTimeout1000ms);
  WRITABLE(268, smbusAgentId, DovexAgentId(14));
}

TEST_F(GenericAttributes, OfTheSmallerSiblings) {
  {
    // Each block has a `probe` of its own, since the macros use that name and the entity type
    // differs every time. Nothing here holds on to the relay; the probe keeps the device.
    Probe probe(memberOf<Inventory::Smbus::Device>(create<Inventory::Pmbus::PowerFuseRelay>("relay"), "receiver",
                                                   {wrap(Name("rx")), wrap(SmbusDeviceId(5))}));
    probe.runtimeAttributes("rx");
    READ_ONLY(258, deviceId, SmbusDeviceId(5));
  }
  {
    // The buffer's size is both an argument of its creation and writable later, so 64 is checked
    // first and 128 is then written.
    auto const buf = memberOf<Hal::Buf>(status->mfrDataIs("serial", 0), "buf", {wrap(U32{64})});
    EXPECT_EQ(buf->size(), 64U);
    Probe probe(buf);
    WRITABLE(258, size, U32{128});
  }
  {
    auto const fanConfig = create<Environment::Cooling::FanConfig>("c");
    auto const fanStatus = create<Environment::Cooling::FanStatus>("s");
    // Config and status are real entities here, which shows that each one reaches its own
    // attribute.
    Probe probe(memberOf<Fan>(supply, "fan", {wrap(FanId(2)), wrap(fanConfig), wrap(fanStatus)}));
    READ_ONLY(258, id, FanId(2));
    READ_ONLY(259, config, fanConfig);
    READ_ONLY(260, status, fanStatus);
  }
  {
    auto const sensorConfig = create<Environment::Temperature::TempSensorConfig>("c");
    auto const sensorStatus = create<Environment::Temperature::TempSensorStatus>("s");
    Probe probe(
        memberOf<TempSensor>(supply, "tempSensor", {wrap(TempSensorId(4)), wrap(sensorConfig), wrap(sensorStatus)}));
    // 4 is TempSensorId::max, the highest number that a sensor can have.
    READ_ONLY(258, id, TempSensorId(4));
    READ_ONLY(259, config, sensorConfig);
    READ_ONLY(260, status, sensorStatus);
  }
  Probe probe(slot);
  // The slot still has the default of 1.0 from SLOT_CONFIG_ATTRIBUTES, so 7.5 counts as a change.
  WRITABLE(258, pollInterval, 7.5);
}

}  // namespace
}  // namespace Testing
