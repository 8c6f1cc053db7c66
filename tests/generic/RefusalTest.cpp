// Each kind of attribute with each wrong input: the exception, its text, and that nothing has changed.

#include <support/Trees.h>

#include "Tool.h"

namespace Testing {
namespace {

// What a refusal names when an argument list is expected and something else arrives; constText is
// the subject when a const interface is asked to modify.
constexpr char const* notAList = "Kiv::GenericIf::List_";
constexpr char const* constText = "attempting to modify a const instance";

// One operation to try, followed by the kind and subject it must be refused with. The tables fill
// the fields by position, so their order matters.
struct Refused {
  Ptr<Kiv::Entity> entity;
  char const* attribute;
  OpId op;
  Generic index;
  Generic value;
  Kind kind;
  char const* subject;
};

// Gives the trees something to lose: key 1 in powerLossValues, eight bytes in buf, a receiver. An
// operation that wrongly went through would then show in the dump.
struct GenericRefusals : testing::Test {
  GenericRefusals() {
    supply->pmbusStatusIs(status);
    supply->powerLossValuesIs(1, true);
    item->bufIs(8);
    inventory->receiverIs("rx", SmbusDeviceId(5));
  }

  std::string trees() const { return dump(config) + dump(dir) + dump(inventory); }

  // Runs one operation and requires the expected exception, an unchanged dump and a silent
  // observer. The recorder and the dump come before the attempt, since they are what it is
  // measured against. The name is looked up inside the attempt, so a misspelt attribute fails with
  // the wrong kind.
  void expectRefused(Refused const& row, bool isConst = false) const {
    SCOPED_TRACE(testing::Message() << row.attribute << ", operation " << row.op << ", index " << text(row.index)
                                    << ", value " << text(row.value));
    Generic const tool = wrap(row.entity, isConst);
    auto const recorder = observe(tool);
    std::string const before = trees();
    auto const attempt = [&] { run(tool, row.attribute, row.op, row.index, row.value); };

    EXPECT_THAT(attempt, refuses(row.kind, row.subject));
    // This kind also carries the operation number. Checking it runs the attempt a second time, so
    // the checks below cover both runs.
    if (row.kind == Kind::opNotSupported) {
      using Refusal = Kiv::GenericIfException;
      EXPECT_THAT(attempt, testing::Throws<Refusal>(testing::Property(&Refusal::opId, row.op)));
    }
    EXPECT_EQ(trees(), before);
    EXPECT_EQ(recorder->heard(), Texts());
  }

  void expectAllRefused(std::vector<Refused> const& rows) const {
    for (Refused const& row : rows) expectRefused(row);
  }

  // Members are initialized in the order of declaration, and each of these is made through an
  // earlier one: config before supply, supply before table, dir before status, status before item.
  // The constructor body runs after them all.
  Ptr<Pmbus::Config> config = Pmbus::configFactory("chassis");
  Ptr<PmbusDevice> supply = config->powerSupplyIs(1, 0, 0, nullptr, Fru::GenerationId(1), nullptr);
  Ptr<Pmbus::ValidRegisterValues> table = supply->validRegisterValuesIs("PAGE");
  Ptr<Pmbus::PowerFuseRelay> relay = config->powerFuseRelayIs("r", "key", nullptr);
  Ptr<HwPmbusPowerStatusDir> dir = hwPmbusPowerStatusDirFactory("status");
  Ptr<HwPmbusPowerStatus> status = dir->pmbusStatusIs("ps1");
  Ptr<MfrData> item = status->mfrDataIs("serial", 0x9e);
  Ptr<Inventory::Pmbus::PowerFuseRelay> inventory = create<Inventory::Pmbus::PowerFuseRelay>("relay");

  // Shared arguments, each right in some places and wrong in others. The numbers are all 1, the
  // slot of the supply and the key in powerLossValues, so a wrongly typed key is refused although
  // its number matches a member.
  Generic yes = wrap(true);
  Generic u8 = wrap(U8{1});
  Generic u16 = wrap(U16{1});
  Generic u32 = wrap(U32{1});
  Generic name = wrap(Name("new"));
  Generic word = wrap(String8("new"));
  Generic encoding = wrap(Pmbus::pmbusEncodingDirect11);
};

// Single values, and the members made from an argument list that have no key, refuse an index
// under their own name.
TEST_F(GenericRefusals, AnIndexWhereNoneIsTaken) {
  struct Row {
    Ptr<Kiv::Entity> entity;
    char const* attribute;
    Generic value;
  };
  for (auto const& [entity, attribute, value] : std::vector<Row>{{supply, "directM", u16},
                                                                 {supply, "overTempEncoding", encoding},
                                                                 {supply, "pmbusStatus", nullptr},
                                                                 {supply, "slotConfig", nullptr},
                                                                 {supply, "ready", yes},
                                                                 {supply, "isNondestructing", yes},
                                                                 {item, "value", word},
                                                                 {item, "buf", list({u32})},
                                                                 {inventory, "receiver", list({name, u8})}}) {
    // The index is judged before the operation. With a null index pmbusStatus answers opCount with
    // opNotSupported, as the next test shows; with this index the same call is badIndex.
    for (OpId const op : {opGet, opCount, opSet, opDel}) {
      expectRefused({entity, attribute, op, u16, value, Kind::badIndex, attribute});
    }
  }
  // The index even has the right key type here. It is still refused, because opSet takes the key
  // of such a collection as the first element of the list.
  expectRefused({supply, "validRegisterValues", opSet, word, list({word}), Kind::badIndex, "validRegisterValues"});
}

// The list depends on the type and not on the attribute name alone: shutdownKey refuses opSet on
// the relay, but that row is absent for the inventory. Of the two bare numbers, 4 lies below the
// modifying range and 130 inside it.
TEST_F(GenericRefusals, AnOperationThatTheKindDoesNotAnswer) {
  struct Row {
    Ptr<Kiv::Entity> entity;
    char const* attribute;
    std::vector<OpId> ops;
  };
  for (auto const& [entity, attribute, ops] :
       std::vector<Row>{{supply, "pollInterval", {opCount, opVersion, opContains, opDel}},
                        {supply, "pmbusStatus", {opCount, opDel}},
                        {inventory, "shutdownKey", {opCount, opDel}},
                        {relay, "shutdownKey", {opCount, opSet, opDel}},
                        {supply, "powerLossValues", {OpId(4), OpId(130)}},
                        {config, "powerSupply", {OpId(4), OpId(130)}},
                        {item, "lenPtr", {opCount, opSet, opDel}},
                        {item, "buf", {opCount, opVersion, opContains}},
                        {inventory, "receiver", {opCount, opVersion, opContains}}}) {
    // Index and value are null throughout. For opSet on lenPtr the answer is still opNotSupported
    // and not a type error, so the operation is judged before the value.
    for (OpId const op : ops) expectRefused({entity, attribute, op, nullptr, nullptr, Kind::opNotSupported, attribute});
  }
}

// A null value has no type to name, so the refusal names the attribute. The rows for
// powerLossValues and validValues pass a proper U16 key, which leaves the value as the only fault.
TEST_F(GenericRefusals, AValueThatIsNullOrOfAnotherType) {
  expectAllRefused({
      {supply, "pollInterval", opSet, nullptr, nullptr, Kind::type, "pollInterval"},
      {supply, "overTempEncoding", opSet, nullptr, nullptr, Kind::type, "overTempEncoding"},
      {supply, "ready", opSet, nullptr, nullptr, Kind::type, "ready"},
      {supply, "isNondestructing", opSet, nullptr, nullptr, Kind::type, "isNondestructing"},
      {item, "value", opSet, nullptr, nullptr, Kind::type, "value"},
      {supply, "powerLossValues", opSet, u16, nullptr, Kind::type, "powerLossValues"},
      {table, "validValues", opSet, u16, nullptr, Kind::type, "validValues"},

      // The value refuses in its own name. Nothing is converted, not even to a wider number.
      {supply, "directM", opSet, nullptr, u8, Kind::type, "U8"},
      {supply, "directM", opSet, nullptr, encoding, Kind::type, "PmbusEncoding"},
      {supply, "overTempEncoding", opSet, nullptr, u32, Kind::type, "U32"},
      {supply, "overTempEncoding", opSet, nullptr, wrap(smbusDelay1ms), Kind::type, "SmbusDelay"},
      {supply, "pollInterval", opSet, nullptr, wrap(status), Kind::type, "HwPmbusPowerStatus"},
      {supply, "pmbusStatus", opSet, nullptr, wrap(item), Kind::type, "MfrData"},
      {supply, "pmbusStatus", opSet, nullptr, wrap(create<Status>("base")), Kind::type, "Status"},
      {supply, "pmbusStatus", opSet, nullptr, yes, Kind::type, "bool"},
      {item, "value", opSet, nullptr, name, Kind::type, "Name"},
      {table, "validValues", opSet, u16, u8, Kind::type, "U8"},
  });
}

// A null key is refused under the name of the key parameter, and a key of another type under the
// name of its own type. None of these collections is keyed by U8, so one wrong key serves for all
// rows.
TEST_F(GenericRefusals, AKeyThatIsNullOrOfAnotherType) {
  struct Row {
    Ptr<Kiv::Entity> entity;
    char const* attribute;
    char const* keyName;
  };
  for (Row const& row : std::vector<Row>{{supply, "powerLossValues", "kiv_index"},
                                         {table, "validValues", "kiv_index"},
                                         {supply, "validRegisterValues", "regName"},
                                         {supply, "fan", "id"},
                                         {config, "powerSupply", "slot"},
                                         {config, "powerFuseRelay", "name"},
                                         {config, "veshDesc", "name"},
                                         {dir, "pmbusStatus", "name"},
                                         {status, "mfrData", "name"}}) {
    // These three take the key in the index. A null index does not stand for the whole collection,
    // even for opGet. Setting differs between the collections and is covered separately.
    for (OpId const op : {opGet, opContains, opDel}) {
      expectRefused({row.entity, row.attribute, op, nullptr, nullptr, Kind::type, row.keyName});
      expectRefused({row.entity, row.attribute, op, u8, nullptr, Kind::type, "U8"});
    }
    Generic const tool = wrap(row.entity);
    int const id = tool->attributeId(row.attribute);
    // Starting an iterator at a key applies the same two checks as the operations do.
    EXPECT_THAT([&] { tool->attributeIteratorKeyConst(id, nullptr); }, refuses(Kind::type, row.keyName));
    EXPECT_THAT([&] { tool->attributeIteratorKeyConst(id, u8); }, refuses(Kind::type, "U8"));
  }
  // Here opSet takes the key in the index. Both arguments are null and the refusal names
  // kiv_index, so the key is judged before the value. In the next row the value is good and a U32
  // key is not narrowed to U16.
  expectRefused({table, "validValues", opSet, nullptr, nullptr, Kind::type, "kiv_index"});
  expectRefused({table, "validValues", opSet, u32, yes, Kind::type, "U32"});
}

// Starts from a list that works and spoils it in one way at a time: too short, wrong type, null,
// too long. The names are those of the parameters, position by position with the valid arguments.
TEST_F(GenericRefusals, AnArgumentListThatIsWrongAtAnyPosition) {
  struct Row {
    Ptr<Kiv::Entity> entity;
    char const* attribute;
    Generics valid;  // null exactly where that is allowed
    std::vector<char const*> names;
  };
  Generic const u64 = wrap(U64{1});
  // The keys are new, such as slot 2 beside the existing slot 1, so that the valid list at the end
  // of the loop makes a member.
  for (auto const& [entity, attribute, valid, names] :
       std::vector<Row>{{config,
                         "powerSupply",
                         {wrap(U32{2}), u64, u64, nullptr, wrap(Fru::GenerationId(1)), nullptr},
                         {"slot", "idPromOffset", "psmiDeviceOffset", "veshDesc", "generationId", "slotConfig"}},
                        {config, "powerFuseRelay", {name, word, nullptr}, {"name", "shutdownKey", "receiverVeshDesc"}},
                        {config,
                         "veshDesc",
                         descriptorArguments("new", nullptr),
                         {"name", "device", "dovexAccelId", "busId", "deviceId", "addrSize", "writeNoStopReadCurrent",
                          "writeDelay", "readDelay", "bug30005ExtraDelays", "busTimeout", "smbusAgentId"}},
                        {supply, "validRegisterValues", {word}, {"regName"}},
                        {dir, "pmbusStatus", {name}, {"name"}},
                        {status, "mfrData", {name, u8}, {"name", "addr"}},
                        {item, "buf", {u32}, {"size"}},
                        {inventory, "receiver", {name, wrap(SmbusDeviceId(6))}, {"name", "deviceId"}}}) {
    // Even the correct first argument is refused when it is passed bare and not inside a list.
    expectRefused({entity, attribute, opSet, nullptr, nullptr, Kind::type, notAList});
    expectRefused({entity, attribute, opSet, nullptr, valid.front(), Kind::type, notAList});

    // Grows by one valid argument per pass. For mfrData the empty list is refused at name, and a
    // list with only the name at addr. An argument that may be null must still be present: five
    // arguments for powerSupply are refused at slotConfig.
    Generics shorter;
    for (std::size_t i = 0; i < names.size(); ++i) {
      expectRefused({entity, attribute, opSet, nullptr, list(shorter), Kind::type, names[i]});
      shorter.push_back(valid[i]);

      // Copied afresh in each pass, so only position i is wrong. U16 serves as the wrong type
      // because no parameter in the table has it.
      Generics wrong = valid;
      wrong[i] = u16;
      expectRefused({entity, attribute, opSet, nullptr, list(wrong), Kind::type, "U16"});
      wrong[i] = nullptr;
      if (valid[i]) expectRefused({entity, attribute, opSet, nullptr, list(wrong), Kind::type, names[i]});
    }

    // A surplus argument counts even when it is null. It matches no parameter, so the refusal
    // names the attribute.
    Generics longer = valid;
    longer.emplace_back(nullptr);
    expectRefused({entity, attribute, opSet, nullptr, list(longer), Kind::unknownArg, attribute});
    // Shows that the refusals came from the spoiled argument and not from the list they started
    // from. It comes last because it changes the trees; the next row takes its own dump.
    EXPECT_NE(set(wrap(entity), attribute, list(valid)), nullptr) << attribute;
  }

  // For lenPtr the arguments go in the index and not in the value, so an empty list as the value
  // does not make up for a null index. It has no parameters, which makes a single argument one too
  // many.
  expectAllRefused({
      {item, "lenPtr", opGet, nullptr, list({}), Kind::type, notAList},
      {item, "lenPtr", opGet, u8, nullptr, Kind::type, notAList},
      {item, "lenPtr", opGet, list({u8}), nullptr, Kind::unknownArg, "lenPtr"},
  });
}

// Several rows have a second fault that would otherwise be reported: directM with an index is
// badIndex, and opSet on lenPtr is opNotSupported. The const refusal has to win over both.
TEST_F(GenericRefusals, AConstInterfaceRefusesBeforeAnyOtherCheck) {
  for (Refused const& row :
       std::vector<Refused>{{supply, "directM", opSet, nullptr, u16, Kind::constInstance, constText},
                            {supply, "directM", opSet, u16, nullptr, Kind::constInstance, constText},
                            {supply, "pmbusStatus", opSet, nullptr, nullptr, Kind::constInstance, constText},
                            {supply, "slotConfig", opSet, nullptr, nullptr, Kind::constInstance, constText},
                            {supply, "ready", opSet, nullptr, yes, Kind::constInstance, constText},
                            {supply, "powerLossValues", opSet, wrap(U16{2}), yes, Kind::constInstance, constText},
                            {supply, "powerLossValues", opDel, u16, nullptr, Kind::constInstance, constText},
                            {dir, "isNondestructing", opSet, nullptr, yes, Kind::constInstance, constText},
                            {dir, "pmbusStatus", opSet, nullptr, list({name}), Kind::constInstance, constText},
                            {config, "powerSupply", opDel, u32, nullptr, Kind::constInstance, constText},
                            {item, "value", opSet, nullptr, word, Kind::constInstance, constText},
                            {item, "lenPtr", opSet, nullptr, nullptr, Kind::constInstance, constText},
                            {item, "buf", opDel, nullptr, nullptr, Kind::constInstance, constText},
                            {inventory, "receiver", opDel, nullptr, nullptr, Kind::constInstance, constText},

                            // The modifying operations are 128 to 255, whether or not anything answers them.
                            {supply, "ready", OpId(127), nullptr, nullptr, Kind::opNotSupported, "ready"},
                            {supply, "ready", OpId(255), nullptr, nullptr, Kind::constInstance, constText},
                            {supply, "ready", OpId(256), nullptr, nullptr, Kind::opNotSupported, "ready"}}) {
    expectRefused(row, true);
  }
}

TEST_F(GenericRefusals, AnAttributeThatTheTypeDoesNotHave) {
  for (Generic const& tool : {wrap(supply), wrap(item)}) {
    // Names are matched with their case, so the capital letter is enough to make this one unknown.
    EXPECT_THAT([&] { tool->attributeId("PollInterval"); }, refuses(Kind::unknownAttr, "PollInterval"));
    // These ids go straight to attributeOp without a name lookup, so the operation itself must
    // reject them. With no name to report, the text is built from the number, as in Attribute(-1).
    for (int const id : {-1, 257, 385, 425, 0x7fffffff}) {
      std::string const unknown = "Attribute(" + std::to_string(id) + ")";
      EXPECT_THAT(
          [&] {
            tool->attributeOp({id, opGet}, nullptr, nullptr);
          },
          refuses(Kind::unknownAttr, unknown.c_str()));
    }
  }
  // The attribute exists, but it holds a single value and there is nothing to iterate. The kind is
  // the same as for an unknown id; only the text tells them apart.
  EXPECT_THAT([&] { wrap(supply)->attributeIterator(404); }, refuses(Kind::unknownAttr, "no collection pollInterval"));
  EXPECT_THAT([&] { wrap(item)->attributeIteratorKey(262, u32); }, refuses(Kind::unknownAttr, "no collection buf"));
}

// The list is well formed, so it passes the checks above and the conflict comes from the model.
// The fixture made serial with address 0x9e and this asks for address 1, hence a different
// exception that names the field.
TEST_F(GenericRefusals, AMemberThatExistsWithOtherParameters) {
  std::string const before = trees();
  EXPECT_THAT(
      [&] {
        set(wrap(status), "mfrData", list({wrap(Name("serial")), u8}));
      },
      testing::ThrowsMessage<Kiv::NameInUseException>(testing::HasSubstr("_addr")));
  EXPECT_EQ(trees(), before);
}

}  // namespace
}  // namespace Testing
