/*
 * Binds a watcher to its entity and gathers the changes that are deferred for it. notifierIs(),
 * the destructor and a change of weakness go through watch(), which moves either a count or this
 * object's place in a list of weak watchers. When the state from actsm() defers, kivOnAttribute()
 * folds the changes into one pending id, which handleNotification() clears.
 */
#include <Kiv/Entity.h>
#include <Kiv/KivType.h>
#include <Kiv/NotifieeConst.h>
#include <Kiv/Observer.h>

#include <limits>

namespace Kiv {

PtrInterface::NotifieeConst::~NotifieeConst() {
  if (notifier_) watch(nullptr);
}

void PtrInterface::NotifieeConst::notifierIs(Ptr<PtrInterface const> const& notifier) {
  bool const accepted = notifier && notifier->fwkType()->isA(watchedType());
  watch(accepted ? entityCast<Entity>(notifier.get()) : nullptr);
}

void PtrInterface::NotifieeConst::watch(Entity* entity) {
  if (entity == notifier_) return;
  Entity* const former = std::exchange(notifier_, entity);
  if (weak_) {
    if (former) former->weakWatchers_.remove(*this);
    if (entity) entity->weakWatchers_.pushFront(*this);
  } else {
    // The new count comes first: giving up the former one may destroy an entity that alone kept
    // the new one alive.
    if (entity) entity->referenceInc();
    if (former) former->referenceDec();
  }
}

void PtrInterface::NotifieeConst::isWeakReferenceIs(bool weak) {
  if (weak == weak_) return;
  // watch() undoes a link according to `weak_`, so the flag may change only while there is no
  // notifier. This count keeps the entity alive in between.
  Ptr<Entity> const notifier(notifier_);
  watch(nullptr);
  weak_ = weak;
  watch(notifier.get());
}

KivType const* PtrInterface::NotifieeConst::watchedType() const { return Entity::_fwkType(); }

Name PtrInterface::NotifieeConst::name() const { return notifier_ ? notifier_->name() : Name(); }

void PtrInterface::NotifieeConst::isRegisteredNotifieeIs(bool registered) const { registered_ = registered; }

void PtrInterface::NotifieeConst::hasNotificationActiveIs(bool active) {
  // A second switch-off would otherwise overwrite wasRegistered with false and lose the
  // registration.
  if (active == hasNotificationActive()) return;
  PtrInterface::hasNotificationActiveIs(active);
  if (!active) {
    flags_.set(Flag::wasRegistered, registered_);
    isRegisteredNotifieeIs(false);
  } else if (flags_.has(Flag::wasRegistered)) {
    isRegisteredNotifieeIs(true);
  }
}

void PtrInterface::NotifieeConst::kivDoZombieReactors(bool parked) { kivMarkedForDeletionIs(parked); }

Ptr<PtrInterface::NotifieeConst> PtrInterface::NotifieeConst::kivReactor() const { return kivRawReactor(); }

PtrInterface::NotifieeConst* PtrInterface::NotifieeConst::kivRawReactor() const {
  return const_cast<NotifieeConst*>(this);
}

bool PtrInterface::NotifieeConst::isStreamAdapter() const { return false; }

void PtrInterface::NotifieeConst::onZeroReferences() {}

void PtrInterface::NotifieeConst::onNotificationException(AttributeId) {}

bool PtrInterface::NotifieeConst::kivOnAttribute(AttributeId id, U8* pendingCount) {
  ActivitySm* const machine = actsm();
  if (!machine || !machine->defer()) return false;

  if (pendingAttributeId_ == nothingPending) {
    pendingAttributeId_ = id;
  } else if (pendingAttributeId_ != id && pendingAttributeId_ != replayAllWithoutKeys) {
    // Attribute 7 reported twice stays 7; a 9 after it makes this -1. A pending -2 is left as it
    // is.
    pendingAttributeId_ = replayAll;
  }
  // A count that wrapped would report 256 changes as none.
  if (pendingCount && *pendingCount < std::numeric_limits<U8>::max()) ++*pendingCount;
  return true;
}

void PtrInterface::NotifieeConst::handleNotification(ActivityConfig*) { pendingAttributeId_ = nothingPending; }

ActivitySm* PtrInterface::NotifieeConst::actsm() { return nullptr; }

void PtrInterface::NotifieeConst::redispatch(ActivitySm* machine) {
  // The mark serves one report, since ActivitySm::defer() takes it back, so a replay of several
  // attributes needs it again before each further one.
  if (machine) machine->dispatchingIs(true);
}

}  // namespace Kiv
