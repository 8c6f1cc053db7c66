/*
 * Builds a described attribute in its owner's table and queue and then reports it to the target,
 * all through one reactor that lives until the process ends.
 */
#include <Kiv/IntrospectionReactor.h>

namespace Kiv {

Ptr<IntrospectionReactor> IntrospectionReactor::global() {
  static auto* const reactor = new IntrospectionReactor;
  return reactor;
}

Ptr<KivAttr> IntrospectionReactor::defNoninstantiatingAttr(Ptr<KivType> const& owner, Name const& name,
                                                           Ptr<KivType> const& valueType, Ptr<KivType> const& keyType,
                                                           KivAttr::AttrFlags const& flags,
                                                           KivAttr::KivAttrIntrospectionFlags introspectionFlags,
                                                           AttributeId id) {
  auto attribute = owner->type_Attr().attrIs(name, valueType, nullptr, flags, id);
  attribute->details().keyType = keyType.get();
  attribute->details().introspectionFlags = introspectionFlags;
  owner->attributeQEnq(attribute);
  // Told last, so that the target already sees the key type and the introspection flags, which
  // `attrIs` does not set.
  target_->onNoninstantiatingAttr(*attribute);
  return attribute;
}

}  // namespace Kiv
