#pragma once

#include <Kiv/Integers.h>
#include <Kiv/Ptr.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>

namespace Kiv {

constexpr U32 bitReverse(U32 word) {
  word = (word & 0x55555555U) << 1 | (word >> 1 & 0x55555555U);
  word = (word & 0x33333333U) << 2 | (word >> 2 & 0x33333333U);
  word = (word & 0x0f0f0f0fU) << 4 | (word >> 4 & 0x0f0f0f0fU);
  return __builtin_bswap32(word);
}

/// What every HashMap has, whatever it holds.
class HashMapGeneric {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  /// The modification stamp: every insertion and every removal advances it.
  U32 version() const { return version_; }

 protected:
  U32 size_ = 0;
  U32 version_ = 0;
};

/// An intrusive map that holds one count on each node. A node has `fwkKey()` and a `Ptr<Node> fwkHmNext`.
/// A number is its own hash; any other key has `hash()`.
///
/// Iteration goes by ascending bit-reversed hash, then by key. That order does not depend on the number of
/// buckets, which is why an iterator survives any change to the map.
template <class Node, class Key, class Value>
class HashMap : public HashMapGeneric {
 public:
  /// Keeps the node it stands on alive, also once that has been removed. It must not outlive the map.
  class Iterator {
   public:
    using value_type = Ptr<Node>;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;

    explicit operator bool() const { return node_ != nullptr; }
    Ptr<Node> const& operator*() const { return node_; }
    Node* operator->() const { return node_.get(); }
    Key key() const { return node_->fwkKey(); }

    /// Moves to the node that now follows the current key. Not allowed at the end.
    void advance() {
      bool const linked = version_ == map_->version() && node_->fwkHmNext;
      node_ = linked ? node_->fwkHmNext.get() : map_->seek(node_->fwkKey(), false);
      version_ = map_->version();
    }
    Iterator& operator++() {
      advance();
      return *this;
    }
    void operator++(int) { advance(); }
    bool operator==(Iterator const& other) const { return node_ == other.node_; }

   private:
    friend HashMap;
    Iterator(HashMap const* map, Node* node) : map_(map), node_(node), version_(map->version()) {}

    HashMap const* map_ = nullptr;
    Ptr<Node> node_;
    U32 version_ = 0;
  };
  using IteratorConst = Iterator;

  HashMap() = default;
  HashMap(HashMap const&) = delete;
  HashMap& operator=(HashMap const&) = delete;
  ~HashMap() {
    // One link at a time: releasing the head of a long chain would recurse through all of it.
    for (std::size_t i = 0; i < bucketCount(); ++i) {
      while (buckets_[i]) unlink(buckets_[i]);
    }
  }

  Iterator begin() const {
    while (firstUsed_ < bucketCount() && !buckets_[firstUsed_]) ++firstUsed_;
    return {this, firstFrom(firstUsed_)};
  }
  Iterator end() const { return {}; }
  /// An iterator at `key`, or at the node that follows its place when it is absent.
  Iterator from(Key const& key) const { return {this, seek(key, true)}; }

  Node* find(Key const& key) const {
    if (empty()) return nullptr;
    Node* node = buckets_[bucketOf(rankOf(key))].get();
    while (node && !(node->fwkKey() == key)) node = node->fwkHmNext.get();
    return node;
  }
  bool contains(Key const& key) const { return find(key) != nullptr; }

  /// Adds a node that is in no map, under a key that is absent.
  void insert(Ptr<Node> node) {
    if (node->fwkHmNext) throwInternalException("node is already in a collection");
    if (size_ >= bucketCount()) rehash(buckets_ ? bucketBits_ + 1 : 0);
    firstUsed_ = std::min(firstUsed_, bucketOf(rankOf(node->fwkKey())));
    Ptr<Node>& link = placeOf(node->fwkKey());
    node->fwkHmNext = std::move(link);
    link = std::move(node);
    ++size_;
    ++version_;
  }

  /// Removes the node under `key` and returns it, or null when there is none.
  Ptr<Node> erase(Key const& key) {
    if (empty()) return nullptr;
    Ptr<Node>& link = placeOf(key);
    if (!link || !(link->fwkKey() == key)) return nullptr;
    Ptr<Node> node = unlink(link);
    --size_;
    ++version_;
    if (empty()) {
      buckets_.reset();
    } else if (size_ < bucketCount() / 8) {
      rehash(bucketBits_ - 2);
    }
    return node;
  }

 private:
  static U32 rankOf(Key const& key) {
    if constexpr (std::integral<Key>) {
      return bitReverse(key);
    } else {
      return bitReverse(key.hash());
    }
  }
  static Ptr<Node> unlink(Ptr<Node>& link) {
    Ptr<Node> node = std::move(link);
    link = std::move(node->fwkHmNext);
    return node;
  }

  std::size_t bucketCount() const { return buckets_ ? std::size_t{1} << bucketBits_ : 0; }
  U32 bucketOf(U32 rank) const { return static_cast<U32>(U64{rank} << bucketBits_ >> 32); }

  Node* firstFrom(std::size_t bucket) const {
    while (bucket < bucketCount() && !buckets_[bucket]) ++bucket;
    return bucket < bucketCount() ? buckets_[bucket].get() : nullptr;
  }

  /// The link in the key's bucket to the first node that does not precede the key.
  Ptr<Node>& placeOf(Key const& key) const {
    U32 const rank = rankOf(key);
    Ptr<Node>* link = &buckets_[bucketOf(rank)];
    for (; *link; link = &(*link)->fwkHmNext) {
      U32 const other = rankOf((*link)->fwkKey());
      if (other > rank || (other == rank && !((*link)->fwkKey() < key))) break;
    }
    return *link;
  }

  Node* seek(Key const& key, bool inclusive) const {
    if (empty()) return nullptr;
    Node* node = placeOf(key).get();
    if (node && !inclusive && node->fwkKey() == key) node = node->fwkHmNext.get();
    return node ? node : firstFrom(std::size_t{bucketOf(rankOf(key))} + 1);
  }

  void rehash(U32 bucketBits) {
    std::size_t const oldCount = bucketCount();
    auto const old = std::exchange(buckets_, std::make_unique<Ptr<Node>[]>(std::size_t{1} << bucketBits));
    bucketBits_ = bucketBits;
    firstUsed_ = 0;

    // The nodes come in their final order, so each one goes to the end of the chain being filled.
    U32 filling = 0;
    Ptr<Node>* tail = &buckets_[0];
    for (std::size_t i = 0; i < oldCount; ++i) {
      while (old[i]) {
        U32 const bucket = bucketOf(rankOf(old[i]->fwkKey()));
        if (std::exchange(filling, bucket) != bucket) tail = &buckets_[bucket];
        *tail = unlink(old[i]);
        tail = &(*tail)->fwkHmNext;
      }
    }
  }

  std::unique_ptr<Ptr<Node>[]> buckets_;
  U32 bucketBits_ = 0;
  mutable U32 firstUsed_ = 0;  // no bucket before it holds a node; keeps draining from the front linear
};

}  // namespace Kiv
