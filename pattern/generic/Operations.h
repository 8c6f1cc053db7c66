// What `attributeOp` and the iterators do for each kind of attribute.
#pragma once

#include <Kiv/GenericIfEntity.h>
#include <pattern/entity/Members.h>

#include <span>

namespace Kiv::Pattern {

/// Takes an argument list apart by position.
class ArgumentReader {
 public:
  /// Throws the type exception unless `list` is an argument list. That must outlive the reader.
  explicit ArgumentReader(GenericIf const* list);

  /// Only an entity reference may be null, and nothing may be missing.
  template <class P>
  typename P::Value next() {
    // Taken before the null test, so that a null entity reference still uses up its position.
    GenericIf const* const element = nextElement(P::name);
    if constexpr (isPtr<typename P::Value>) {
      if (!element) return nullptr;
    }
    return AttributeRequest::required<typename P::Value>(element, P::name);
  }
  /// Throws the unknown-argument exception for `subject` when an element is left.
  void finish(String8 const& subject) const;

 private:
  GenericIf const* nextElement(char const* name);

  // The elements not yet read, as a view into the list and not a copy.
  std::span<Ptr<GenericIf> const> rest_;
};

template <class... P>
Values<List<P...>> readArguments(List<P...>, GenericIf const* list, String8 const& subject) {
  ArgumentReader reader(list);
  // The braces matter: they guarantee evaluation from left to right, so each parameter gets the
  // element at its own position. In a call with parentheses the order would be open. Given two
  // parameters and three elements, both are read and finish then throws.
  Values<List<P...>> values{reader.next<P>()...};
  reader.finish(subject);
  return values;
}

template <class First, class... Rest>
constexpr char const* firstName(List<First, Rest...>) {
  return First::name;
}

/// The key that `index` holds.
template <class A>
typename A::Key keyFrom(GenericIf const* index) {
  // The branches differ only in the name that an error reports: a collection's key is known by its
  // members' first parameter.
  if constexpr (A::kind == Kind::collection) {
    return AttributeRequest::required<typename A::Key>(index, firstName(MemberParameters<typename A::Member>()));
  } else {
    return AttributeRequest::required<typename A::Key>(index, "kiv_index");
  }
}

/// What a tool sees of one node of a keyed attribute, or of its absence.
template <class A>
Ptr<GenericIf> wrapNode(typename A::Node* node, bool isConst) {
  if constexpr (A::kind == Kind::collection) {
    return KivType::genericIf(node, isConst);
  } else {
    // An absent entry reads as false, just like one that holds false; opContains tells the two
    // apart.
    return wrap(flagOf(node), isConst);
  }
}

template <class A>
Ptr<GenericIf> valueOp(typename A::Owner& owner, AttributeRequest const& request) {
  if (request.op != GenericIf::AttributeOp::opSet) return request.readOnly(A::name, A::read(owner));
  request.refuseIndex(A::name);
  // A null value clears a reference, by assigning a default-constructed one. For the other kinds
  // it goes to `required` like any value.
  bool const clears = A::kind == Kind::reference && !request.value;
  assign<A>(owner, clears ? typename A::Value() : request.required<typename A::Value>(request.value, A::name));
  return nullptr;
}

template <class A>
Ptr<GenericIf> computedOp(typename A::Owner& owner, AttributeRequest const& request) {
  if (request.op != GenericIf::AttributeOp::opGet) request.refuseOp(A::name);
  // Even without arguments a computed attribute wants a list as its index: null or another type
  // throws, and so does a list with anything in it.
  ArgumentReader(request.index).finish(A::name);
  return wrap(A::read(owner), request.isConst);
}

template <class A>
auto memberArguments(AttributeRequest const& request) {
  // The constructor arguments come in the request's value, so an index has no meaning here.
  request.refuseIndex(A::name);
  return readArguments(MemberParameters<typename A::Member>(), request.value, A::name);
}

template <class A>
Ptr<GenericIf> singleOp(typename A::Owner& owner, AttributeRequest const& request) {
  using Op = GenericIf::AttributeOp;
  if (request.op == Op::opSet) return wrap(singleMemberIs<A>(owner, memberArguments<A>(request)), request.isConst);
  if (request.op != Op::opDel) return request.readOnly(A::name, A::read(owner));
  request.refuseIndex(A::name);
  // Deleting is replacing the member by none.
  return wrap(replaceSingle<A>(owner, nullptr), request.isConst);
}

// The index holds the key for each operation that needs one, except when a collection's member is
// set: there the key is the first of the member arguments in the value.
template <class A>
Ptr<GenericIf> keyedOp(typename A::Owner& owner, AttributeRequest const& request) {
  using Op = GenericIf::AttributeOp;
  auto const& map = A::read(owner);
  switch (request.op) {
    case Op::opCount:
      return wrap(static_cast<U32>(map.size()), request.isConst);
    case Op::opVersion:
      return wrap(map.version(), request.isConst);
    case Op::opGet:
      return wrapNode<A>(map.find(keyFrom<A>(request.index)), request.isConst);
    case Op::opContains:
      return wrap(map.contains(keyFrom<A>(request.index)), request.isConst);
    case Op::opDel:
      // The pointer returned by removeAt keeps the removed node alive until it has been wrapped.
      // For a value set the result is the flag that the entry held, or false if there was none.
      return wrapNode<A>(removeAt<A>(owner, keyFrom<A>(request.index)).get(), request.isConst);
    case Op::opSet:
      if constexpr (A::kind == Kind::collection) {
        return wrap(findOrCreate<A>(owner, memberArguments<A>(request)), request.isConst);
      } else {
        auto const key = keyFrom<A>(request.index);
        assignAt<A>(owner, key, request.required<bool>(request.value, A::name));
        // Setting a flag gives nothing back, unlike setting a member, which returns the member.
        return nullptr;
      }
  }
  request.refuseOp(A::name);
}

template <class A>
Ptr<GenericIf> attributeOp(Entity& entity, AttributeRequest const& request) {
  // Unchecked: the entity must really be of the type that declares A, which holds when the row
  // comes from that type's own interface.
  auto& owner = static_cast<typename A::Owner&>(entity);
  // The order of the tests matters. A collection is both keyed and instantiating, and has to reach
  // keyedOp.
  if constexpr (isKeyed(A::kind)) {
    return keyedOp<A>(owner, request);
  } else if constexpr (isInstantiating(A::kind)) {
    return singleOp<A>(owner, request);
  } else if constexpr (isMutable(A::kind)) {
    return valueOp<A>(owner, request);
  } else if constexpr (A::kind == Kind::computed) {
    return computedOp<A>(owner, request);
  } else {
    return request.readOnly(A::name, A::read(owner));
  }
}

template <class A>
class MapIteratorState final : public GenericIf::IteratorState {
 public:
  /// At the first member for a null `key`. Otherwise at that key, or at the end when it is absent.
  static std::unique_ptr<IteratorState> make(Entity& entity, Ptr<GenericIf const> const* key) {
    auto const& map = A::read(static_cast<typename A::Owner&>(entity));
    auto state = std::make_unique<MapIteratorState>();
    state->entity_ = &entity;
    if (!key) {
      state->at_ = map.begin();
    } else if (auto const wanted = keyFrom<A>(key->get()); map.contains(wanted)) {
      state->at_ = map.from(wanted);
    }
    return state;
  }

  bool nonNull() const override { return static_cast<bool>(at_); }
  void advance() override { at_.advance(); }
  Ptr<GenericIf> key() const override { return wrap(at_.key(), true); }
  Ptr<GenericIf> obj(bool isConst) const override { return wrapNode<A>((*at_).get(), isConst); }
  // The copy holds its own position and its own reference to the entity, so advancing one leaves
  // the other where it was.
  std::unique_ptr<IteratorState> clone() const override { return std::make_unique<MapIteratorState>(*this); }

 private:
  // Keeps the entity, and with it the map that at_ points into, alive as long as the iterator.
  // Declared first, it is destroyed last.
  Ptr<Entity> entity_;
  typename A::Value::Iterator at_;
};

}  // namespace Kiv::Pattern
