/*
 * Lets tools read, change, iterate and observe an entity's attributes by id, without knowing its
 * C++ type. A request finds its attribute's row of function pointers in a table built at compile
 * time; an empty row sends it up to the base type's interface or to the runtime. Changes travel
 * the other way: the adapter attached to the entity leads to the handlers that the macros
 * generate, and these tell the observers directly unless kivOnAttribute takes the change over.
 * handleNotification later replays such changes. A GenericIf_ constructor has to call attach,
 * since the adapter also holds the stashes that keyed changes use.
 */
#pragma once

#include <pattern/entity/EntityClass.h>
#include <pattern/generic/Operations.h>

#include <algorithm>
#include <array>

namespace Kiv::Pattern {

/// How a generic interface reaches one attribute.
struct GenericRow {
  // Null in the empty row only, which is how attributeOp knows that the type does not answer the
  // attribute itself.
  Ptr<GenericIf> (*operate)(Entity&, AttributeRequest const&) = nullptr;
  // A null `key` starts at the first element. The pointer itself stays null for an attribute
  // without keys, so a request to iterate over one is passed on as if it were unknown.
  std::unique_ptr<GenericIf::IteratorState> (*iterate)(Entity&, Ptr<GenericIf const> const* key) = nullptr;
};

template <class A>
constexpr GenericRow genericRow() {
  if constexpr (isKeyed(A::kind)) {
    return {&attributeOp<A>, &MapIteratorState<A>::make};
  } else {
    return {&attributeOp<A>};
  }
}

/// The row of attribute `id` among A...; an empty one when it is none of them.
template <class... A>
GenericRow const& findRow(List<A...>, AttributeId id) {
  // Row 0 is the empty one, so the attributes' rows start at 1.
  static constexpr std::array<GenericRow, sizeof...(A) + 1> rows{GenericRow(), genericRow<A>()...};
  // Maps an id to its row number, with 0 for ids that are not in the list. For attributes with ids
  // 3 and 5 it is {0, 0, 0, 1, 0, 2}: id 5 leads to row 2, and id 4 to the empty row. The 0 in max
  // keeps the call valid for an empty list.
  static constexpr auto index = [] {
    std::array<U8, std::max({0, A::id...}) + 1> positions{};
    // Row numbers are held in a U8, which limits a type to 255 attributes of its own.
    [[maybe_unused]] U8 position = 0;
    ((positions[A::id] = ++position), ...);
    return positions;
  }();
  // As an unsigned number a negative id becomes huge, so the one comparison below catches it
  // together with ids past the end of the table.
  auto const place = static_cast<std::size_t>(id);
  return rows[place < index.size() ? index[place] : 0];
}

/// Whether E's interface answers A itself. An entity's key is the runtime's `fwkKey`, which the runtime answers.
template <class A>
using IsAnsweredByType = std::bool_constant<A::kind != Kind::key>;

// Used for its return type alone. The base type's attributes come first, so a full replay reports
// them before E's own.
template <class E>
auto allMutableAttributes() {
  if constexpr (hasModelBase<E>) {
    return Joined<decltype(allMutableAttributes<typename E::Base>()), MutableAttributes<E>>();
  } else {
    return MutableAttributes<E>();
  }
}

/// The generic interface of entity type E. It answers for E's own attributes and hands any other to the base
/// type's interface, or to the runtime; it reports the changes of all of them.
template <class E>
class GenericInterface : public ForwarderOwner<GenericIfEntity> {
 public:
  using Subject = E;
  using Self = typename E::GenericIf_;

  class GenericIf_Adapter_ final : public Forwarder<E, Self> {
   public:
    using Inherited = Forwarder<E, Self>;
    using Inherited::Inherited;
    static Ptr<GenericIf_Adapter_> GenericIf_Adapter_Is(Ptr<E> const& entity, Ptr<Self> const& owner) {
      return create<GenericIf_Adapter_>(entity, owner);
    }
  };

  Ptr<E> obj() const { return static_cast<E*>(rawNotifier()); }
  KivType const* type() const override { return E::_fwkType(); }

  AttributeId attributeId(TextView name) const override {
    // The type's own table is asked first; a name it does not know goes up the chain of base
    // interfaces, and the topmost one asks the runtime.
    if (KivAttr const* const attribute = E::_fwkType()->type_Attr().attr(name)) return attribute->id();
    return hasModelBase<E> ? baseGenericIf()->attributeId(name) : GenericIfEntity::attributeId(name);
  }

  Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                             Ptr<GenericIf> const& value) override {
    AttributeRequest const asked = request(op, index, value);
    // The base gets the original arguments, not `asked`, and builds its own request from them.
    if (auto const operate = row(op.attributeId).operate) return operate(entity(), asked);
    return hasModelBase<E> ? baseGenericIf()->attributeOp(op, index, value)
                           : GenericIfEntity::attributeOp(op, index, value);
  }

  AttributeIteratorConst attributeIteratorConst(AttributeId id) const override {
    // Without an entity the iterator gets a null state, because there is no map to start on.
    if (auto const iterate = row(id).iterate) return {this, id, rawNotifier() ? iterate(entity(), nullptr) : nullptr};
    return hasModelBase<E> ? baseGenericIf()->attributeIteratorConst(id) : GenericIfEntity::attributeIteratorConst(id);
  }

  AttributeIteratorConst attributeIteratorKeyConst(AttributeId id, Ptr<GenericIf const> const& key) const override {
    if (auto const iterate = row(id).iterate) return {this, id, iterate(entity(), &key)};
    return hasModelBase<E> ? baseGenericIf()->attributeIteratorKeyConst(id, key)
                           : GenericIfEntity::attributeIteratorKeyConst(id, key);
  }

  void handleNotification(ActivityConfig* activity) override {
    // An observer told below may drop the last reference to this interface while the loop is still
    // running.
    Ptr<GenericIf> const keep(this);
    // Read before the base class handles the notification, so that the loop works with the value
    // that was pending on entry.
    AttributeId const pending = pendingAttributeId();
    bool const all = pending == replayAll || pending == replayAllWithoutKeys;
    GenericIfEntity::handleNotification(activity);
    forEach(decltype(allMutableAttributes<E>())(), [&]<class A>(std::type_identity<A>) {
      if (all) redispatch(actsm());
      // A single pending id replays that attribute alone. The two special values replay all of
      // them, and replayAllWithoutKeys also suppresses the keys.
      if (all || pending == A::id) replay<A>(pending == replayAllWithoutKeys);
    });
  }

  /// Generic observers are not told.
  void onIsNondestructing() { kivOnAttribute(RuntimeAttr::isNondestructing, nullptr); }

 protected:
  GenericInterface(Ptr<E> const& entity, bool isConst) : ForwarderOwner(entity, isConst) {}

  /// The last step of construction.
  void attach(Self& self) { forwarderIs(GenericIf_Adapter_::GenericIf_Adapter_Is(obj(), &self)); }

  void changed(AttributeId id) {
    // A true result from kivOnAttribute means that the observers must not be told directly as
    // well.
    if (isObserved() && !kivOnAttribute(id, nullptr)) onAttribute(id);
  }

  template <class A>
  void changedAt(typename A::Key const& key) {
    if (!isObserved()) return;
    // The key is stored before kivOnAttribute is asked, so that it is in place if the change is
    // replayed later. Each change overwrites the key of the one before.
    stash<A>().lastKey = key;
    if (!kivOnAttribute(A::id, &stash<A>().pendingCount)) onAttribute(A::id, wrap(key, isConst()));
  }

  /// The body of a root's `genericIfListConstructor`.
  static Ptr<GenericIf> rootFrom(Ptr<GenericIf const> const& arguments, Ptr<E> (*factory)(Name)) {
    // The factory takes just a Name, so this compiles only for a type whose one parameter is its
    // name. A wrong, short or overlong list throws before the factory is called.
    return wrap(std::apply(factory, readArguments(typename E::Parameters(), arguments.get(), E::_fwkType()->name())));
  }

 private:
  // Covers only the attributes that E declares itself; inherited ones give the empty row.
  static GenericRow const& row(AttributeId id) {
    return findRow(Filtered<IsAnsweredByType, typename E::Attributes>(), id);
  }

  template <class A>
  KeyStash<typename A::Key>& stash() {
    // The stashes live in the notifiee part of the adapter, so this must not be called before
    // attach.
    return static_cast<typename E::NotifieeConst&>(forwarder()).*A::stash;
  }

  template <class A>
  void replay(bool withoutKey) {
    auto& self = static_cast<Self&>(*this);
    if constexpr (isKeyed(A::kind)) {
      // Reset before anyone is told, so that a change made by an observer during the replay is
      // counted afresh.
      U8 const count = std::exchange(stash<A>().pendingCount, 0);
      // One key can stand for one change only. After changes under "a" and "b" the count is 2 and
      // lastKey is "b", so observers are told without a key; naming "b" would hide "a". With a
      // count of 0 and keys allowed, nothing is told.
      if (withoutKey || count > 1) {
        A::tell(self);
      } else if (count == 1) {
        A::tell(self, stash<A>().lastKey);
      }
    } else {
      A::tell(self);
    }
  }
};

template <class E>
Ptr<GenericIf> rootFromArguments(KivType const& type, GenericIf const* arguments, bool isConst) {
  // Decided at compile time: a root declares genericIfListConstructor in its GenericIf_, other
  // types do not.
  if constexpr (requires { E::GenericIf_::genericIfListConstructor(arguments); }) {
    return E::GenericIf_::genericIfListConstructor(arguments);
  } else {
    // The qualified call bypasses the virtual override in _Type, which calls this function and
    // would recurse without end.
    return type.KivType::genericIf(arguments, isConst);
  }
}

}  // namespace Kiv::Pattern

#define PATTERN_GENERIC_HANDLERS(...) \
  PATTERN_BY_HANDLER(PATTERN_GENERIC_HANDLER, PATTERN_GENERIC_KEYED_HANDLERS, __VA_ARGS__)
// `Subject` is looked up in the class that uses the macro, so an inherited attribute's handler is
// generated again for each derived interface.
#define PATTERN_GENERIC_HANDLER(Name) \
  void on##Name() { changed(Subject::Name##Attr::id); }
// The overload with a key goes through the stash and may be deferred. The one without tells the
// observers at once, with no check and no stash.
#define PATTERN_GENERIC_KEYED_HANDLERS(attr, Name, Key)           \
  void on##Name(Key key) { changedAt<Subject::Name##Attr>(key); } \
  void on##Name() { onAttribute(Subject::Name##Attr::id); }

/// Opens the body of a `GenericIf_` class, with the handlers of its base type's attributes and of its own.
#define PATTERN_GENERIC_IF(BASE_ATTRIBUTES, ATTRIBUTES) \
 public:                                                \
  BASE_ATTRIBUTES(PATTERN_GENERIC_HANDLERS)             \
  ATTRIBUTES(PATTERN_GENERIC_HANDLERS)                  \
  GenericIf_(Kiv::Ptr<Subject> const& entity, bool isConst)

/// Defines the generic share of what PATTERN_ENTITY declares. Use it in the class's namespace.
#define PATTERN_DEFINE_GENERIC_IF(Class)                                                                           \
  Class::GenericIf_::GenericIf_(Kiv::Ptr<Class> const& entity, bool isConst) : GenericInterface(entity, isConst) { \
    attach(*this);                                                                                                 \
  }                                                                                                                \
  Kiv::Ptr<Kiv::GenericIf> Class::_Type::genericIf_(Kiv::PtrInterface* object, bool isConst) const {               \
    return Kiv::create<GenericIf_>(Kiv::entityCast<Class>(object), isConst);                                       \
  }                                                                                                                \
  Kiv::Ptr<Kiv::GenericIf> Class::_Type::genericIf(Kiv::String8 const& text, bool isConst) const {                 \
    return Kiv::create<GenericIf_>(Kiv::strepToValue<Kiv::Ptr<Class>>(text), isConst);                             \
  }                                                                                                                \
  Kiv::Ptr<Kiv::GenericIf> Class::_Type::genericIf(Kiv::GenericIf const* arguments, bool isConst) const {          \
    return Kiv::Pattern::rootFromArguments<Class>(*this, arguments, isConst);                                      \
  }
