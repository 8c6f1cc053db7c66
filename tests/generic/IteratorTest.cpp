/*
 * Walks the iterators that GenericIf gives out over keyed attributes and checks their order,
 * start, end and behaviour under change. Tests fill one supply through typed setters, then read it
 * back by attribute id. keysFrom and expectAtEnd take the iterator by value, so the caller's own
 * stays where it was. The expected order comes from reversed, worked out apart from the iterators.
 */
#include <map>
#include <random>

#include "Tool.h"

namespace Testing {
namespace {

using Iterator = GenericIf::AttributeIterator;

Texts keysFrom(Iterator at) {
  Texts keys;
  for (; at; ++at) keys.push_back(text(at.key()));
  return keys;
}

void expectAtEnd(Iterator at) {
  EXPECT_FALSE(at);
  EXPECT_EQ(at.key(), nullptr);
  EXPECT_EQ(at.obj(), nullptr);
  EXPECT_FALSE(++at);
}

// Moves bit 0 to bit 31 and so on down: 1 becomes 0x80000000, 2 becomes 0x40000000, so 2 sorts
// before 1.
U32 reversed(U32 word) {
  U32 result = 0;
  for (int bit = 0; bit < 32; ++bit) result = result << 1 | (word >> bit & 1);
  return result;
}

struct GenericIterator : testing::Test {
  void fill(std::initializer_list<U16> keys) {
    for (U16 const key : keys) supply->powerLossValuesIs(key, key % 2 != 0);
  }

  Ptr<PmbusDevice> supply = newSupply();
  Generic tool = wrap(supply);
};

TEST_F(GenericIterator, NumbersComeInBitReversedOrder) {
  fill({0, 1, 2, 3, 4, 5, 6, 7, 0x8000});
  // 0x8000 has only bit 15 set, which lands on bit 16 as 0x10000. That is smaller than any image
  // of 1 to 7, so 32768 follows right after 0.
  EXPECT_EQ(keysFrom(tool->attributeIterator(403)), (Texts{"0", "32768", "4", "2", "6", "1", "5", "3", "7"}));

  auto const config = Pmbus::configFactory("chassis");
  for (U8 const number : {U8{1}, U8{2}, U8{3}}) {
    config->powerSupplyIs(number, 0, 0, nullptr, Fru::GenerationId(1), nullptr);
    supply->fanIs(FanId(number), nullptr, nullptr);
  }
  EXPECT_EQ(keysFrom(wrap(config)->attributeIterator(258)), (Texts{"2", "1", "3"}));
  EXPECT_EQ(keysFrom(tool->attributeIterator(264)), (Texts{"2", "1", "3"}));
}

TEST_F(GenericIterator, TextsComeInTheOrderOfTheirBitReversedHash) {
  // The name settles the order of entries whose hashes are equal.
  std::map<std::pair<U32, String8>, std::string> ordered;
  for (int i = 0; i < 50; ++i) {
    String8 const name = "reg" + std::to_string(i);
    supply->validRegisterValuesIs(name);
    ordered[{reversed(name.hash()), name}] = text(wrap(name));
  }
  Texts expected;
  for (auto const& entry : ordered) expected.push_back(entry.second);
  EXPECT_EQ(keysFrom(tool->attributeIterator(401)), expected);
}

TEST_F(GenericIterator, StartsAtItsKeyOrAtTheEnd) {
  expectAtEnd(tool->attributeIterator(403));
  expectAtEnd(tool->attributeIteratorKey(403, wrap(U16{1})));
  fill({1, 2, 3});
  EXPECT_EQ(keysFrom(tool->attributeIteratorKey(403, wrap(U16{1}))), (Texts{"1", "3"}));
  // An absent key gives the end and not the next member. 4 reversed is 0x20000000, ahead of 2 at
  // 0x40000000; 7 is 0xE0000000, behind 3 at 0xC0000000.
  expectAtEnd(tool->attributeIteratorKey(403, wrap(U16{4})));  // before all
  expectAtEnd(tool->attributeIteratorKey(403, wrap(U16{7})));  // behind all
}

TEST_F(GenericIterator, OverNoEntityThereIsNothingToWalk) {
  Generic const none = PmbusDevice::_fwkType()->genericIf_(nullptr, false);
  for (int const id : {264, 401, 403}) expectAtEnd(none->attributeIterator(id));
}

TEST_F(GenericIterator, AKeyIsAlwaysConstAndAMemberAsItsInterface) {
  fill({1});
  supply->validRegisterValuesIs("PAGE");
  supply->fanIs(FanId(1), nullptr, nullptr);
  for (bool const isConst : {false, true}) {
    for (int const id : {264, 401, 403}) {
      auto const at = wrap(supply, isConst)->attributeIterator(id);
      EXPECT_TRUE(at.key()->isConst()) << id;
      EXPECT_EQ(at.obj()->isConst(), isConst) << id;
    }
  }
}

TEST_F(GenericIterator, ACopyStepsOnItsOwn) {
  fill({1, 2, 3});
  auto first = tool->attributeIterator(403);
  auto second = first;
  ++first;
  EXPECT_EQ(text(second.obj()), "false");
  EXPECT_EQ(text(first.obj()), "true");
  EXPECT_EQ(keysFrom(second), (Texts{"2", "1", "3"}));

  second = first;
  ++first;
  EXPECT_EQ(keysFrom(second), (Texts{"1", "3"}));
}

TEST_F(GenericIterator, ARemovedMemberStaysReadableAndLeadsToItsSuccessor) {
  for (char const* const name : {"a", "b", "c", "d", "e"}) supply->validRegisterValuesIs(name);
  Texts const all = keysFrom(tool->attributeIterator(401));
  Texts visited;
  for (auto at = tool->attributeIterator(401); at; ++at) {
    // Removes the member that the iterator stands on, so the step that follows has to find its
    // successor from an entry no longer in the map.
    tool->attributeOp({401, opDel}, at.key(), nullptr);
    visited.push_back(text(run(at.obj(), "regName", opGet)));
  }
  EXPECT_EQ(visited, all);
  EXPECT_TRUE(supply->validRegisterValues().empty());
}

TEST_F(GenericIterator, EachStepFindsTheSuccessorWhileTheMapGrowsAndShrinks) {
  std::mt19937 random(3);
  std::map<U32, U16> model;
  auto const resize = [&](std::size_t size) {
    while (model.size() < size) {
      auto const key = static_cast<U16>(random());
      model[reversed(key)] = key;
      supply->powerLossValuesIs(key, true);
    }
    while (model.size() > size) {
      // Picks a random place and takes the next key from there, or the first key if there is none
      // behind it.
      auto const victim = model.lower_bound(static_cast<U32>(random()));
      supply->powerLossValuesDel(model.extract(victim == model.end() ? model.begin() : victim).mapped());
    }
  };

  int steps = 0;
  while (steps < 1000) {
    resize(1 + random() % 40);
    auto at = tool->attributeIterator(403);
    for (auto expected = model.begin(); expected != model.end(); ++at, ++steps) {
      ASSERT_TRUE(at);
      ASSERT_EQ(as<U16>(at.key()), expected->second);
      // Kept by value, because resize may erase the entry that expected points to. upper_bound
      // then finds the next place, even if it was added meanwhile.
      U32 const place = expected->first;
      // Sizes run from 0, which empties the map in mid-walk, to 511.
      if (random() % 2 == 0) resize((std::size_t{1} << random() % 10) - 1);
      expected = model.upper_bound(place);
    }
    ASSERT_FALSE(at);
  }
}

}  // namespace
}  // namespace Testing
