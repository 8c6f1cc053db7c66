// An entity type states its attributes once, as a macro that hands each row to X:
//
//   X(Parameter,  id, name, Name, Type)           name()
//   X(Scalar,     id, name, Name, Type, initial)  name(), nameIs(value); onName()
//   X(Counter,    id, name, Name, Type, initial)  the same, and nameInc(step)
//   X(Reference,  id, name, Name, Target)         as Scalar, of a Ptr<Target>
//   X(Text,       id, name, Name)                 as Scalar, of a String8
//   X(ValueSet,   id, name, Name, Key)            name(), name(key), nameIs(key, bool), nameDel, nameDelAll,
//                                                 nameNotify, newName; onName(key)
//   X(Collection, id, name, Name, Key, Member)    the same of members, but the class declares nameIs itself
//   X(Single,     id, name, Name, Member)         name(), nameDel(), newName; onName(); the class declares nameIs
//   X(Buffer,     id, name, Name, Member)         the same of a member without parent and adapter
//   X(Computed,   id, name, Name, Type)           the class declares name()
//   X(Key,        0, fwkKey, FwkKey, Type, Name)  fwkKey(), which answers the parameter Name
//
// The macros here only spell those names. What the operations do is in Writers.h and Members.h.
#pragma once

#include <pattern/entity/Members.h>

// Sorts a row by how it notifies: calls `whole(Name)`, `keyed(name, Name, Key)` or neither.
#define PATTERN_BY_HANDLER(whole, keyed, kind, id, ...) PATTERN_BY_HANDLER_##kind(whole, keyed, __VA_ARGS__)
// Rows of these three kinds expand to nothing, so they add neither handler nor forward. They are
// the kinds that isMutable() rejects, and the two must stay in step: a mutable trait takes the
// address of its handler.
#define PATTERN_BY_HANDLER_Parameter(...)
#define PATTERN_BY_HANDLER_Computed(...)
#define PATTERN_BY_HANDLER_Key(...)
// The trailing `...` swallows what follows Name, be it a type and an initial value or just a
// member type. That is what lets rows of different lengths share this macro.
#define PATTERN_BY_HANDLER_Scalar(whole, keyed, attr, Name, ...) whole(Name)
// An alias without parameters: once it is replaced, the preprocessor scans again and applies the
// Scalar macro to the parenthesis that follows.
#define PATTERN_BY_HANDLER_Counter PATTERN_BY_HANDLER_Scalar
#define PATTERN_BY_HANDLER_Reference PATTERN_BY_HANDLER_Scalar
#define PATTERN_BY_HANDLER_Text(whole, keyed, attr, Name) whole(Name)
#define PATTERN_BY_HANDLER_Single PATTERN_BY_HANDLER_Scalar
#define PATTERN_BY_HANDLER_Buffer PATTERN_BY_HANDLER_Scalar
#define PATTERN_BY_HANDLER_ValueSet(whole, keyed, attr, Name, Key) keyed(attr, Name, Key)
// The member type is dropped, because handlers are told only the key. To a reactor a collection
// looks just like a value set.
#define PATTERN_BY_HANDLER_Collection(whole, keyed, attr, Name, Key, Member) keyed(attr, Name, Key)

// The reactor interface.
#define PATTERN_HANDLERS(...) PATTERN_BY_HANDLER(PATTERN_HANDLER, PATTERN_KEYED_HANDLERS, __VA_ARGS__)
// The empty body lets a reactor override only the handlers it cares about.
#define PATTERN_HANDLER(Name) \
  virtual void on##Name() {}
// For a row with attr `alarm`, Name `Alarm` and Key `U8` this declares onAlarm(U8),
// onAlarmkivImmediate(), onAlarm() and the field alarmStash_. The row's trait takes the address of
// onAlarm(U8) and of the stash, so both must keep these names and be accessible to the entity
// class.
#define PATTERN_KEYED_HANDLERS(attr, Name, Key) \
  virtual void on##Name(Key) {}                 \
  virtual void on##Name##kivImmediate() {}      \
  PATTERN_HANDLER(Name)                         \
  Kiv::Pattern::KeyStash<Key> attr##Stash_;

// The overrides of a forwarding reactor.
#define PATTERN_FORWARDS(...) PATTERN_BY_HANDLER(PATTERN_FORWARD, PATTERN_KEYED_FORWARDS, __VA_ARGS__)
// `this->` puts off the lookup of `forward` until a dependent base is known, and `template` makes
// the `<` after it open an argument list. `override` turns a row that the reactor interface lacks
// into a compile error.
#define PATTERN_FORWARD(Name) \
  void on##Name() override { this->template forward<Name##Attr>(); }
// Both overloads are overridden together, since declaring one on##Name in a class hides the
// inherited ones of the same name. The trait passed to `forward` is the same for both; only the
// key argument tells the calls apart.
#define PATTERN_KEYED_FORWARDS(attr, Name, Key)                                \
  void on##Name(Key key) override { this->template forward<Name##Attr>(key); } \
  PATTERN_FORWARD(Name)

// The list of traits.
#define PATTERN_TRAIT_NAME(kind, id, attr, Name, ...) , Name##Attr

// The field, the trait and the operations of the entity class.
#define PATTERN_MEMBERS(kind, ...) PATTERN_MEMBERS_##kind(__VA_ARGS__)

// The initializer is looked up while Self is still incomplete, so the field has to be declared
// above its trait. The trait is nested and may therefore name a private field; from then on
// Attribute::read reaches it through the member pointer, which needs no access of its own.
#define PATTERN_TRAIT_FIELD(attr)            \
  static constexpr char const* name = #attr; \
  static constexpr auto field = &Self::attr##_;
// The variable part is the handler's parameter list: empty for a whole attribute, the key type for
// a keyed one. The declared pointer type is also what selects between on##Name() and
// on##Name(Key). In `tell`, the decltype takes the function out of overload resolution for a
// target that has no matching handler, instead of failing inside the body. With Name `Alarm`,
// tell(target) calls onAlarm() and tell(target, key) calls onAlarm(key).
#define PATTERN_TRAIT_HANDLER(Name, ...)                                                       \
  static constexpr void (NotifieeConst::*handler)(__VA_ARGS__) = &NotifieeConst::on##Name;     \
  template <class Target, class... K>                                                          \
  static auto tell(Target& target, K const&... key)->decltype(void(target.on##Name(key...))) { \
    target.on##Name(key...);                                                                   \
  }
// For attributes without a field. This `read` hides Attribute::read, which would need one, and
// goes through the accessor. Its `auto` return type gives a copy even where the accessor returns a
// reference.
#define PATTERN_TRAIT_READER(attr)           \
  static constexpr char const* name = #attr; \
  template <class Owner>                     \
  static auto read(Owner& owner) {           \
    return owner.attr();                     \
  }

// The field has no initializer and there is no setter, so the constructor has to set it. The
// expansion ends under `public:`, as with every row that has a field, and whatever follows it in
// the class is public until the next label.
#define PATTERN_MEMBERS_Parameter(id, attr, Name, Type)                                                    \
 private:                                                                                                  \
  Type attr##_;                                                                                            \
                                                                                                           \
 public:                                                                                                   \
  struct Name##Attr : Kiv::Pattern::Attribute<Name##Attr, Self, Kiv::Pattern::Kind::parameter, id, Type> { \
    PATTERN_TRAIT_FIELD(attr)                                                                              \
  };                                                                                                       \
  Type attr() const { return attr##_; }

// `kind` arrives as the lower-case enumerator and is pasted behind `Kind::`. The initial value is
// a default member initializer, so a new entity starts with it without passing through the setter,
// and no handler runs for it. Later changes go through `assign`, which gets the trait and so knows
// the field and the handler. The empty last argument of PATTERN_TRAIT_HANDLER stands for a handler
// without parameters.
#define PATTERN_VALUE(kind, id, attr, Name, Type, initial)                                            \
 private:                                                                                             \
  Type attr##_ = initial;                                                                             \
                                                                                                      \
 public:                                                                                              \
  struct Name##Attr : Kiv::Pattern::Attribute<Name##Attr, Self, Kiv::Pattern::Kind::kind, id, Type> { \
    PATTERN_TRAIT_FIELD(attr)                                                                         \
    PATTERN_TRAIT_HANDLER(Name, )                                                                     \
  };                                                                                                  \
  Type attr() const { return attr##_; }                                                               \
  void attr##Is(Kiv::Pattern::Argument<Type> newValue) { Kiv::Pattern::assign<Name##Attr>(*this, newValue); }

#define PATTERN_MEMBERS_Scalar(...) PATTERN_VALUE(scalar, __VA_ARGS__)
// `{}` default-constructs the pointer, and having no comma it passes as a single macro argument. A
// type or initial value with a comma outside parentheses would be split in two.
#define PATTERN_MEMBERS_Reference(id, attr, Name, Target) PATTERN_VALUE(reference, id, attr, Name, Kiv::Ptr<Target>, {})
#define PATTERN_MEMBERS_Text(id, attr, Name) PATTERN_VALUE(text, id, attr, Name, Kiv::String8, {})
// There is no counter kind: the trait says scalar, so a record carries the resulting value and not
// the step. A counter that goes from 5 to 7 to 10 while its record is held back travels as 10.
#define PATTERN_MEMBERS_Counter(id, attr, Name, Type, initial) \
  PATTERN_VALUE(scalar, id, attr, Name, Type, initial)         \
  Type attr##Inc(Type step) { return Kiv::Pattern::increment<Name##Attr>(*this, step); }

// The common part of value sets and collections. The accessor hands out the live map by const
// reference, so a caller sees later changes but cannot alter the map past the operations that take
// the trait. attr##Notify changes nothing here itself; it passes the key on to `notify`.
#define PATTERN_KEYED(kind, id, attr, Name, KeyType, NodeType, Mapped)                                            \
 private:                                                                                                         \
  Kiv::HashMap<NodeType, KeyType, Mapped> attr##_;                                                                \
                                                                                                                  \
 public:                                                                                                          \
  struct Name##Attr                                                                                               \
      : Kiv::Pattern::KeyedAttribute<Name##Attr, Self, Kiv::Pattern::Kind::kind, id, KeyType, NodeType, Mapped> { \
    PATTERN_TRAIT_FIELD(attr)                                                                                     \
    PATTERN_TRAIT_HANDLER(Name, KeyType)                                                                          \
    static constexpr auto stash = &NotifieeConst::attr##Stash_;                                                   \
  };                                                                                                              \
  Name##Attr::Value const& attr() const { return attr##_; }                                                       \
  void attr##DelAll() { Kiv::Pattern::removeAll<Name##Attr>(*this); }                                             \
  void attr##Notify(KeyType key) { Kiv::Pattern::notify<Name##Attr>(*this, key); }

// The node alias comes first because PATTERN_KEYED uses it. In attr##Del, the pointer that
// removeAt returns lives until the end of the full expression, so the removed node's flag can
// still be read. new##Name hands insertFlag the bare map, without the entity or the trait that the
// other operations pass along.
#define PATTERN_MEMBERS_ValueSet(id, attr, Name, Key)                                                            \
  using Kiv##Name = Kiv::Pattern::FlagNode<Key>;                                                                 \
  PATTERN_KEYED(valueSet, id, attr, Name, Key, Kiv##Name, bool)                                                  \
  bool attr(Key key) const { return Kiv::Pattern::flagOf(attr##_.find(key)); }                                   \
  void attr##Is(Key key, bool value) { Kiv::Pattern::assignAt<Name##Attr>(*this, key, value); }                  \
  bool attr##Del(Key key) { return Kiv::Pattern::flagOf(Kiv::Pattern::removeAt<Name##Attr>(*this, key).get()); } \
  bool attr##Del(Name##Attr::Value::Iterator const& at) {                                                        \
    return Kiv::Pattern::flagOf(Kiv::Pattern::removeAt<Name##Attr>(*this, at).get());                            \
  }                                                                                                              \
  Kiv::Ptr<Kiv##Name> new##Name(Key key, bool value) { return Kiv::Pattern::insertFlag(attr##_, key, value); }

// The braces build newMember's own parameter type from the arguments, so they have to fit it in
// number and order. For a collection the key comes first, as in MemberParameters. Being a
// template, it is instantiated only where it is called.
#define PATTERN_NEW_MEMBER(Name, Member)                                              \
  template <class... Args>                                                            \
  Kiv::Ptr<Member> new##Name(Args&&... args) {                                        \
    return Kiv::Pattern::newMember<Name##Attr>(*this, {std::forward<Args>(args)...}); \
  }

// Member serves as both node type and mapped type, where a value set has a FlagNode and a bool.
// Lookup and removal return a counted pointer, so a removed member stays alive for as long as the
// caller holds on to the result.
#define PATTERN_MEMBERS_Collection(id, attr, Name, Key, Member)                                  \
  PATTERN_KEYED(collection, id, attr, Name, Key, Member, Member)                                 \
  PATTERN_NEW_MEMBER(Name, Member)                                                               \
  Kiv::Ptr<Member> attr(Key key) const { return attr##_.find(key); }                             \
  Kiv::Ptr<Member> attr##Del(Key key) { return Kiv::Pattern::removeAt<Name##Attr>(*this, key); } \
  Kiv::Ptr<Member> attr##Del(Name##Attr::Value::Iterator const& at) {                            \
    return Kiv::Pattern::removeAt<Name##Attr>(*this, at);                                        \
  }

// Removal is a replacement by null, the same call that SingleReplicator makes when a removal
// record arrives. The handler takes no key, as there is at most one member.
#define PATTERN_SINGLE(kind, id, attr, Name, MemberType)                                                          \
 private:                                                                                                         \
  Kiv::Ptr<MemberType> attr##_;                                                                                   \
                                                                                                                  \
 public:                                                                                                          \
  struct Name##Attr : Kiv::Pattern::SingleAttribute<Name##Attr, Self, Kiv::Pattern::Kind::kind, id, MemberType> { \
    PATTERN_TRAIT_FIELD(attr)                                                                                     \
    PATTERN_TRAIT_HANDLER(Name, )                                                                                 \
  };                                                                                                              \
  PATTERN_NEW_MEMBER(Name, MemberType)                                                                            \
  Kiv::Ptr<MemberType> attr() const { return attr##_; }                                                           \
  Kiv::Ptr<MemberType> attr##Del() { return Kiv::Pattern::replaceSingle<Name##Attr>(*this, nullptr); }

#define PATTERN_MEMBERS_Single(...) PATTERN_SINGLE(single, __VA_ARGS__)
// Only the kind differs from Single, but hasChildren() is false for it. SingleReplicator then
// writes the member's parameters into the record instead of announcing an entity, and updates a
// kept buffer in place.
#define PATTERN_MEMBERS_Buffer(...) PATTERN_SINGLE(buffer, __VA_ARGS__)

// There is no access label here, so the trait takes the access in force at that point. The kind is
// not mutable, so the row gets no dirty bit: in a type right below Entity, isNondestructing has
// bit 0, and the rows Scalar, Computed, Text give the scalar bit 1 and the text bit 2.
#define PATTERN_MEMBERS_Computed(id, attr, Name, Type)                                                    \
  struct Name##Attr : Kiv::Pattern::Attribute<Name##Attr, Self, Kiv::Pattern::Kind::computed, id, Type> { \
    PATTERN_TRAIT_READER(attr)                                                                            \
  };

// With Type `U16` and Source `Index`, fwkKey() returns IndexAttr::read(*this), which is a
// reference to index_. The source's `read` must return a reference to exactly this Type; a copy or
// a conversion would leave the accessor returning a reference to a dead temporary.
#define PATTERN_MEMBERS_Key(id, attr, Name, Type, Source)                                            \
  struct Name##Attr : Kiv::Pattern::Attribute<Name##Attr, Self, Kiv::Pattern::Kind::key, id, Type> { \
    PATTERN_TRAIT_READER(attr)                                                                       \
  };                                                                                                 \
  Type const& attr() const { return Source##Attr::read(*this); }
