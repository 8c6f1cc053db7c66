// The adapter family of an entity type, put together from its attribute list.
#pragma once

#include <pattern/adapter/CollectionReplicator.h>
#include <pattern/adapter/SingleReplicator.h>
#include <pattern/adapter/TextReplicator.h>
#include <pattern/adapter/ValueReplicator.h>
#include <pattern/entity/EntityClass.h>

namespace Kiv::Pattern {

template <class E, class A>
auto replicatorType() {
  if constexpr (A::kind == Kind::valueSet) {
    return std::type_identity<ValueSetReplicator<E, A>>();
  } else if constexpr (A::kind == Kind::collection) {
    return std::type_identity<CollectionReplicator<E, A>>();
  } else if constexpr (isInstantiating(A::kind)) {
    return std::type_identity<SingleReplicator<E, A>>();
  } else if constexpr (A::kind == Kind::text) {
    return std::type_identity<TextReplicator<E, A>>();
  } else {
    return std::type_identity<ValueReplicator<E, A>>();
  }
}

template <class E, class A>
using ReplicatorFor = typename decltype(replicatorType<E, A>())::type;

template <class E, class A>
inline constexpr ReplicatorFor<E, A> replicator{};

/// The classes that E's adapter and FlowOut derive from.
template <class E, bool = hasModelBase<E>>
struct AdapterBases {
  using Adapter = AdapterCore;
  using FlowOut = PendingState;
  static ReplicatorTable const* table() { return nullptr; }
};
template <class E>
struct AdapterBases<E, true> {
  using Adapter = typename E::Base::KivNboAttrLogSa;
  using FlowOut = typename Adapter::FlowOut;
  static ReplicatorTable const* table() { return &Adapter::replicators(); }
};

template <class E, class... A>
ReplicatorTable const* newReplicatorTable(List<A...>) {
  return new ReplicatorTable(E::_fwkType(), AdapterBases<E>::table(), {&replicator<E, A>...});
}

/// The typed layer of `E::KivNboAttrLogSa`. Only the most derived adapter has a forwarding reactor, which
/// forwards the base type's handlers too.
template <class E>
class Adapter : public AdapterBases<E>::Adapter {
  using Base = typename AdapterBases<E>::Adapter;

 public:
  using Subject = E;
  using Self = typename E::KivNboAttrLogSa;
  using FlowOutBase = PendingStateOf<E, typename AdapterBases<E>::FlowOut>;

  class KivNboAttrLogSaAdapter_ final : public Forwarder<E, Self> {
   public:
    using Inherited = Forwarder<E, Self>;
    using Inherited::Inherited;
    static Ptr<KivNboAttrLogSaAdapter_> KivNboAttrLogSaAdapter_Is(Ptr<E> const& entity, Ptr<Self> const& adapter) {
      return create<KivNboAttrLogSaAdapter_>(entity, adapter);
    }
  };

  Ptr<E> notifier() const { return static_cast<E*>(this->kivNotifierEntity()); }

  void doSerializeOrphan() override { writeCreateEntity<E>(*this); }

  Ptr<NboAttrLog::FlowOut> flowOutIs(Ptr<NboAttrLog::Out> const& out, ConnectDesc const& desc, bool flag,
                                     AttributeId start) override {
    return create<typename Self::FlowOut>(out, this, desc, flag, start);
  }

 protected:
  template <class A>
  using Rep = ReplicatorFor<E, A>;
  /// What the writer of A returns: for a text, whether nothing of it is owed any more; otherwise nothing.
  template <class A>
  using Written = decltype(Rep<A>::write(std::declval<AdapterCore&>()));

  Adapter(ReplicatorTable const& table, Flags bits, U32 count, Ptr<NboAttrLog::Out> const& out, PtrInterface* channel)
      : Base(table, bits, count, out, channel) {}

  /// The last step of construction.
  void attach(Self& self, Ptr<E> const& entity) {
    this->forwarderIs(KivNboAttrLogSaAdapter_::KivNboAttrLogSaAdapter_Is(entity, &self));
    AdapterCore::attach(entity.get());
  }
};

/// `E::kivNboAttrLogSaIs`.
template <class E>
Ptr<Entity::KivNboAttrLogSa> findOrCreateAdapter(E& entity, Flags bits, U32 count, ValidPtr<NboAttrLog::Out> const& out,
                                                 PtrInterface* channel) {
  if (auto const adapter = adapterOf(&entity, out)) {
    adapter->flags().notificationFlagsIs(bits);
    return adapter;
  }
  if (entity.kivNboAttrLogSa(out)) entity.kivNboAttrLogSaDel(out);
  return newAdapter(bits, Ptr<E>(&entity), count, out, channel);
}

/// `E::_Type::childAttrLogIs`.
template <class E>
void attachChild(Ptr<KivAttr const> const& attribute, Ptr<PtrInterface> const& object,
                 Ptr<NboAttrLog::Out> const& out) {
  bool own = false;
  forEach(typename E::Attributes(), [&]<class A>(std::type_identity<A>) {
    if constexpr (hasChildren(A::kind)) {
      if (attribute->name().view() != A::name) return;
      own = true;
      Ptr<typename A::Member> const member = entityCast<typename A::Member>(object.get());
      E const* const parent = member ? entityCast<E>(member->parent().get()) : nullptr;
      auto const adapter = parent && out ? parent->kivNboAttrLogSa(out) : nullptr;
      if (!adapter || !adapter->watchedType()->isA(E::_fwkType())) return;
      Flags const bits = adapter->flags().notificationFlags().without(Flag::rootOnly);
      attachMember<A>(static_cast<AdapterCore&>(*adapter), bits, member, 1, adapter->msgChannel().get());
    }
  });
  if (!own) E::Base::_fwkType()->childAttrLogIs(attribute, object, out);
}

}  // namespace Kiv::Pattern

// The writers.
#define PATTERN_WRITERS(...) PATTERN_BY_HANDLER(PATTERN_WRITER, PATTERN_KEYED_WRITERS, __VA_ARGS__)
#define PATTERN_WRITER(Name) \
  virtual Written<Subject::Name##Attr> on##Name() { return Rep<Subject::Name##Attr>::write(*this); }
#define PATTERN_KEYED_WRITERS(attr, Name, Key)                                    \
  virtual void on##Name(Key key) { Rep<Subject::Name##Attr>::write(*this, key); } \
  bool kivHandle##Name##SerializeColl() { return Rep<Subject::Name##Attr>::writeAll(*this); }

// The operations that only some kinds have.
#define PATTERN_SERIALIZERS(kind, id, ...) PATTERN_SERIALIZERS_##kind(__VA_ARGS__)
#define PATTERN_SERIALIZERS_Parameter(...)
#define PATTERN_SERIALIZERS_Computed(...)
#define PATTERN_SERIALIZERS_Key(...)
#define PATTERN_SERIALIZERS_Scalar(...)
#define PATTERN_SERIALIZERS_Counter(...)
#define PATTERN_SERIALIZERS_Reference(...)
#define PATTERN_SERIALIZERS_Buffer(...)
#define PATTERN_SERIALIZERS_Text(attr, Name) \
  bool kivHandle##Name##Serialize() { return Rep<Subject::Name##Attr>::write(*this); }
#define PATTERN_SERIALIZERS_ValueSet(attr, Name, Key)                      \
  void kivHandle##Name##SerializeSing(Key key, bool value, bool removal) { \
    Rep<Subject::Name##Attr>::writeEntry(*this, key, value, removal);      \
  }
#define PATTERN_SERIALIZERS_Collection(attr, Name, Key, Member)                                                        \
  PATTERN_SERIALIZERS_Single(attr, Name, Member) void kivHandle##Name##SerializeSing(Key key,                          \
                                                                                     Kiv::Ptr<Member> const& member) { \
    Rep<Subject::Name##Attr>::writeElement(*this, key, member.get());                                                  \
  }
// The adapter keeps no table of its members' adapters, so the plain lookup answers null.
#define PATTERN_SERIALIZERS_Single(attr, Name, Member)                                                               \
  Kiv::Ptr<Member::KivNboAttrLogSa> attr##NboAttrLogAdapterIs(Kiv::Flags bits, Kiv::Ptr<Member> const& member,       \
                                                              Kiv::U32 count, Kiv::Ptr<Kiv::NboAttrLog::Out> const&, \
                                                              Kiv::PtrInterface* channel) {                          \
    return Kiv::Pattern::attachMember<Subject::Name##Attr>(*this, bits, member, count, channel);                     \
  }                                                                                                                  \
  Kiv::Ptr<Member::KivNboAttrLogSa> attr##NboAttrLogAdapterDel(Kiv::Ptr<Member> const& member) {                     \
    return Kiv::Pattern::detachMember(*this, member);                                                                \
  }                                                                                                                  \
  Kiv::Ptr<Member::KivNboAttrLogSa> attr##NboAttrLogAdapter(Kiv::Ptr<Member const> const&) const { return nullptr; }

// The setters of the dirty word.
#define PATTERN_DIRTY_BITS(...) PATTERN_BY_HANDLER(PATTERN_DIRTY_BIT, PATTERN_SYNCED_BIT, __VA_ARGS__)
#define PATTERN_DIRTY_BIT(Name) \
  void kivIs##Name##DirtyIs(bool dirty) { bitIs(Kiv::Pattern::slotOf<Subject, Subject::Name##Attr>.bit, dirty); }
#define PATTERN_SYNCED_BIT(attr, Name, Key) \
  void kiv##Name##HasSyncedIs(bool synced) { bitIs(Kiv::Pattern::slotOf<Subject, Subject::Name##Attr>.bit, synced); }

// The operations on a collection's dirty keys.
#define PATTERN_DIRTY_KEYS(...) PATTERN_BY_HANDLER(PATTERN_NO_DIRTY_KEYS, PATTERN_DIRTY_KEY_MAP, __VA_ARGS__)
#define PATTERN_NO_DIRTY_KEYS(Name)
#define PATTERN_DIRTY_KEY_MAP(attr, Name, Key)                                                                \
  using KivKivIs##Name##Dirty = Kiv::Pattern::FlagNode<Key>;                                                  \
  Kiv::Pattern::FlagMap<Key>& kivIs##Name##Dirty() { return dirtyKeys<Subject::Name##Attr>(); }               \
  Kiv::Ptr<KivKivIs##Name##Dirty> newKivIs##Name##Dirty(Key key, bool flag) {                                 \
    return Kiv::Pattern::insertFlag(kivIs##Name##Dirty(), key, flag);                                         \
  }                                                                                                           \
  void kivIs##Name##DirtyIs(Key key, bool flag) { Kiv::Pattern::storeFlag(kivIs##Name##Dirty(), key, flag); } \
  bool kivIs##Name##DirtyDel(Key key) { return dirtyKeyDel<Subject::Name##Attr>(key); }                       \
  bool kivIs##Name##DirtyDel(Kiv::Pattern::FlagMap<Key>::Iterator const& at) {                                \
    return dirtyKeyDel<Subject::Name##Attr>(at);                                                              \
  }

// The runtime's attributes that an adapter of each level takes charge of.
#define PATTERN_RUNTIME_ATTRIBUTES_0(X) X(Scalar, 6, isNondestructing, IsNondestructing, bool, false)
#define PATTERN_RUNTIME_ATTRIBUTES_1(X)

/// Opens the body of a `KivNboAttrLogSa` class. `depth` is 0 for a type right below Entity, and 1 for a type
/// derived from such a one.
#define PATTERN_ADAPTER(depth, ATTRIBUTES)                                                                        \
 protected:                                                                                                       \
  using Adapter::Adapter;                                                                                         \
                                                                                                                  \
 public:                                                                                                          \
  class FlowOut : public FlowOutBase {                                                                            \
   public:                                                                                                        \
    static_assert(level == (depth));                                                                              \
    using FlowOutBase::FlowOutBase;                                                                               \
    struct KivDirtyBitSet##depth : Kiv::Pattern::DirtyBitSet {                                                    \
      using DirtyBitSet::DirtyBitSet;                                                                             \
      PATTERN_RUNTIME_ATTRIBUTES_##depth(PATTERN_DIRTY_BITS) ATTRIBUTES(PATTERN_DIRTY_BITS)                       \
    };                                                                                                            \
    KivDirtyBitSet##depth kivDirtyBitSet##depth() { return KivDirtyBitSet##depth(words_[level]); }                \
    ATTRIBUTES(PATTERN_DIRTY_KEYS)                                                                                \
  };                                                                                                              \
                                                                                                                  \
  PATTERN_RUNTIME_ATTRIBUTES_##depth(PATTERN_WRITERS) ATTRIBUTES(PATTERN_WRITERS) ATTRIBUTES(PATTERN_SERIALIZERS) \
      Kiv::Ptr<FlowOut>                                                                                           \
      flowOut() const {                                                                                           \
    return static_cast<FlowOut*>(pending());                                                                      \
  }                                                                                                               \
  static Kiv::Pattern::ReplicatorTable const& replicators();                                                      \
  ~KivNboAttrLogSa() override;                                                                                    \
  KivNboAttrLogSa(Kiv::Flags bits, Kiv::Ptr<Subject> const& entity, Kiv::U32 count,                               \
                  Kiv::Ptr<Kiv::NboAttrLog::Out> const& out, Kiv::PtrInterface* channel)

/// Defines the replication's share of what PATTERN_ENTITY declares. Use it in the class's namespace.
#define PATTERN_DEFINE_ADAPTER(Class)                                                                            \
  Class::KivNboAttrLogSa::KivNboAttrLogSa(Kiv::Flags bits, Kiv::Ptr<Class> const& entity, Kiv::U32 count,        \
                                          Kiv::Ptr<Kiv::NboAttrLog::Out> const& out, Kiv::PtrInterface* channel) \
      : Adapter(replicators(), bits, count, out, channel) {                                                      \
    attach(*this, entity);                                                                                       \
  }                                                                                                              \
  Class::KivNboAttrLogSa::~KivNboAttrLogSa() = default;                                                          \
  Kiv::Pattern::ReplicatorTable const& Class::KivNboAttrLogSa::replicators() {                                   \
    static auto const* const table =                                                                             \
        Kiv::Pattern::newReplicatorTable<Class>(Kiv::Pattern::MutableAttributes<Class>());                       \
    return *table;                                                                                               \
  }                                                                                                              \
  Kiv::ValidPtr<Kiv::Entity::KivNboAttrLogSa> Class::kivNboAttrLogSaIs(                                          \
      Kiv::Flags bits, Kiv::U32 count, Kiv::Ptr<Kiv::NboAttrLog::Out> const& out, Kiv::PtrInterface* channel) {  \
    return Kiv::Pattern::findOrCreateAdapter(*this, bits, count, out, channel);                                  \
  }                                                                                                              \
  Kiv::Ptr<Kiv::Entity> Class::_Type::newEntity(Kiv::Ptr<Kiv::NboAttrLog::In> const& in, Kiv::Flags, Kiv::U32,   \
                                                Kiv::PtrInterface*) const {                                      \
    return Kiv::Pattern::createFrom<Class>(Kiv::Pattern::readParameters(Parameters(), in, nullptr));             \
  }                                                                                                              \
  void Class::_Type::childAttrLogIs(Kiv::Ptr<Kiv::KivAttr const> const& attribute,                               \
                                    Kiv::Ptr<Kiv::PtrInterface> const& member,                                   \
                                    Kiv::Ptr<Kiv::NboAttrLog::Out> const& out) const {                           \
    Kiv::Pattern::attachChild<Class>(attribute, member, out);                                                    \
  }
