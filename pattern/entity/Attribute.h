// What the shared code knows of an attribute. Each row of an entity's attribute list becomes one trait class,
// such as `PmbusDevice::DirectMAttr`, and every algorithm is a template over it.
#pragma once

#include <Kiv/Builtin.h>
#include <Kiv/Entity.h>
#include <Kiv/HashMap.h>
#include <pattern/entity/TypeList.h>

#include <tuple>

namespace Kiv::Pattern {

enum class Kind {
  parameter,   ///< Set by the constructor and never changed.
  scalar,      ///< A number, bool, enumeration or identifier.
  reference,   ///< A plain counted pointer to an entity that is somebody else's member, or nobody's.
  text,        ///< A String8 of any length.
  valueSet,    ///< Bools by key.
  collection,  ///< Owned entities by key.
  single,      ///< At most one owned entity.
  buffer,      ///< At most one owned object that has no parent and no adapter.
  computed,    ///< Worked out when it is read.
  key,         ///< The entity's key in its parent's collection.
};

constexpr bool isKeyed(Kind kind) { return kind == Kind::valueSet || kind == Kind::collection; }
constexpr bool isInstantiating(Kind kind) {
  return kind == Kind::collection || kind == Kind::single || kind == Kind::buffer;
}
/// Its members have the owner as their parent, and adapters of their own.
constexpr bool hasChildren(Kind kind) { return kind == Kind::collection || kind == Kind::single; }
/// It changes, and so it notifies and replicates.
constexpr bool isMutable(Kind kind) { return kind != Kind::parameter && kind != Kind::computed && kind != Kind::key; }

/// The base of every trait. The trait adds `name`, and `field` or a `read` of its own. That of a mutable
/// attribute also has `handler`, and `tell(target, key...)`, which calls the target's handler of that name.
template <class Trait, class OwnerType, Kind kindValue, AttributeId idValue, class ValueType>
struct Attribute {
  using Owner = OwnerType;
  using Value = ValueType;
  static constexpr Kind kind = kindValue;
  static constexpr AttributeId id = idValue;

  static Value const& read(Owner const& owner) { return owner.*Trait::field; }
};

template <class Trait, class Owner, Kind kind, AttributeId id, class KeyType, class NodeType, class Mapped>
struct KeyedAttribute : Attribute<Trait, Owner, kind, id, HashMap<NodeType, KeyType, Mapped>> {
  using Key = KeyType;
  using Node = NodeType;
  using Member = Mapped;
};

template <class Trait, class Owner, Kind kind, AttributeId id, class MemberType>
struct SingleAttribute : Attribute<Trait, Owner, kind, id, Ptr<MemberType>> {
  using Member = MemberType;
};

/// An entity's name, as a constructor parameter.
struct NameAttr : Attribute<NameAttr, Entity, Kind::parameter, RuntimeAttr::name, Name> {
  static constexpr char const* name = "name";
  static Name const& read(Entity const& entity) { return entity.name(); }
};

struct IsNondestructingAttr
    : Attribute<IsNondestructingAttr, Entity, Kind::scalar, RuntimeAttr::isNondestructing, bool> {
  static constexpr char const* name = "isNondestructing";
  static bool read(Entity const& entity) { return entity.isNondestructing(); }
  template <class Target>
  static void tell(Target& target) {
    target.onIsNondestructing();
  }
};

/// What a generic interface remembers of the deferred changes to one collection.
template <class Key>
struct KeyStash {
  Key lastKey = Key();
  U8 pendingCount = 0;
};

template <class E>
inline constexpr bool hasModelBase = !std::is_same_v<typename E::Base, Entity>;

template <class A>
using IsMutable = std::bool_constant<isMutable(A::kind)>;
template <class A>
using IsKeyed = std::bool_constant<isKeyed(A::kind)>;

/// The mutable attributes that E adds to its base. A type right below Entity takes charge of `isNondestructing`.
template <class E>
using MutableAttributes = Joined<std::conditional_t<hasModelBase<E>, List<>, List<IsNondestructingAttr>>,
                                 Filtered<IsMutable, typename E::Attributes>>;

template <class E>
auto memberParameters() {
  if constexpr (requires { typename E::MemberParameters; }) {
    return typename E::MemberParameters();
  } else {
    return typename E::Parameters();
  }
}

/// What a parent makes an E from, the key first: its constructor's `Parameters`, unless it names others.
template <class E>
using MemberParameters = decltype(memberParameters<E>());

template <class... P>
std::tuple<typename P::Value...> valuesOf(List<P...>);

/// One value for each of a list of parameters.
template <class Parameters>
using Values = decltype(valuesOf(Parameters()));

template <class E>
using MemberArguments = Values<MemberParameters<E>>;

/// Calls `visit(std::type_identity<P>(), value)` for each parameter, in order.
template <class... P, class Visit>
void forEachArgument(List<P...>, Values<List<P...>> const& values, Visit const& visit) {
  std::apply([&](auto const&... value) { (visit(std::type_identity<P>(), value), ...); }, values);
}

template <class E, class... Value>
Ptr<E> createFrom(std::tuple<Value...> const& arguments) {
  return std::apply([](auto const&... argument) { return create<E>(argument...); }, arguments);
}

/// The descriptor of attribute A of type E, for error reports. Null when E was never described.
template <class E, class A>
inline KivAttr const* cachedAttr = nullptr;

}  // namespace Kiv::Pattern
