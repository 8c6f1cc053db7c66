#pragma once

#include <Kiv/KivNboAttrLogSa.h>

#include <deque>
#include <map>
#include <set>
#include <tuple>

namespace Kiv::NboAttrLog {

/// Decides when each adapter of one stream resends what it has held back. Adapters are served in turn, one
/// pass at a time, and only those that owe something cost anything.
class Scheduler {
 public:
  using Adapter = Entity::KivNboAttrLogSa;

  explicit Scheduler(Demuxer& demuxer) : demuxer_(demuxer) {}

  /// Something has been marked in the adapter's FlowOut. A lap under way may be past it, so another follows.
  void oweLap(Adapter& adapter);
  /// Replaces the adapter's FlowOut with one that owes everything.
  void oweWholeState(Adapter& adapter);
  /// Gives the adapter a turn if it has a FlowOut.
  void wake(Adapter& adapter);

  /// Reference `id` of `adapter` is owed until `target` has an id on the stream.
  void awaitEntityId(Adapter const& adapter, AttributeId id, Entity const& target);
  /// The reference has changed, so its former target no longer matters.
  void stopWaiting(Adapter const& adapter, AttributeId id) {
    if (!targetOf_.empty()) stopWaiting(adapter.entityId(), id, id);
  }
  void entityHasId(Entity const& target);

  /// Drops everything that the adapter owes or waits for.
  void forget(Adapter& adapter);
  void clear();

  /// Runs passes while there is room. False when that has run out with something still owed.
  bool run();

 private:
  using Reference = std::pair<EntityId, AttributeId>;

  /// What an adapter needs after its turn.
  enum class Next { nothing, anotherTurn, laterTurn };

  Next serve(Adapter& adapter);
  void stopWaiting(EntityId waiter, AttributeId first, AttributeId last);

  Demuxer& demuxer_;
  std::deque<Ptr<Adapter>> queue_;
  // The waiting references, both ways. A target is only compared; its referrer keeps it alive.
  std::map<Reference, Entity const*> targetOf_;
  std::set<std::pair<Entity const*, Reference>> waitingFor_;
};

}  // namespace Kiv::NboAttrLog
