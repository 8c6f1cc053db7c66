/*
 * Turns the schemas of entity and enumeration types into descriptors that the runtime can
 * introspect. initialiseModule guards the run and hands the global reactor to a module's describe
 * function. Through it, describeEntity and describeEnumeration open a type's scope with
 * handleType, fill in the descriptor and close the scope with handleScopeExit. Attributes that
 * hold members are built and queued here, because they carry details about the members'
 * constructor arguments; the others go through the reactor's defNoninstantiatingAttr.
 */
#include <pattern/entity/Registration.h>

namespace Kiv::Pattern {
namespace {

using Introspection = KivAttr::KivAttrIntrospectionFlags;

// A parameter is the one kind whose flags also depend on its value: holdsEntity picks
// entityParameter. A kind added without a case here would fall through to the key flags.
KivAttr::AttrFlags flagsOf(AttributeSchema const& attribute) {
  switch (attribute.kind) {
    case Kind::parameter:
      return attribute.holdsEntity ? AttrFlagsOf::entityParameter : AttrFlagsOf::parameter;
    case Kind::scalar:
    case Kind::text:
      return AttrFlagsOf::value;
    case Kind::reference:
      return AttrFlagsOf::reference;
    case Kind::valueSet:
      return AttrFlagsOf::valueSet;
    case Kind::collection:
      return AttrFlagsOf::collection;
    case Kind::single:
    case Kind::buffer:
      return AttrFlagsOf::single;
    case Kind::computed:
      return AttrFlagsOf::computed;
    case Kind::key:
      break;
  }
  return AttrFlagsOf::key;
}

Introspection introspectionOf(Kind kind) {
  if (kind == Kind::key) return Introspection::none;
  return kind == Kind::computed ? Introspection::computed : Introspection::stored;
}

// The queue filled here is what a derived type's describeEntity later walks to copy its inherited
// attributes.
void append(IntrospectionReactor& reactor, KivType& type, Ptr<KivAttr> const& attribute) {
  type.attributeQEnq(attribute);
  reactor.handleAttr(attribute);
  reactor.handleAttrContextExit();
}

// The schema needs at least one member parameter, whatever its kind, since front() is read first.
// A collection is keyed by that first parameter: with parameters "name" and "port", keyName is
// "name" and memberArgNames becomes "name", "port".
Ptr<KivAttr> instantiatingAttr(KivTypeAttr& table, AttributeSchema const& schema) {
  bool const keyed = schema.kind == Kind::collection;
  char const* const keyName = schema.memberParameters.front().name;
  // An entry already under this name goes first, so that attrIs starts from a free name.
  table.attrDel(schema.name);
  auto attribute =
      table.attrIs(schema.name, schema.valueType, keyed ? table.attr(keyName) : nullptr, flagsOf(schema), schema.id);

  KivAttr::Details& details = attribute->details();
  details.kind = keyed ? KivAttr::Kind::collection : KivAttr::Kind::single;
  details.keyType = schema.keyType;
  if (keyed) details.keyName = keyName;
  for (auto const& parameter : schema.memberParameters) {
    details.memberArgNames.emplace_back(parameter.name);
    details.memberArgTypes.push_back(parameter.type->fullName());
  }
  return attribute;
}

}  // namespace

void describeEntity(IntrospectionReactor& reactor, KivType& type, std::size_t size,
                    std::vector<ParameterSchema> const& parameters, std::vector<AttributeSchema> const& attributes) {
  reactor.handleType(&type, type.baseType());
  type.sizeIs(size);
  type.isEntityIs(true);
  type.hasGenericIfSupportIs(true);
  for (auto const& parameter : parameters) {
    type.constructorArgNameQEnq(parameter.name);
    type.constructorArgTypeQEnq(parameter.type->fullName());
  }
  // Needs a non-null base type. Each type gets its own copies, and they are queued ahead of its
  // own member attributes.
  for (auto const& inherited : type.baseType()->attributeQ()) append(reactor, type, inherited->copyFor(type));

  // Only a type directly below Entity defines this one here, whereas the next is defined for each
  // entity type.
  if (type.baseType() == Entity::_fwkType()) {
    reactor.defNoninstantiatingAttr(&type, IsNondestructingAttr::name, typeOf<bool>(), nullptr,
                                    AttrFlagsOf::isNondestructing, Introspection::none, IsNondestructingAttr::id);
  }
  reactor.defNoninstantiatingAttr(&type, "kivHasAttrLogInterface", typeOf<bool>(), nullptr,
                                  AttrFlagsOf::kivHasAttrLogInterface, Introspection::computed,
                                  RuntimeAttr::kivHasAttrLogInterface);
  for (auto const& attribute : attributes) {
    if (isInstantiating(attribute.kind)) {
      append(reactor, type, instantiatingAttr(type.type_Attr(), attribute));
    } else {
      reactor.defNoninstantiatingAttr(&type, attribute.name, attribute.valueType, attribute.keyType, flagsOf(attribute),
                                      introspectionOf(attribute.kind), attribute.id);
    }
  }
  reactor.handleScopeExit();
}

void describeEnumeration(IntrospectionReactor& reactor, KivType& type, Enumeration const& enumeration) {
  reactor.handleType(&type, nullptr);
  type.sizeIs(sizeof(U32));
  type.typeFlagIs(KivType::KivTypeFlags::isValue);
  type.typeFlagIs(KivType::KivTypeFlags::isEnumeration);
  type.hasGenericIfSupportIs(true);
  // An enumerator's id is its position in the names: three names get 0, 1 and 2. Inserting a name
  // in the middle shifts the ids of those after it.
  AttributeId value = 0;
  for (char const* const name : enumeration.names) {
    reactor.defNoninstantiatingAttr(&type, name, &type, nullptr, AttrFlagsOf::enumerator, Introspection::none, value++);
  }
  type.valAttrIs(type.type_Attr().attr("value"));
  reactor.handleScopeExit();
}

void initialiseModule(bool& initialised, void (*describe)(IntrospectionReactor&)) {
  if (initialised) return;
  Ptr<IntrospectionReactor> const reactor = IntrospectionReactor::global();
  // The flag is still false here, so a later call tries again once the reactor is active.
  if (!reactor->isActive()) return;
  // Set before the call, because describing a type can ask for a descriptor whose slot is empty,
  // and that runs this initialiser again. The nested call must return at once instead of
  // recursing.
  initialised = true;
  describe(*reactor);
}

}  // namespace Kiv::Pattern
