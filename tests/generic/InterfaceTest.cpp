// The interface objects themselves: how they are made, and what they stand for.

#include <Kiv/Dir.h>
#include <generic/PmbusEncodingGenericIf.h>

#include <cstring>

#include "Tool.h"

namespace Testing {
namespace {

using Kiv::KivType;

// Walks voidPtrIs through the type and its bases. Each answer must equal supply.get(), and a type
// outside that chain must be refused instead of yielding a pointer that the caller would cast
// wrongly.
TEST(GenericInterface, YieldsItsEntityAsItsOwnTypeOrABase) {
  auto const supply = newSupply();
  Generic const tool = KivType::genericIf(supply.get(), false);
  EXPECT_EQ(tool->type(), PmbusDevice::_fwkType());
  for (KivType const* type :
       {PmbusDevice::_fwkType(), Device::_fwkType(), Kiv::Entity::_fwkType(), Kiv::PtrInterface::_fwkType()}) {
    EXPECT_EQ(tool->voidPtrIs(type), supply.get()) << type->name();
  }
  EXPECT_THAT([&] { tool->voidPtrIs(Pmbus::Config::_fwkType()); }, refuses(Kind::type, "PmbusDevice"));

  // The two relay types share only their simple name.
  Generic const relay = wrap(create<Inventory::Pmbus::PowerFuseRelay>("relay"));
  // Both types are called PowerFuseRelay, so a match by simple name would hand out a pointer to
  // the wrong class. Only a comparison of the types themselves can refuse here.
  EXPECT_THAT([&] { relay->voidPtrIs(Pmbus::PowerFuseRelay::_fwkType()); }, refuses(Kind::type, "PowerFuseRelay"));
}

TEST(GenericInterface, ACloneIsAsConstAndHearsOnItsOwn) {
  auto const supply = newSupply();
  for (bool const isConst : {false, true}) {
    Generic const tool = wrap(supply, isConst);
    auto const recorder = observe(tool);
    Generic clone = tool->clone();
    EXPECT_EQ(clone->isConst(), isConst);
    EXPECT_EQ(as<Ptr<PmbusDevice>>(clone), supply);

    // The clone goes before the write: if it shared the original's registration with the supply,
    // dropping it would silence the recorder and 412 would be missing.
    clone = nullptr;
    supply->consecutiveCmlFaultsInc(1);
    EXPECT_EQ(recorder->heard(), Texts{"412"});
  }
}

TEST(GenericInterface, OverNoEntityItRefusesEveryOperation) {
  // genericIf returns no interface at all for a null object, whereas genericIf_ below, called on a
  // known type, returns an interface that has no entity behind it.
  EXPECT_EQ(KivType::genericIf(static_cast<Kiv::PtrInterface*>(nullptr), false), nullptr);

  auto const foreign = create<HwPmbusPowerStatus>("ps1");
  for (Kiv::PtrInterface* const object : {static_cast<HwPmbusPowerStatus*>(nullptr), foreign.get()}) {
    Generic const tool = PmbusDevice::_fwkType()->genericIf_(object, false);
    EXPECT_EQ(tool->voidPtrIs(PmbusDevice::_fwkType()), nullptr);
    EXPECT_EQ(text(tool->clone()), "null");
    EXPECT_THAT([&] { run(tool, "directM", opGet); }, refuses(Kind::noEntity, "PmbusDevice"));
    // The name in the refusal goes with the attribute, not with the interface: ready and
    // isNondestructing are refused as Device, directM as PmbusDevice.
    EXPECT_THAT([&] { set(tool, "ready", wrap(true)); }, refuses(Kind::noEntity, "Device"));
    EXPECT_THAT([&] { run(tool, "isNondestructing", opGet); }, refuses(Kind::noEntity, "Device"));
    EXPECT_THAT([&] { tool->attributeIteratorKey(403, wrap(U16{1})); }, refuses(Kind::noEntity, "PmbusDevice"));
  }
}

TEST(GenericInterface, OverNoEntityItIsANullReference) {
  auto const supply = newSupply();
  supply->pmbusStatusIs(create<HwPmbusPowerStatus>("ps1"));
  set(wrap(supply), "pmbusStatus", HwPmbusPowerStatus::_fwkType()->genericIf_(nullptr, false));
  EXPECT_EQ(supply->pmbusStatus(), nullptr);

  Generic const none = SmbusVesh::VeshDesc::_fwkType()->genericIf_(nullptr, false);
  auto const config = Pmbus::configFactory("chassis");
  set(wrap(config), "powerFuseRelay", list({wrap(Name("r")), wrap(String8("key")), none}));
  EXPECT_EQ(config->powerFuseRelay("r")->receiverVeshDesc(), nullptr);
}

// Each row sets one attribute twice with different arguments and tells an update in place from a
// replacement by two signs: whether both results stand for the same entity, and whether the owner
// reports a change.
TEST(GenericInterface, AnExistingMemberIsUpdatedOrReplaced) {
  auto const config = Pmbus::configFactory("chassis");
  auto const item = create<MfrData>("serial", U8{0});
  auto const relay = create<Inventory::Pmbus::PowerFuseRelay>("relay");
  struct Row {
    Generic tool;
    char const* attribute;
    Generics first, second;
    char const* changed;
    char const* becomes;
    bool replaced;
  };
  for (Row const& row : std::vector<Row>{{wrap(config), "veshDesc", descriptorArguments("d", nullptr, 4),
                                          descriptorArguments("d", nullptr, 7), "busId", "7", false},
                                         {wrap(item), "buf", {wrap(U32{64})}, {wrap(U32{128})}, "size", "128", false},
                                         {wrap(relay),
                                          "receiver",
                                          {wrap(Name("rx")), wrap(SmbusDeviceId(5))},
                                          {wrap(Name("rx")), wrap(SmbusDeviceId(6))},
                                          "deviceId",
                                          "6",
                                          true}}) {
    SCOPED_TRACE(row.attribute);
    // Holding the first result keeps its entity alive. Without that, a replacement might be
    // allocated at the same address and the comparison below would take it for the old one.
    Generic const first = set(row.tool, row.attribute, list(row.first));
    auto const recorder = observe(row.tool);
    Generic const second = set(row.tool, row.attribute, list(row.second));
    EXPECT_EQ(text(run(second, row.changed, opGet)), row.becomes);
    EXPECT_EQ(as<Ptr<Kiv::Entity>>(first) != as<Ptr<Kiv::Entity>>(second), row.replaced);
    // An update in place changes the member and leaves the owner silent; a replacement changes the
    // owner's attribute and is reported once.
    EXPECT_EQ(recorder->heard().size(), row.replaced ? 1U : 0U);
  }
}

TEST(GenericInterface, ARootIsMadeFromAnArgumentList) {
  for (char const* const fullName :
       {"Hardware::PowerSupply::Pmbus::Config", "Hardware::PowerSupply::HwPmbusPowerStatusDir"}) {
    KivType const* const type = KivType::typeNode(fullName);
    ASSERT_NE(type, nullptr) << fullName;
    auto const make = [&](Generic const& arguments) { return type->genericIf(arguments.get(), true); };
    Generic const name = wrap(Name("root"));

    Generic const tool = make(wrap(GenericIf::List{name}));
    EXPECT_EQ(tool->type(), type);
    // make passes true, yet the interface to a freshly made root is not const. Interfaces made
    // from text, by contrast, take the flag over.
    EXPECT_FALSE(tool->isConst());
    EXPECT_EQ(as<Name>(run(tool, "name", opGet)), "root");
    EXPECT_EQ(as<Ptr<Kiv::Entity>>(tool)->parent(), nullptr);

    EXPECT_THAT([&] { make(nullptr); }, refuses(Kind::type, "Kiv::GenericIf::List_"));
    EXPECT_THAT([&] { make(name); }, refuses(Kind::type, "Kiv::GenericIf::List_"));
    // A missing or null argument is refused under the parameter's name, one of the wrong type
    // under the type that was given, and a surplus one under the simple name of the type being
    // made.
    EXPECT_THAT([&] { make(list({})); }, refuses(Kind::type, "name"));
    EXPECT_THAT([&] { make(list({nullptr})); }, refuses(Kind::type, "name"));
    EXPECT_THAT([&] { make(list({wrap(U8{1})})); }, refuses(Kind::type, "U8"));
    EXPECT_THAT([&] { make(list({name, name})); }, refuses(Kind::unknownArg, std::strrchr(fullName, ':') + 1));
  }
  EXPECT_THROW(HwPmbusPowerStatus::_fwkType()->genericIf(list({wrap(Name("ps1"))}).get(), false),
               Kiv::InternalException);
}

TEST(GenericText, NamesAnEntityInTheDirectory) {
  auto const rack = create<Kiv::Dir>("rack 1");
  auto const config = Pmbus::configFactory("chassis");
  Kiv::Dir::root().entryIs(rack);
  rack->entryIs(config);
  KivType const* const type = Pmbus::Config::_fwkType();

  EXPECT_EQ(text(wrap(config)), "'/rack 1/chassis'");
  for (bool const isConst : {false, true}) {
    Generic const tool = type->genericIf("'/rack 1/chassis'", isConst);
    EXPECT_EQ(as<Ptr<Pmbus::Config>>(tool), config);
    EXPECT_EQ(tool->isConst(), isConst);
  }
  // Text that names nobody gives an interface without an entity instead of throwing. That covers
  // an unknown path, a name without quotes, null and the empty text.
  for (char const* const nobody : {"'/rack 1/other'", "chassis", "null", ""}) {
    EXPECT_EQ(type->genericIf(nobody, false)->voidPtrIs(type), nullptr) << nobody;
  }
  EXPECT_THROW(MfrData::_fwkType()->genericIf("'/rack 1/chassis'", false), Kiv::RangeException);
  EXPECT_THROW(type->genericIf("'/rack 1/chassis' more", false), Kiv::RangeException);
  // The root directory outlives this test, so the rack must be taken out again. Only EXPECT checks
  // come before this, so a failed one does not skip it.
  Kiv::Dir::root().entryDel("rack 1");
}

TEST(GenericText, AValueReadsBackFromItsTextForm) {
  struct Row {
    Generic value;
    char const* form;
    std::vector<char const*> malformed;
  };
  // The integer rows sit on the upper limit of their type: 255 reads back as U8, 256 is refused.
  // FanId takes 4 but neither 0 nor 5. The sum 0.1 + 0.2 needs all 17 digits to read back as the
  // same double. The string is given its length, 6, because it has a zero byte inside.
  for (auto const& [value, form, malformed] : std::vector<Row>{
           {wrap(true), "true", {"1", ""}},
           {wrap(U8{255}), "255", {"256", "-1", "1x", "1 2"}},
           {wrap(U16{65535}), "65535", {"65536"}},
           {wrap(U32{4294967295}), "4294967295", {"4294967296"}},
           {wrap(~U64{0}), "18446744073709551615", {"18446744073709551616"}},
           {wrap(0.1 + 0.2), "0.30000000000000004", {"0.3s", ""}},
           {wrap(String8(std::string_view("a '\\\0\xff", 6))), R"('a \'\\\x00\xff')", {"'open", R"('\xg0')", "'a' b"}},
           {wrap(Name("ps 1")), "'ps 1'", {"ps 1"}},
           {wrap(FanId(4)), "4", {"0", "5"}},
           {wrap(Pmbus::pmbusEncodingDirect11), "'pmbusEncodingDirect11'", {"3", "'pmbusEncodingDirect11' x"}}}) {
    SCOPED_TRACE(form);
    KivType const* const type = value->type();
    EXPECT_EQ(text(value), form);
    Generic const parsed = type->genericIf(form, true);
    EXPECT_EQ(parsed->type(), type);
    EXPECT_TRUE(parsed->isConst());
    EXPECT_EQ(text(parsed), form);
    for (char const* const bad : malformed) EXPECT_THROW(type->genericIf(bad, true), Kiv::RangeException) << bad;
  }
}

TEST(GenericEncoding, OwnsACopyOfItsValue) {
  using namespace Pmbus;
  KivType const* const type = _fwkType_PmbusEncoding();
  PmbusEncoding source = pmbusEncodingDirect16;
  Generic const value = type->genericIf(&source, true);
  source = pmbusEncodingLinear16;
  Generic const clone = value->clone();
  // valIs writes even though the interface was made const. The clone was taken earlier and holds a
  // value of its own.
  dynamic_cast<PmbusEncoding_GenericIf_&>(*value).valIs(PmbusEncoding(9));

  EXPECT_EQ(text(value), "'PmbusEncoding(9)'");
  EXPECT_EQ(as<PmbusEncoding>(clone), pmbusEncodingDirect16);
  EXPECT_TRUE(clone->isConst());
  EXPECT_EQ(as<PmbusEncoding>(type->genericIf(static_cast<void const*>(nullptr), false)), pmbusEncodingLinear11);
}

TEST(GenericEncoding, EveryOperationOnValueReturnsACopyAndChangesNothing) {
  using namespace Pmbus;
  for (bool const isConst : {false, true}) {
    Generic const value = wrap(pmbusEncodingDirect11, isConst);
    EXPECT_EQ(value->attributeId("value"), 1);
    for (OpId const op : {opGet, opCount, opSet, opDel}) {
      // Index and value are passed to every operation and must be ignored: even opSet with
      // Linear16 hands back Direct11.
      Generic const copy = run(value, "value", op, wrap(true), wrap(pmbusEncodingLinear16));
      EXPECT_NE(copy, value);
      EXPECT_FALSE(copy->isConst());
      EXPECT_EQ(as<PmbusEncoding>(copy), pmbusEncodingDirect11);
      EXPECT_EQ(as<PmbusEncoding>(value), pmbusEncodingDirect11);
    }
    EXPECT_THAT([&] { value->attributeId("Value"); }, refuses(Kind::unknownAttr, "Value"));
    EXPECT_THAT([&] { value->attributeOp({2, opGet}, nullptr, nullptr); }, refuses(Kind::unknownAttr, "PmbusEncoding"));
  }
}

}  // namespace
}  // namespace Testing
