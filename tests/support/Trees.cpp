/*
 * Writes a tree as text, one line of path and value for each attribute or collection member, in
 * the order in which reflection lists them. dumpEntity() walks the attributes and dumpValue()
 * prints each value, going back into dumpEntity() when the value is an entity.
 */
#include <support/Trees.h>

namespace Testing {
namespace {

using Kiv::GenericIf;
using Kiv::Ptr;

void dumpEntity(std::string& text, std::string const& path, Ptr<GenericIf> const& entity, bool withMembers);

void dumpValue(std::string& text, std::string const& path, Kiv::KivAttr const& attribute, Ptr<GenericIf> const& value) {
  text.append(path).append(" = ").append(value ? value->strRep().view() : "null").append("\n");
  // An entity that the attribute only refers to is dumped without the members it instantiates
  // itself.
  if (value && attribute.holdsEntities()) dumpEntity(text, path, value, attribute.isInstantiating());
}

void dumpEntity(std::string& text, std::string const& path, Ptr<GenericIf> const& entity, bool withMembers) {
  for (auto const& attribute : entity->type()->attributeQ()) {
    // Computed attributes are left out everywhere, instantiating ones only below a reference.
    if (attribute->isComputed() || (attribute->isInstantiating() && !withMembers)) continue;
    std::string const here = path + "." + attribute->name().c_str();
    if (!attribute->isCollection()) {
      dumpValue(text, here, *attribute,
                entity->attributeOp({attribute->id(), GenericIf::AttributeOp::opGet}, nullptr, nullptr));
      continue;
    }
    for (auto at = entity->attributeIterator(attribute->id()); at; ++at) {
      dumpValue(text, here + "[" + at.key()->strRep().c_str() + "]", *attribute, at.obj());
    }
  }
}

}  // namespace

std::string dump(Ptr<Kiv::Entity> const& root) {
  if (!root) return "no tree";
  std::string text;
  dumpEntity(text, "", Kiv::KivType::genericIf(root.get(), true), true);
  return text;
}

}  // namespace Testing
