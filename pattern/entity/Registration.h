// Making a module's descriptors, and describing its types to the runtime.
#pragma once

#include <Kiv/IntrospectionReactor.h>
#include <pattern/entity/EntityClass.h>
#include <pattern/entity/Enumeration.h>

namespace Kiv::Pattern {

/// The descriptor that `slot` holds, made on first use. The module's initialiser runs first, and may itself be
/// the one to make it.
template <class Descriptor>
KivType* descriptor(KivType*& slot, void (*initialiseModule)()) {
  if (!slot) initialiseModule();
  if (slot) return slot;
  slot = new Descriptor;
  slot->isNondestructingIs(true);
  if (KivType* const base = slot->baseType()) base->derivedTypeQEnq(slot);
  return slot;
}

template <class T>
KivType* descriptorOf() {
  return typeOf<std::conditional_t<std::is_enum_v<T>, T, Ptr<T>>>();
}

template <class E>
String8 attributeString(E const& entity, AttributeId id) {
  char const* name = nullptr;
  forEach(typename E::Attributes(), [&]<class A>(std::type_identity<A>) {
    if (A::id == id) name = A::name;
  });
  return name ? String8(name) : entity.E::Base::attributeString(id);
}

/// Only a root is made by name: a type that needs nothing else, and is keyed in no collection.
template <class E>
Ptr<Entity> newEntityByName(KivType const& type, Name const& name, Dir* dir) {
  if constexpr (std::is_same_v<typename E::Parameters, List<NameAttr>> && !requires(E & e) { e.fwkKey(); }) {
    return create<E>(name);
  } else {
    return type.KivType::newEntity(name, dir);
  }
}

/// Enters each type in the catalogue, and keeps the attribute descriptors that its adapter names in errors.
template <class... T>
void announceTypes(List<T...> types) {
  forEach(types, []<class E>(std::type_identity<E>) {
    KivType const* const type = descriptorOf<E>();
    if constexpr (std::is_enum_v<E>) {
      KivType::typeNodeIs(type, kivEnumeration(E()).fullName);
    } else {
      KivType::typeNodeIs(type, E::kivTypeName);
      forEach(MutableAttributes<E>(),
              [&]<class A>(std::type_identity<A>) { cachedAttr<E, A> = type->type_Attr().attr(A::name); });
    }
  });
}

/// Makes the descriptors of these types, in order.
template <class... T>
void touchTypes(List<T...> types) {
  forEach(types, []<class E>(std::type_identity<E>) {
    descriptorOf<E>();
    if constexpr (!std::is_enum_v<E>) forcePointerAccessH(&Ptr<E>::operator*, &Ptr<E>::operator->);
  });
}

struct ParameterSchema {
  char const* name;
  KivType const* type;
};

struct AttributeSchema {
  char const* name;
  AttributeId id;
  Kind kind;
  KivType* valueType;
  KivType* keyType = nullptr;
  bool holdsEntity = false;
  std::vector<ParameterSchema> memberParameters = {};
};

void describeEntity(IntrospectionReactor& reactor, KivType& type, std::size_t size,
                    std::vector<ParameterSchema> const& parameters, std::vector<AttributeSchema> const& attributes);
void describeEnumeration(IntrospectionReactor& reactor, KivType& type, Enumeration const& enumeration);

template <class... P>
std::vector<ParameterSchema> parameterSchemas(List<P...>) {
  return {{P::name, typeOf<typename P::Value>()}...};
}

template <class A>
AttributeSchema attributeSchema() {
  AttributeSchema schema{A::name, A::id, A::kind, nullptr};
  if constexpr (isKeyed(A::kind)) schema.keyType = typeOf<typename A::Key>();
  if constexpr (isInstantiating(A::kind)) {
    schema.valueType = A::Member::_fwkType();
    schema.memberParameters = parameterSchemas(MemberParameters<typename A::Member>());
  } else if constexpr (A::kind == Kind::valueSet) {
    schema.valueType = typeOf<bool>();
  } else {
    schema.valueType = typeOf<typename A::Value>();
    schema.holdsEntity = isPtr<typename A::Value>;
  }
  return schema;
}

template <class... A>
std::vector<AttributeSchema> attributeSchemas(List<A...>) {
  return {attributeSchema<A>()...};
}

/// Describes each type with all its attributes. A base type must have been described before.
template <class... T>
void describeTypes(IntrospectionReactor& reactor, List<T...> types) {
  forEach(types, [&]<class E>(std::type_identity<E>) {
    if constexpr (std::is_enum_v<E>) {
      describeEnumeration(reactor, *descriptorOf<E>(), kivEnumeration(E()));
    } else {
      describeEntity(reactor, *descriptorOf<E>(), sizeof(E), parameterSchemas(typename E::Parameters()),
                     attributeSchemas(typename E::Attributes()));
    }
  });
}

/// The body of a module initialiser: calls `describe` with the global reactor, at most once and only while that
/// is active. A description that fails half-way is not tried again.
void initialiseModule(bool& initialised, void (*describe)(IntrospectionReactor&));

}  // namespace Kiv::Pattern

#define PATTERN_DESCRIPTOR(Descriptor, moduleInitialiser) \
  static Kiv::KivType* slot = nullptr;                    \
  return slot ? slot : Kiv::Pattern::descriptor<Descriptor>(slot, moduleInitialiser);

/// Defines the model's share of what PATTERN_ENTITY declares. Use it in the class's namespace.
#define PATTERN_DEFINE_ENTITY(Class, moduleInitialiser)                                                                \
  Class::~Class() { Kiv::Pattern::removeMembers(*this); }                                                              \
  Kiv::KivType* Class::_fwkType(){PATTERN_DESCRIPTOR(_Type, moduleInitialiser)} Kiv::KivType* Class::fwkType() const { \
    return _fwkType();                                                                                                 \
  }                                                                                                                    \
  Kiv::String8 Class::attributeString(Kiv::AttributeId id) const { return Kiv::Pattern::attributeString(*this, id); }  \
  Kiv::Ptr<Kiv::Entity> Class::_Type::newEntity(Kiv::Name const& name, Kiv::Dir* dir) const {                          \
    return Kiv::Pattern::newEntityByName<Class>(*this, name, dir);                                                     \
  }

/// Defines the model's share of what PATTERN_ENUMERATION declares. Use it in the enumeration's namespace.
#define PATTERN_DEFINE_ENUMERATION(Enum, moduleInitialiser) \
  Kiv::KivType* _fwkType_##Enum() { PATTERN_DESCRIPTOR(Enum##__Type, moduleInitialiser) }
