/*
 * Implements the link between an entity and its reactors, and the entity's own notifications. A
 * reactor sits in its notifier's list only while it is registered and has a notifier, so changing
 * either one unlinks it first and links it again afterwards. A dying entity clears the notifier of
 * its remaining reactors and weak watchers.
 */
#include <Kiv/Builtin.h>
#include <Kiv/Entity.h>
#include <Kiv/GenericIfEntity.h>

namespace Kiv {
namespace {

class EntityType : public KivType {
 public:
  explicit EntityType(Name name) : KivType(std::move(name), PtrInterface::_fwkType()) {
    isEntityIs(true);
    hasGenericIfSupportIs(true);
    attributeQEnq(type_Attr().attrIs("name", Name::_fwkType(), nullptr, AttrFlagsOf::parameter, RuntimeAttr::name));
  }

  Ptr<GenericIf> genericIf_(PtrInterface* object, bool isConst) const override {
    return create<GenericIfEntity>(entityCast<Entity>(object), isConst);
  }
};

/// The number of model types that `type` and `other` both derive from.
U8 sharedDepth(KivType const* type, KivType const* other) {
  while (!other->isA(type)) type = type->baseType();
  // Counts from the nearest shared ancestor up to Entity: an ancestor two levels below Entity
  // gives 2, Entity itself gives 0.
  U8 depth = 0;
  for (KivType const* const root = Entity::_fwkType(); type != root; type = type->baseType()) ++depth;
  return depth;
}

}  // namespace

Entity::NotifieeConst::~NotifieeConst() { unlink(); }

void Entity::NotifieeConst::notifierIs(Ptr<PtrInterface const> const& notifier) {
  auto* entity = entityCast<Entity>(notifier.get());
  U8 const reach = entity ? sharedDepth(watchedType(), entity->fwkType()) : 0;
  // Sharing nothing but Entity is enough only for a reactor that watches Entity itself.
  if (reach == 0 && watchedType() != Entity::_fwkType()) entity = nullptr;
  if (entity == rawNotifier()) return;

  // The former notifier may die when it is let go, and must find this reactor settled elsewhere by then.
  Ptr<Entity> const former(rawNotifier());
  // Unlinking needs the old notifier to find the right list, so it comes before watch; linking
  // needs the new one.
  unlink();
  watch(entity);
  reach_ = reach;
  link();
}

void Entity::NotifieeConst::isRegisteredNotifieeIs(bool registered) const {
  if (registered == isRegisteredNotifiee()) return;
  auto& self = const_cast<NotifieeConst&>(*this);
  // Both calls test the registration flag. Unlinking must therefore see the old value and linking
  // the new one, so only one of them acts.
  self.unlink();
  PtrInterface::NotifieeConst::isRegisteredNotifieeIs(registered);
  self.link();
}

// Leaves the list while the object is still whole: the destructors of its members may cause notifications.
void Entity::NotifieeConst::zeroReferencesIs(bool) { isRegisteredNotifieeIs(false); }

void Entity::NotifieeConst::link() {
  if (!isRegisteredNotifiee() || !rawNotifier()) return;
  auto const actsFor = kivReactor();
  if (actsFor && actsFor->isStreamAdapter()) {
    // Notification follows list order, so stream adapters hear a change before ordinary reactors,
    // whose handlers may cause further changes.
    rawNotifier()->reactors_.pushFront(*this);
  } else {
    rawNotifier()->reactors_.pushBack(*this);
  }
}

void Entity::NotifieeConst::unlink() {
  if (isRegisteredNotifiee() && rawNotifier()) rawNotifier()->reactors_.remove(*this);
}

Entity::~Entity() {
  // With its notifier null, a surviving reactor's later unlink leaves the dead list alone.
  for (auto* watcher = weakWatchers_.head(); watcher; watcher = weakWatchers_.next(*watcher)) {
    watcher->notifier_ = nullptr;
  }
  for (auto* reactor = reactors_.head(); reactor; reactor = reactors_.next(*reactor)) {
    reactor->notifier_ = nullptr;
  }
}

KivType* Entity::_fwkType() {
  static KivType* const type = KivType::define<EntityType>("Kiv::Entity");
  return type;
}

KivType* Entity::fwkType() const { return _fwkType(); }

// Recurses to the topmost ancestor: "b" under a parentless "a" gives "a/b".
String8 Entity::fullName() const { return parent_ ? parent_->fullName() + "/" + name_ : String8(name_); }

Ptr<KivAttr const> Entity::parentAttr() const {
  if (!parent_) return nullptr;
  // Made on the spot, because replication must also work for a type whose attributes were never described.
  return create<KivAttr>(parent_->attributeString(parentAttrId_), fwkType(), AttrFlagsOf::single, parentAttrId_);
}

String8 Entity::attributeString(AttributeId id) const {
  for (auto const& attribute : runtimeAttributes) {
    if (attribute.id == id) return attribute.name;
  }
  // An id without a runtime attribute still gets a printable name, such as "Attribute(300)" for
  // 300.
  return format("Attribute(%d)", id);
}

void Entity::isNondestructingIs(bool value) {
  if (value == isNondestructing()) return;
  // A handler may drop the last other reference, so this one keeps the entity alive through the
  // pass.
  Ptr<Entity> const self(this);
  PtrInterface::isNondestructingIs(value);
  kivNotify(RuntimeAttr::isNondestructing, kivDepth, &NotifieeConst::onIsNondestructing);
}

void Entity::zeroReferencesIs(bool) {
  // The handler is inherited, so its address has the base class's member pointer type, which
  // kivNotify cannot deduce from; the declaration converts it.
  void (NotifieeConst::*const handler)() = &NotifieeConst::onZeroReferences;
  kivNotify(RuntimeAttr::zeroReferences, kivDepth, handler);
}

}  // namespace Kiv
