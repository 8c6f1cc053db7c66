/*
 * Checks the hash map's order of iteration, its version counter and its iterators, with flag maps
 * as the sample. The order depends on the hashes and keys and not on the map's size or history, so
 * a sorted set with the same ordering can serve as the model.
 */
#include <Kiv/HashMap.h>
#include <gmock/gmock.h>
#include <pattern/entity/Writers.h>

#include <random>
#include <set>

namespace Testing {
namespace {

using Kiv::U32;
using Kiv::Pattern::FlagMap;
using Kiv::Pattern::insertFlag;
using testing::ElementsAre;

/// A key whose hash the test chooses.
struct Key {
  U32 hash() const { return hashValue; }
  auto operator<=>(Key const&) const = default;

  U32 hashValue;
  U32 number;
};

/// The order of iteration: the lowest bit in which the hashes differ decides, and then the key.
struct Precedes {
  bool operator()(Key const& a, Key const& b) const {
    U32 const differing = a.hash() ^ b.hash();
    // x & -x keeps the lowest set bit. For hashes 1 and 2 the difference is 3 and its lowest bit
    // 1; 2 lacks that bit, so 2 comes before 1.
    return differing ? (b.hash() & differing & -differing) != 0 : a < b;
  }
};

template <class K>
std::vector<K> keysOf(FlagMap<K> const& map) {
  std::vector<K> keys;
  for (auto const& node : map) keys.push_back(node->key());
  return keys;
}

TEST(HashMap, NumbersComeInBitReversedOrder) {
  FlagMap<U32> map;
  for (U32 const key : {1U, 2U, 3U, 4U, 0x80000000U, 0U}) insertFlag(map, key, true);
  EXPECT_THAT(keysOf(map), ElementsAre(0, 0x80000000, 4, 2, 1, 3));
}

TEST(HashMap, OnlyInsertionsAndRemovalsAdvanceTheVersion) {
  FlagMap<U32> map;
  U32 version = map.version();
  // Compares the version with the last one seen and stores the new one, so each call covers the
  // operations since the call before.
  auto const advanced = [&] { return std::exchange(version, map.version()) != map.version(); };

  auto const node = insertFlag(map, 1U, true);
  EXPECT_TRUE(advanced());
  EXPECT_EQ(map.erase(2), nullptr);
  EXPECT_FALSE(advanced());
  EXPECT_EQ(map.erase(1), node);
  EXPECT_TRUE(advanced());
  EXPECT_EQ(node->references(), 1U);
}

// One iterator goes round and round while the map grows to hundreds of keys and shrinks to none, several times.
TEST(HashMap, AgreesWithASortedSetWhileItChangesUnderAnIterator) {
  std::mt19937 random(1);
  auto const below = [&](U32 limit) { return static_cast<U32>(random() % limit); };
  FlagMap<Key> map;
  std::set<Key, Precedes> expected;
  auto at = map.begin();

  for (int step = 0; step < 24000; ++step) {
    // Twelve phases of 2000 steps, growing and shrinking by turns.
    bool const growing = step / 2000 % 2 == 0;
    Key key{below(200), below(4)};
    // Often picks the key under the iterator, so that its own node gets erased.
    if (at && below(4) == 0) key = at.key();
    auto const following = expected.lower_bound(key);
    ASSERT_EQ(map.contains(key), expected.contains(key));
    ASSERT_EQ(map.from(key) == map.end(), following == expected.end());
    if (following != expected.end()) {
      ASSERT_EQ(map.from(key).key(), *following);
      // Moves on to a key that exists, so that shrinking phases do erase.
      if (!growing) key = *following;
    }

    if (expected.erase(key)) {
      ASSERT_NE(map.erase(key), nullptr);
    } else if (growing) {
      expected.insert(key);
      insertFlag(map, key, true);
    }
    ASSERT_EQ(map.size(), expected.size());

    for (U32 moves = below(3); moves > 0; --moves) {
      // Worked out from the key before the iterator moves. It holds even if that key has been
      // erased meanwhile.
      auto const next = at ? expected.upper_bound(at.key()) : expected.begin();
      if (at) {
        ++at;
      } else {
        at = map.begin();
      }
      ASSERT_EQ(at == map.end(), next == expected.end());
      if (at) {
        ASSERT_EQ(at.key(), *next);
      }
    }
    if (step % 500 == 0) {
      ASSERT_EQ(keysOf(map), std::vector(expected.begin(), expected.end()));
    }
  }
}

TEST(HashMap, AChainTooLongForTheStackIsReleased) {
  Kiv::Ptr<Kiv::PtrInterface> last;
  {
    FlagMap<Key> map;
    last = insertFlag(map, Key{0, 1000000}, true);
    // Equal hashes put 1000001 nodes in one chain, too many to release by recursion.
    for (U32 number = 1000000; number-- > 0;) insertFlag(map, Key{0, number}, true);
    EXPECT_EQ(last->references(), 2U);
  }
  EXPECT_EQ(last->references(), 1U);
}

}  // namespace
}  // namespace Testing
