#include <Kiv/Observer.h>

namespace Kiv {
namespace {

void tell(GenericIf::Observer& observer, AttributeId id, Ptr<GenericIf const> const& key) noexcept {
  try {
    observer.onAttribute(id, key);
  } catch (...) {
    try {
      observer.onNotificationException(id);
    } catch (...) {  // NOLINT(bugprone-empty-catch): the rest of a replay is no longer pending, and would be lost
    }
  }
}

}  // namespace

GenericIf::Observer::Observer(Ptr<ActivityConfig> activity) : activity_(std::move(activity)) {}

GenericIf::Observer::~Observer() { notifierIs(nullptr); }

void GenericIf::Observer::notifierIs(Ptr<GenericIf> const& interface) {
  if (interface && !interface->machine_) interface->machine_ = create<ActivitySm>(*interface);
  Ptr<ActivitySm> machine = interface ? interface->actsm() : nullptr;
  if (machine == machine_) return;
  if (machine && !machine->observers_.empty() && activity_ != machine->activity()) {
    throwInternalException("the observers of one interface must share their activity");
  }
  if (machine_) machine_->observers_.remove(*this);
  machine_ = std::move(machine);
  if (machine_) machine_->observers_.pushBack(*this);
}

Ptr<GenericIf> GenericIf::Observer::notifier() const { return machine_ ? machine_->owner_ : nullptr; }

void GenericIf::Observer::onNotificationException(AttributeId) {}

// Stops observing while the object is still whole: the destructors of its members may cause notifications.
void GenericIf::Observer::zeroReferencesIs(bool) { notifierIs(nullptr); }

bool ActivitySm::defer() {
  ActivityConfig* const activity = this->activity();
  if (std::exchange(dispatching_, false) || !activity) return false;
  if (std::exchange(scheduledOn_, activity) != activity) activity->scheduled_.emplace_back(this);
  return true;
}

void ActivitySm::report(AttributeId id, Ptr<GenericIf const> const& key) {
  dispatching_ = false;
  for (SnapshotIterator<GenericIf::Observer> observer(observers_); observer; ++observer) {
    // One that has left since the report began would take this for a change of what it observes now.
    if (observer->machine_ == this) tell(*observer, id, key);
  }
}

ActivityConfig::~ActivityConfig() {
  for (auto const& machine : scheduled_) {
    if (machine->scheduledOn_ == this) machine->scheduledOn_ = nullptr;
  }
}

void ActivityConfig::drain() {
  Ptr<ActivityConfig> const self(this);
  for (std::size_t due = scheduled_.size(); due != 0 && !scheduled_.empty(); --due) {
    Ptr<ActivitySm> const machine = std::move(scheduled_.front());
    scheduled_.pop_front();
    Ptr<GenericIf> const interface = machine->owner_;
    if (!interface || machine->scheduledOn_ != this) continue;

    machine->scheduledOn_ = nullptr;
    machine->dispatchingIs(true);
    interface->handleNotification(this);
    machine->dispatchingIs(false);
  }
}

}  // namespace Kiv
