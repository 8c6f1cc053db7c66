/*
 * Keeps a type's name table consistent while attributes are created, replaced or copied to a
 * derived type.
 */
#include <Kiv/KivAttr.h>
#include <Kiv/KivType.h>

namespace Kiv {

bool KivAttr::isComputed() const { return flags_ == AttrFlagsOf::computed; }

Ptr<KivAttr> KivAttr::copyFor(KivType& derived) const {
  auto copy = derived.type_Attr().attrIs(name_, type_, details_.keyAttr, flags_, id_);
  copy->details_ = details_;
  return copy;
}

Ptr<KivAttr> KivTypeAttr::attrIs(Name const& name, Ptr<KivType const> const& type, KivAttr const* keyAttr,
                                 KivAttr::AttrFlags const& flags, AttributeId id) {
  auto attribute = create<KivAttr>(name, type.get(), flags, id);
  attribute->details().keyAttr = keyAttr;
  // `emplace` would keep an existing entry, whose key views the old attribute's name, so the old
  // entry must go first.
  attrDel(name);
  byName_.emplace(attribute->name().view(), attribute);
  return attribute;
}

}  // namespace Kiv
