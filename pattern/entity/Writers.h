// The writer rule, for single values and for value sets.
#pragma once

#include <pattern/entity/Attribute.h>

namespace Kiv::Pattern {

/// How a writer takes a T.
template <class T>
using Argument = std::conditional_t<std::is_floating_point_v<T> || isPtr<T>, T const&, T>;

/// Runs the notification pass for attribute A. The key must not live in anything that a reactor can destroy.
template <class A, class... Key>
void notify(typename A::Owner const& owner, Key const&... key) {
  if (owner.reactors().empty()) return;
  using Handler = void (Entity::NotifieeConst::*)(Key...);
  owner.kivNotify(A::id, A::Owner::kivDepth, static_cast<Handler>(A::handler), key...);
}

/// Does nothing for the stored value; otherwise stores and notifies. A NaN is always a change.
template <class A>
void assign(typename A::Owner& owner, typename A::Value const& value) {
  auto& stored = owner.*A::field;
  if (stored == value) return;
  if constexpr (A::kind == Kind::reference) {
    // Releasing the former target runs its reactors, and they may drop the owner.
    Ptr<Entity> const keep(&owner);
    stored = value;
    notify<A>(owner);
  } else {
    stored = value;
    notify<A>(owner);
  }
}

/// Adds `step`, wrapping round, and returns the sum.
template <class A>
typename A::Value increment(typename A::Owner& owner, typename A::Value step) {
  auto const sum = static_cast<typename A::Value>(A::read(owner) + step);
  assign<A>(owner, sum);
  return sum;
}

/// One entry of a map of bools. An entry that holds false is still present.
template <class Key>
class FlagNode : public PtrInterface {
 public:
  FlagNode(Key key, bool value) : value_(value), key_(std::move(key)) {}

  Key const& key() const { return key_; }
  Key const& fwkKey() const { return key_; }
  bool value() const { return value_; }
  void valueIs(bool value) { value_ = value; }

 private:
  friend HashMap<FlagNode, Key, bool>;

  bool value_;
  Key key_;
  Ptr<FlagNode> fwkHmNext;
};

template <class Key>
using FlagMap = HashMap<FlagNode<Key>, Key, bool>;

/// The node's value; false for none.
template <class Key>
bool flagOf(FlagNode<Key> const* node) {
  return node && node->value();
}

/// Adds an entry under a key that must be absent.
template <class Key>
Ptr<FlagNode<Key>> insertFlag(FlagMap<Key>& map, Key const& key, bool value) {
  auto node = create<FlagNode<Key>>(key, value);
  map.insert(node);
  return node;
}

/// Returns whether the map has changed.
template <class Key>
bool storeFlag(FlagMap<Key>& map, Key const& key, bool value) {
  FlagNode<Key>* const node = map.find(key);
  if (node && node->value() == value) return false;
  if (node) {
    node->valueIs(value);
  } else {
    insertFlag(map, key, value);
  }
  return true;
}

template <class A>
void assignAt(typename A::Owner& owner, typename A::Key const& key, bool value) {
  if (storeFlag(owner.*A::field, key, value)) notify<A>(owner, key);
}

/// Whether the iterator stands on a node that is still in the map.
template <class Map>
bool designates(Map const& map, typename Map::Iterator const& at) {
  return at && map.find(at.key()) == (*at).get();
}

/// Removes the entry or member under `key` and returns it, or null when there is none.
/// Reactors hear of the removal after a member has lost its parent.
template <class A>
Ptr<typename A::Node> removeAt(typename A::Owner& owner, typename A::Key const& key) {
  Ptr<typename A::Node> node = (owner.*A::field).erase(key);
  if (!node) return nullptr;
  if constexpr (A::kind == Kind::collection) node->parentIs(nullptr);
  notify<A>(owner, key);
  return node;
}

template <class A>
Ptr<typename A::Node> removeAt(typename A::Owner& owner, typename A::Value::Iterator const& at) {
  return designates(A::read(owner), at) ? removeAt<A>(owner, at.key()) : nullptr;
}

/// Removes everything, one notification each.
template <class A>
void removeAll(typename A::Owner& owner) {
  Ptr<Entity> const keep(&owner);
  for (auto at = A::read(owner).begin(); at; ++at) removeAt<A>(owner, at);
}

}  // namespace Kiv::Pattern
