/*
 * Holds the process-wide catalogue of types by full name, and the defaults of a descriptor's
 * virtual methods. Most of these defaults throw, naming the type and the missing service, so a
 * descriptor overrides just what its type supports. Generic access to an object starts from the
 * object's own descriptor.
 */
#include <Kiv/Entity.h>
#include <Kiv/GenericIf.h>
#include <Kiv/KivType.h>

#include <map>
#include <mutex>

namespace Kiv {
namespace {

struct Catalogue {
  std::mutex mutex;  // one thread may load a model while another serves a link
  std::map<Name, KivType const*> types;
};

Catalogue& catalogue() {
  static auto* const catalogue = new Catalogue;  // outlives every static that might still look a type up
  return *catalogue;
}

}  // namespace

void KivType::typeNodeIs(KivType const* type, Name const& fullName) {
  std::lock_guard const lock(catalogue().mutex);
  type->fullName_ = fullName;
  // A second type of the same full name replaces the first in the catalogue.
  catalogue().types[fullName] = type;
}

// The lock covers only the lookup; the result stays valid afterwards because descriptors are never
// freed.
KivType const* KivType::typeNode(Name const& fullName) {
  std::lock_guard const lock(catalogue().mutex);
  auto const found = catalogue().types.find(fullName);
  return found == catalogue().types.end() ? nullptr : found->second;
}

void KivType::attributeQEnq(Ptr<KivAttr> const& attribute) {
  // The newcomer goes to the end, not to the old place: redefining `a` in a, b gives b, a.
  std::erase_if(attributes_, [&](auto const& other) { return other->name() == attribute->name(); });
  attributes_.push_back(attribute);
}

Ptr<Entity> KivType::newEntity(Name const&, Dir*) const { throwUnsupported("creation by name"); }

Ptr<Entity> KivType::newEntity(Ptr<NboAttrLog::In> const&, Flags, U32, PtrInterface*) const {
  throwUnsupported("creation from a record");
}

void KivType::childAttrLogIs(Ptr<KivAttr const> const&, Ptr<PtrInterface> const&, Ptr<NboAttrLog::Out> const&) const {}

Ptr<GenericIf> KivType::genericIf(PtrInterface* object, bool isConst) {
  return object ? object->fwkType()->genericIf_(object, isConst) : nullptr;
}

Ptr<GenericIf> KivType::genericIf(void const*, bool) const { throwUnsupported("generic values"); }

Ptr<GenericIf> KivType::genericIf(GenericIf const*, bool) const { throwUnsupported("creation from an argument list"); }

Ptr<GenericIf> KivType::genericIf(String8 const&, bool) const { throwUnsupported("reading from a text"); }

// Without this overload a literal would convert to `void const*` and be taken for a value's
// address.
Ptr<GenericIf> KivType::genericIf(char const* text, bool isConst) const { return genericIf(String8(text), isConst); }

Ptr<GenericIf> KivType::genericIf_(PtrInterface*, bool) const { throwUnsupported("generic access"); }

void KivType::throwUnsupported(char const* what) const {
  throwInternalException("type " + name_ + " does not support " + what);
}

}  // namespace Kiv
