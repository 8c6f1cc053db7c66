// The form of every record that the eight types write, checked on real bytes and then read back.

#include <gtest/gtest.h>
#include <support/Stream.h>
#include <support/Trees.h>

namespace Testing {
namespace {

using namespace Hardware;
using namespace Hardware::PowerSupply;
using namespace Hardware::PowerSupply::Pmbus;
using Kiv::create;
using Kiv::Entity;
using Kiv::Ptr;

constexpr std::uint64_t self = writersId(1);

Record u8(int id, unsigned value) { return Record::fixed(self, id, Bytes().u8(value)); }
Record u16(int id, unsigned value) { return Record::fixed(self, id, Bytes().u16(value)); }
Record fixed(int id, Bytes const& payload) { return Record::fixed(self, id, payload); }
Record variable(int id, Bytes const& payload) { return Record::variable(self, id, payload); }
Record member(int id, Bytes const& payload) { return Record::member(self, id, payload); }
Record encoding(int id, unsigned value) { return variable(id, Bytes().u32(value)); }

template <class E>
struct Row {
  std::function<void(E&)> change;
  Record record;
};

/// Takes everything from `from` to `to`, and returns the records of the first entity.
Records deliver(Stream& from, Stream& to) {
  Records own;
  for (Record const& record : from.drain()) {
    to.input(record);
    if (record.entity == self) own.push_back(record);
  }
  return own;
}

/// Each change in turn must be exactly its record: written at once or held back, on either writer path, and as an
/// answer. That record must make the same change to a mirror, which writes nothing back.
/// The entity has the first id, `targets` have the next, and new members follow.
template <class E, class Make>
void expectForms(Make const& make, std::vector<Row<E>> rows, std::vector<Ptr<Entity>> const& targets = {}) {
  rows.push_back({[](E& entity) { entity.isNondestructingIs(true); }, u8(6, 1)});
  rows.push_back({[](E& entity) { entity.isNondestructingIs(false); }, u8(6, 0)});

  for (auto const& [flowControlled, heldBack] : {std::pair(true, false), {true, true}, {false, false}, {false, true}}) {
    Ptr<E> const owner = make();
    Ptr<E> const mirror = make();
    Stream near(flowControlled);
    Stream far(flowControlled);
    Ptr<Stream::Adapter> const adapter = near.attach(Ptr<Entity>(owner));
    far.bind(Ptr<Entity>(mirror));
    for (auto const& target : targets) near.demuxer->announceAlone(*target);
    deliver(near, far);

    for (auto const& [change, record] : rows) {
      SCOPED_TRACE(testing::Message() << record << ", flow control " << flowControlled << ", held back " << heldBack);
      near.out->backloggedIs(heldBack);
      change(*owner);
      EXPECT_EQ(near.out->unsent() == 0, heldBack);
      EXPECT_EQ(deliver(near, far), Records{record});
      EXPECT_EQ(dump(mirror), dump(owner));
      EXPECT_EQ(mirror->isNondestructing(), owner->isNondestructing());
      EXPECT_EQ(far.drain(), Records());

      near.answer(adapter, record.attribute, record.payload);
      EXPECT_EQ(deliver(near, far), Records{record});
    }
  }
}

TEST(RecordForm, PmbusDevice) {
  auto const status = create<HwPmbusPowerStatus>("status");
  auto const environment = create<Environment::Power::SupplyStatus>("environment");
  auto const sensorConfig = create<Environment::Temperature::TempSensorConfig>("sensorConfig");
  auto const sensorStatus = create<Environment::Temperature::TempSensorStatus>("sensorStatus");
  auto const fanConfig = create<Environment::Cooling::FanConfig>("fanConfig");
  auto const fanStatus = create<Environment::Cooling::FanStatus>("fanStatus");
  using D = PmbusDevice;

  expectForms<D>(
      [] { return create<D>(1U, 0U, 0U, nullptr, Fru::GenerationId(1), nullptr); },
      {
          {[&](D& d) { d.tempSensorIs(TempSensorId(2), sensorConfig, sensorStatus); },
           member(263, Bytes().u8(2).u64(writersId(4)).u64(writersId(5)).id(writersId(8)))},
          {[](D& d) { d.tempSensorDel(TempSensorId(2)); }, variable(-263, Bytes().u8(2))},
          {[&](D& d) { d.fanIs(FanId(4), fanConfig, fanStatus); },
           member(264, Bytes().u8(4).u64(writersId(6)).u64(writersId(7)).id(writersId(9)))},
          {[](D& d) { d.fanDel(FanId(4)); }, variable(-264, Bytes().u8(4))},
          {[&](D& d) { d.powerSupplyEnvStatusIs(environment); }, variable(265, Bytes().u64(writersId(3)))},
          {[](D& d) { d.readyIs(true); }, u8(266, 1)},
          {[](D& d) { d.directMIs(0x1234); }, u16(387, 0x1234)},
          {[](D& d) { d.directBIs(0xfedc); }, u16(388, 0xfedc)},
          {[](D& d) { d.directRIs(0xfe); }, u8(389, 0xfe)},
          {[](D& d) { d.tempSensorEncodingIs(pmbusEncodingLinear11UnsignedMantissa); }, encoding(390, 1)},
          {[](D& d) { d.fanCommandEncodingIs(pmbusEncodingLinear16); }, encoding(391, 2)},
          {[](D& d) { d.readFanSpeedEncodingIs(pmbusEncodingDirect11); }, encoding(392, 3)},
          {[](D& d) { d.inputVoltageEncodingIs(pmbusEncodingDirect16); }, encoding(393, 4)},
          {[](D& d) { d.inputCurrentEncodingIs(pmbusEncodingLinear16); }, encoding(394, 2)},
          {[](D& d) { d.inputPowerEncodingIs(pmbusEncodingDirect11); }, encoding(395, 3)},
          {[](D& d) { d.outputCurrentEncodingIs(pmbusEncodingDirect16); }, encoding(396, 4)},
          {[](D& d) { d.outputPowerEncodingIs(pmbusEncodingLinear16); }, encoding(397, 2)},
          {[](D& d) { d.overTempEncodingIs(pmbusEncodingDirect11); }, encoding(398, 3)},
          {[](D& d) { d.extraDelaysIs(true); }, u8(399, 1)},
          {[](D& d) { d.checkRegisterValidityIs(true); }, u8(400, 1)},
          {[](D& d) { d.validRegisterValuesIs("VOUT"); }, member(401, Bytes().text("VOUT").id(writersId(10)))},
          {[](D& d) { d.validRegisterValuesDel("VOUT"); }, variable(-401, Bytes().text("VOUT"))},
          {[](D& d) { d.powerLossMaskIs(0x0102); }, u16(402, 0x0102)},
          {[](D& d) { d.powerLossValuesIs(0x40, true); }, fixed(403, Bytes().u16(0x40).u8(1))},
          {[](D& d) { d.powerLossValuesIs(0x40, false); }, fixed(403, Bytes().u16(0x40).u8(0))},
          {[](D& d) { d.powerLossValuesDel(0x40); }, u16(-403, 0x40)},
          {[](D& d) { d.pollIntervalIs(2.5); }, variable(404, Bytes().u64(0x4004000000000000))},
          {[&](D& d) { d.pmbusStatusIs(status); }, variable(405, Bytes().u64(writersId(2)))},
          {[](D& d) { d.pmbusStatusIs(nullptr); }, variable(405, Bytes().u64(0))},
          {[](D& d) { d.outputCurrentCanSignalFailureIs(true); }, u8(406, 1)},
          {[](D& d) { d.outputCurrentSignaledPotentialFailureIs(true); }, u8(407, 1)},
          {[](D& d) { d.outputCurrentSignaledFailureCountIs(8); }, u8(408, 8)},
          {[](D& d) { d.fanFailureAndPowerLossDifferentiatorIs(true); }, u8(409, 1)},
          {[](D& d) { d.sendByteSupportedIs(true); }, u8(410, 1)},
          {[](D& d) { d.cmlFaultsLenientIs(true); }, u8(411, 1)},
          {[](D& d) { d.consecutiveCmlFaultsIs(12); }, u8(412, 12)},
          {[](D& d) { d.consecutiveCmlFaultsInc(3); }, u8(412, 15)},
          {[](D& d) { d.maxConsecutiveCmlFaultsIs(13); }, u8(413, 13)},
          {[](D& d) { d.voltageWarningsLenientIs(true); }, u8(414, 1)},
          {[](D& d) { d.consecutiveVoutFaultsIs(15); }, u8(415, 15)},
          {[](D& d) { d.maxConsecutiveVoutFaultsIs(16); }, u8(416, 16)},
          {[](D& d) { d.consecutiveVinFaultsIs(17); }, u8(417, 17)},
          {[](D& d) { d.maxConsecutiveVinFaultsIs(18); }, u8(418, 18)},
          {[](D& d) { d.fanWarningsLenientIs(true); }, u8(419, 1)},
          {[](D& d) { d.consecutiveFanWarningsIs(20); }, u8(420, 20)},
          {[](D& d) { d.maxConsecutiveFanWarningsIs(21); }, u8(421, 21)},
          {[](D& d) { d.overTempLenientDelayIs(-0.25); }, variable(422, Bytes().f64(-0.25))},
          {[](D& d) { d.fanOperationIs(true); }, u8(423, 1)},
          {[](D& d) { d.negativeVinAllowedIs(true); }, u8(424, 1)},
      },
      {status, environment, sensorConfig, sensorStatus, fanConfig, fanStatus});
}

TEST(RecordForm, Config) {
  auto const device = create<SmbusDevice>("device");
  auto const slot = create<PowerSupplySlot::Config>("slot");
  auto const describe = [&](Config& c) {
    c.veshDescIs("bus", device, DovexAccelId(5), SmbusId(6), SmbusDeviceId(0x58), smbusAddrSizeTwoBytes, true,
                 smbusDelay50ms, smbusDelayNone, false, smbusTimeout100ms, DovexAgentId(9));
  };
  Bytes const access = Bytes().u8(5).u8(6).u8(0x58).u32(2).u8(1).u32(3).u32(0).u8(0).u32(1).u8(9);

  expectForms<Config>(
      [] { return configFactory("chassis"); },
      {
          {describe, member(260, Bytes().text("bus").u64(writersId(2)).add(access).id(writersId(4)))},
          {[&](Config& c) { c.powerSupplyIs(3, 0x100000050, 0x60, c.veshDesc("bus"), Fru::GenerationId(7), slot); },
           member(
               258,
               Bytes().u32(3).u64(0x100000050).u64(0x60).u64(writersId(4)).u32(7).u64(writersId(3)).id(writersId(5)))},
          {[](Config& c) { c.powerFuseRelayIs("relay", "key", c.veshDesc("bus")); },
           member(259, Bytes().text("relay").text("key").u64(writersId(4)).id(writersId(6)))},
          {[](Config& c) { c.powerFuseRelayIs("bare", "", nullptr); },
           member(259, Bytes().text("bare").text("").u64(0).id(writersId(7)))},
          {[](Config& c) { c.powerSupplyDel(3); }, variable(-258, Bytes().u32(3))},
          {[](Config& c) { c.powerFuseRelayDel("relay"); }, variable(-259, Bytes().text("relay"))},
          {[](Config& c) { c.veshDescDel("bus"); }, variable(-260, Bytes().text("bus"))},
      },
      {device, slot});
}

TEST(RecordForm, RegisterTableAndRelay) {
  using V = ValidRegisterValues;
  expectForms<V>([] { return create<V>("VOUT"); },
                 {
                     {[](V& v) { v.validValuesIs(0x1234, true); }, fixed(259, Bytes().u16(0x1234).u8(1))},
                     {[](V& v) { v.validValuesDel(0x1234); }, u16(-259, 0x1234)},
                 });
  expectForms<PowerFuseRelay>([] { return create<PowerFuseRelay>("relay", "key", nullptr); }, {});
}

TEST(RecordForm, StatusTypes) {
  using Dir = HwPmbusPowerStatusDir;
  expectForms<Dir>([] { return hwPmbusPowerStatusDirFactory("status"); },
                   {
                       {[](Dir& d) { d.pmbusStatusIs("ps1"); }, member(258, Bytes().text("ps1").id(writersId(2)))},
                       {[](Dir& d) { d.pmbusStatusDel("ps1"); }, variable(-258, Bytes().text("ps1"))},
                   });

  using S = HwPmbusPowerStatus;
  expectForms<S>([] { return create<S>("ps1"); },
                 {
                     {[](S& s) { s.mfrDataIs("ID", 0x99); }, member(258, Bytes().text("ID").u8(0x99).id(writersId(2)))},
                     {[](S& s) { s.mfrDataDel("ID"); }, variable(-258, Bytes().text("ID"))},
                     {[](S& s) { s.statusWordIs(0x0840); }, u16(259, 0x0840)},
                     {[](S& s) { s.statusVoutIs(60); }, u8(260, 60)},
                     {[](S& s) { s.statusIoutIs(61); }, u8(261, 61)},
                     {[](S& s) { s.statusInputIs(62); }, u8(262, 62)},
                     {[](S& s) { s.statusTempIs(63); }, u8(263, 63)},
                     {[](S& s) { s.statusCmlIs(64); }, u8(264, 64)},
                     {[](S& s) { s.statusOtherIs(65); }, u8(265, 65)},
                     {[](S& s) { s.statusMfrIs(66); }, u8(266, 66)},
                     {[](S& s) { s.statusFans1_2Is(67); }, u8(267, 67)},
                     {[](S& s) { s.statusFans3_4Is(68); }, u8(268, 68)},
                 });

  using M = MfrData;
  expectForms<M>([] { return create<M>("ID", Kiv::U8{0x99}); },
                 {
                     {[](M& m) { m.lenIs(16); }, u8(259, 16)},
                     {[](M& m) { m.valueIs("PSU-1"); }, variable(261, Bytes().u32(0).u32(5).raw("PSU-1"))},
                     {[](M& m) { m.bufIs(64); }, member(262, Bytes().u32(64))},
                     {[](M& m) { m.bufDel(); }, fixed(-262, {})},
                     {[](M& m) { m.blockReadIs(false); }, u8(263, 0)},
                 });
}

TEST(RecordForm, InventoryRelay) {
  using R = Inventory::Pmbus::PowerFuseRelay;
  expectForms<R>([] { return create<R>("relay"); },
                 {
                     {[](R& r) { r.shutdownKeyIs("key"); }, variable(258, Bytes().u32(0).u32(3).raw("key"))},
                     {[](R& r) { r.receiverIs("rx", SmbusDeviceId(0x48)); },
                      member(259, Bytes().text("rx").u8(0x48).id(writersId(2)))},
                     {[](R& r) { r.receiverDel(); }, fixed(-259, {})},
                 });
}

TEST(RecordForm, CreateEntity) {
  auto const descriptor = configFactory("chassis")->veshDescIs(
      "bus", nullptr, DovexAccelId(), SmbusId(), SmbusDeviceId(), {}, false, {}, {}, false, {}, DovexAgentId());
  auto const slot = create<PowerSupplySlot::Config>("slot");
  struct {
    Ptr<Entity> entity;
    std::vector<std::string_view> types;
    Bytes parameters;
  } const rows[] = {
      {create<PmbusDevice>(3U, 0x50U, 0x60U, descriptor, Fru::GenerationId(7), slot),
       {"Hardware::PowerSupply::Pmbus::PmbusDevice", "Hardware::PowerSupply::Device"},
       Bytes().u32(3).u64(0x50).u64(0x60).u64(writersId(2)).u32(7).u64(writersId(3))},
      {create<PowerFuseRelay>("relay", "key", descriptor),
       {"Hardware::PowerSupply::Pmbus::PowerFuseRelay"},
       Bytes().text("relay").text("key").u64(writersId(2))},
      {configFactory("chassis"), {"Hardware::PowerSupply::Pmbus::Config"}, Bytes().text("chassis")},
      {create<ValidRegisterValues>("name", "VOUT"),
       {"Hardware::PowerSupply::Pmbus::ValidRegisterValues"},
       Bytes().text("name").text("VOUT")},
      {create<HwPmbusPowerStatus>("ps1"),
       {"Hardware::PowerSupply::HwPmbusPowerStatus", "Hardware::PowerSupply::Status"},
       Bytes().text("ps1")},
      {hwPmbusPowerStatusDirFactory("status"),
       {"Hardware::PowerSupply::HwPmbusPowerStatusDir"},
       Bytes().text("status")},
      {create<MfrData>("ID", Kiv::U8{0x99}), {"Hardware::PowerSupply::MfrData"}, Bytes().text("ID").u8(0x99)},
      {create<Inventory::Pmbus::PowerFuseRelay>("relay"), {"Inventory::Pmbus::PowerFuseRelay"}, Bytes().text("relay")},
  };

  for (auto const& [entity, types, parameters] : rows) {
    SCOPED_TRACE(types.front());
    Bytes names;
    for (auto const type : types) names.text(type);
    Bytes payload;
    payload.u8(1).u32(names.size()).add(names).u8(3).u32(parameters.size()).add(parameters).u8(4).u32(8).id(self);

    Stream near;
    Stream far;
    near.demuxer->announceAlone(*entity);
    Records const records = near.written();
    EXPECT_EQ(records.back(), Record::variable(1, 136, payload));

    for (Record const& record : records) far.input(record);
    Ptr<Entity> const made = far.demuxer->reactor(Kiv::EntityId(readersId(1)))->kivNotifierEntity();
    EXPECT_EQ(made->fwkType(), entity->fwkType());
    EXPECT_EQ(made->name(), entity->name());
    EXPECT_EQ(dump(made), dump(entity));
  }
}

}  // namespace
}  // namespace Testing
