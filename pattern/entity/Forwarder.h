// The reactor that stands on an entity for an adapter or a generic interface, and its owner's half of the bond.
#pragma once

#include <pattern/entity/Attribute.h>

#include <utility>

namespace Kiv::Pattern {

template <class Core>
struct RuntimeForwarding : Core {
  using Core::Core;
  void onIsNondestructing() override { this->template forward<IsNondestructingAttr>(); }
};

template <class E, class Core>
struct ForwardingOf {
  using Type = typename E::template Forwarding<Core>;
};
template <class Core>
struct ForwardingOf<Entity, Core> {
  using Type = RuntimeForwarding<Core>;
};

/// A weak reactor on an E that its Owner keeps. It points back without a count; the owner clears that pointer
/// before it goes, so a pass that is already under way finds nobody to call.
template <class E, class Owner>
class ForwarderCore : public E::Notifiee {
 public:
  ForwarderCore(Ptr<E> const& entity, Ptr<Owner> const& owner) : owner_(owner.get()) {
    this->isWeakReferenceIs(true);
    this->isRegisteredNotifieeIs(true);
    this->notifierIs(entity);
  }

  Ptr<Owner> kivReactorAdapter() const { return static_cast<Owner*>(owner_); }
  void kivReactorAdapterIs(Ptr<Owner> const& owner) { owner_ = owner.get(); }
  PtrInterface::NotifieeConst* kivRawReactor() const final { return owner_; }
  PtrInterface::NotifieeConst*& backPointer() { return owner_; }

  void hasNotificationActiveIs(bool active) final {
    if (active == this->hasNotificationActive()) return;
    E::Notifiee::hasNotificationActiveIs(active);
    if (owner_ && !this->kivMarkedForDeletion()) owner_->hasNotificationActiveIs(active);
  }
  /// Parking switches the reactor off, and its owner with it. Reviving switches both back on if parking was what
  /// switched them off, so the owner never reports off while the reactor hears changes.
  void kivDoZombieReactors(bool parked) final {
    if (parked == this->kivMarkedForDeletion()) return;
    if (parked) {
      revive_ = this->rawNotifier() && this->hasNotificationActive();
      if (revive_) hasNotificationActiveIs(false);
      this->kivMarkedForDeletionIs(true);
    } else {
      // Unmarked first, so that the owner follows.
      this->kivMarkedForDeletionIs(false);
      if (std::exchange(revive_, false) && this->rawNotifier()) hasNotificationActiveIs(true);
    }
  }
  void onNotificationException(AttributeId id) final {
    if (auto const owner = kivReactorAdapter()) owner->onNotificationException(id);
  }
  void onZeroReferences() final {
    if (auto const owner = kivReactorAdapter()) owner->onZeroReferences();
    hasNotificationActiveIs(false);
  }

 protected:
  /// Calls the owner's handler for A, if it has one with these arguments.
  template <class A, class... Key>
  void forward(Key const&... key) {
    if constexpr (requires(Owner & owner) { A::tell(owner, key...); }) {
      if (auto const owner = kivReactorAdapter()) A::tell(*owner, key...);
    }
  }

 private:
  PtrInterface::NotifieeConst* owner_;
  bool revive_ = false;  // parking switched notification off
};

/// A ForwarderCore that overrides every handler of E, inherited ones included.
template <class E, class Owner>
using Forwarder = typename ForwardingOf<E, ForwarderCore<E, Owner>>::Type;

/// The owner of a Forwarder. It is never in the entity's list itself, and the two switch together.
template <class Base>
class ForwarderOwner : public Base {
 public:
  using Base::Base;

  ~ForwarderOwner() override {
    if (!forwarder_) return;
    *backPointer_ = nullptr;
    forwarder_->isRegisteredNotifieeIs(false);
    forwarder_->notifierIs(nullptr);
  }

  void notifierIs(Ptr<PtrInterface const> const& notifier) override {
    bool const accepted = notifier && notifier->fwkType()->isA(this->watchedType());
    forwarder_->notifierIs(accepted ? notifier : nullptr);
    Base::notifierIs(notifier);
    this->isRegisteredNotifieeIs(false);
  }
  void hasNotificationActiveIs(bool active) override {
    if (active == this->hasNotificationActive()) return;
    Base::hasNotificationActiveIs(active);
    forwarder_->hasNotificationActiveIs(active);
  }
  void kivDoZombieReactors(bool parked) override {
    if (parked == this->kivMarkedForDeletion()) return;
    forwarder_->kivDoZombieReactors(parked);
    this->kivMarkedForDeletionIs(parked);
  }

 protected:
  Entity::NotifieeConst& forwarder() const { return *forwarder_; }
  /// To be called once, by the constructor of the most derived class.
  template <class Reactor>
  void forwarderIs(Ptr<Reactor> forwarder) {
    backPointer_ = &forwarder->backPointer();
    forwarder_ = std::move(forwarder);
  }

 private:
  Ptr<Entity::NotifieeConst> forwarder_;
  PtrInterface::NotifieeConst** backPointer_ = nullptr;
};

}  // namespace Kiv::Pattern
