#pragma once

#include <Kiv/GenericIf.h>
#include <pattern/entity/AttributeList.h>
#include <pattern/entity/Forwarder.h>

/// Opens the body of entity class `Class`, and gives it the attributes of the list ATTRIBUTES (see
/// AttributeList.h), its reactor interfaces and its descriptor. The class adds its constructor, and
/// `using Parameters = Kiv::Pattern::List<...>` with the traits of that constructor's parameters.
///
/// A reactor's `notifier()` is null once its entity is gone, and also while the base part of a dying entity
/// removes its members (`onFan`, `onTempSensor`): the entity is no longer a `Class` by then.
///
/// PATTERN_DEFINE_ENTITY, PATTERN_DEFINE_ADAPTER and PATTERN_DEFINE_GENERIC_IF define what is declared here.
#define PATTERN_ENTITY(Class, BaseClass, fullTypeName, ATTRIBUTES)                                                \
 public:                                                                                                          \
  using Self = Class;                                                                                             \
  using Base = BaseClass;                                                                                         \
  using NameAttr = Kiv::Pattern::NameAttr;                                                                        \
  using IsNondestructingAttr = Kiv::Pattern::IsNondestructingAttr;                                                \
  static constexpr std::string_view kivTypeName = fullTypeName;                                                   \
  static constexpr Kiv::U8 kivDepth = Base::kivDepth + 1;                                                         \
                                                                                                                  \
  class KivNboAttrLogSa;                                                                                          \
  class GenericIf_;                                                                                               \
  class _Type : public Kiv::KivType {                                                                             \
   public:                                                                                                        \
    using KivType::genericIf;                                                                                     \
    _Type() : KivType(simpleName(kivTypeName), Base::_fwkType()) {}                                               \
    Kiv::Ptr<Kiv::Entity> newEntity(Kiv::Name const& name, Kiv::Dir* dir) const override;                         \
    Kiv::Ptr<Kiv::Entity> newEntity(Kiv::Ptr<Kiv::NboAttrLog::In> const& in, Kiv::Flags, Kiv::U32,                \
                                    Kiv::PtrInterface*) const override;                                           \
    void childAttrLogIs(Kiv::Ptr<Kiv::KivAttr const> const& attribute, Kiv::Ptr<Kiv::PtrInterface> const& member, \
                        Kiv::Ptr<Kiv::NboAttrLog::Out> const& out) const override;                                \
    Kiv::Ptr<Kiv::GenericIf> genericIf(Kiv::GenericIf const* arguments, bool isConst) const override;             \
    Kiv::Ptr<Kiv::GenericIf> genericIf(Kiv::String8 const& text, bool isConst) const override;                    \
    Kiv::Ptr<Kiv::GenericIf> genericIf_(Kiv::PtrInterface* object, bool isConst) const override;                  \
  };                                                                                                              \
                                                                                                                  \
  class NotifieeConst : public Base::NotifieeConst {                                                              \
   public:                                                                                                        \
    Kiv::Ptr<Self const> notifier() const { return Kiv::entityCast<Self>(rawNotifier()); }                        \
    Kiv::KivType const* watchedType() const override { return Self::_fwkType(); }                                 \
    ATTRIBUTES(PATTERN_HANDLERS)                                                                                  \
  };                                                                                                              \
  class Notifiee : public NotifieeConst {                                                                         \
   public:                                                                                                        \
    Kiv::Ptr<Self> notifier() const { return Kiv::entityCast<Self>(rawNotifier()); }                              \
  };                                                                                                              \
                                                                                                                  \
  ATTRIBUTES(PATTERN_MEMBERS)                                                                                     \
  using Attributes = Kiv::Pattern::ListAfter<void ATTRIBUTES(PATTERN_TRAIT_NAME)>;                                \
                                                                                                                  \
  template <class Core>                                                                                           \
  struct Forwarding : Kiv::Pattern::ForwardingOf<Base, Core>::Type {                                              \
    using Inherited = typename Kiv::Pattern::ForwardingOf<Base, Core>::Type;                                      \
    using Inherited::Inherited;                                                                                   \
    ATTRIBUTES(PATTERN_FORWARDS)                                                                                  \
  };                                                                                                              \
                                                                                                                  \
 private:                                                                                                         \
  template <class, class, class>                                                                                  \
  friend class Kiv::HashMap;                                                                                      \
  Kiv::Ptr<Self> fwkHmNext;                                                                                       \
                                                                                                                  \
 public:                                                                                                          \
  ~Class() override;                                                                                              \
  static Kiv::KivType* _fwkType();                                                                                \
  Kiv::KivType* fwkType() const override;                                                                         \
  Kiv::String8 attributeString(Kiv::AttributeId id) const override;                                               \
  bool kivHasAttrLogInterface() const override { return true; }                                                   \
  Kiv::ValidPtr<Kiv::Entity::KivNboAttrLogSa> kivNboAttrLogSaIs(                                                  \
      Kiv::Flags bits, Kiv::U32 count, Kiv::Ptr<Kiv::NboAttrLog::Out> const& out, Kiv::PtrInterface* channel) override

/// The attribute list of a type that has none.
#define PATTERN_NO_ATTRIBUTES(X)

/// PATTERN_ENTITY for a type right below Entity, with a constructor that takes only the name.
#define PATTERN_NAMED_ENTITY(Class, fullTypeName, ATTRIBUTES)   \
  PATTERN_ENTITY(Class, Kiv::Entity, fullTypeName, ATTRIBUTES); \
  explicit Class(Kiv::Name name) : Entity(std::move(name)) {}   \
  using Parameters = Kiv::Pattern::List<NameAttr>
