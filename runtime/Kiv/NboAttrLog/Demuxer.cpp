// The Demuxer's table: which adapter has which id, and who keeps its entity alive.

#include <Kiv/NboAttrLog/Demuxer.h>

#include <algorithm>

namespace Kiv::NboAttrLog {

Demuxer::Demuxer(Ptr<Out> out) : out_(std::move(out)) { out_->reverseLog()->demuxerIs(this); }

Demuxer::~Demuxer() {
  detach();
  out_->reverseLog()->demuxerIs(nullptr);
}

void Demuxer::detach() {
  // Closing first keeps `forget` from queuing releases. On a stream that is closed already, it
  // leaves the earlier error in place.
  close("it was destroyed");
  while (!adapters_.empty()) {
    // `letGo` erases the adapter from the table, so the loop takes the first one afresh instead of
    // keeping an iterator.
    Ptr<Adapter> const adapter = *adapters_.begin();
    letGo(*adapter);
  }
  settle();
  roots_.clear();
}

Demuxer::Adapter* Demuxer::addressee(EntityId id) const {
  Adapter* const adapter = reactor(id);
  if (adapter) return adapter->kivNotifierEntity() ? adapter : nullptr;
  // With lastSerial_ at 5 and no adapter found, our id 5 yields null, since its record may have
  // crossed our release, while our id 6 throws. A peer's id has no upper bound here.
  if (!id.isAssigned() || id.serial() == 0 || (!id.isThePeers() && id.serial() > lastSerial_)) {
    In::throwMalformed("entity id was never handed out");
  }
  return nullptr;
}

Ptr<Demuxer::Adapter> Demuxer::reactorDel(EntityId id) {
  Ptr<Adapter> adapter = reactor(id);
  if (adapter) forget(*adapter);
  return adapter;
}

void Demuxer::assignId(Adapter& adapter) {
  if (adapter.entityId_.isAssigned()) return;
  // Counting starts at 1, which leaves 0 for `addressee` to reject.
  adapter.entityId_ = EntityId::ours(++lastSerial_);
  adapters_.insert(&adapter);
}

void Demuxer::bind(Adapter& adapter, EntityId id) {
  if (adapter.entityId_ == id) {
    // The whole state follows, so a transfer that was coming in will never end.
    flowInDel(id);
    return;
  }

  if (Ptr<Adapter> const former = reactor(id)) {
    former->announced_ = false;  // the id lives on, so it is not released
    letGo(*former);
  }
  // The entity stays on the stream, and so does the peer's say on whether it is pinned.
  bool const pinned = std::exchange(adapter.pinnedByPeer_, false);
  // The id is the table's key, so the old entry must go before entityId_ changes. With the pin set
  // aside, `forget` notes no pinned departure, and `settle` will not lift the pin.
  forget(adapter);
  adapter.pinnedByPeer_ = pinned;

  adapter.entityId_ = id;
  adapter.announced_ = true;
  if (id.isThePeers()) adapter.held_ = adapter.kivNotifierEntity();
  adapters_.insert(&adapter);
  scheduler_.entityHasId(*adapter.kivNotifierEntity());
}

void Demuxer::forget(Adapter& adapter) {
  if (!adapter.entityId_.isAssigned()) return;
  if (adapter.announced_ && !adapter.entityId_.isThePeers() && !closed_) releases_.push_back(adapter.entityId_);
  // The departure takes its own count on the entity before held_ is cleared, so the entity cannot
  // die in here; `settle` drops that count later.
  if (adapter.held_ || adapter.pinnedByPeer_)
    departures_.push_back({adapter.kivNotifierEntity(), adapter.pinnedByPeer_});

  scheduler_.forget(adapter);
  // This is a plain pointer, which `deliver` would otherwise follow for the next record.
  lastAddressee_ = nullptr;
  adapters_.erase(adapter.entityId_);
  adapter.entityId_ = {};
  adapter.flowIn_ = nullptr;
  adapter.held_ = nullptr;
  adapter.announced_ = adapter.announcedAlone_ = adapter.pinnedByPeer_ = false;
}

void Demuxer::letGo(Adapter& adapter) {
  // Taking the adapter off its entity may drop the last other count, so one is held here until the
  // end.
  Ptr<Adapter> const self(&adapter);
  forget(adapter);
  adapter.hasNotificationActiveIs(false);
  adapter.nboAttrLogOutIs(nullptr);
}

void Demuxer::settle() {
  // The list is moved out first, because dropping an entity may run reactors that add departures;
  // those wait for the next call.
  for (auto& departure : std::exchange(departures_, {})) {
    Ptr<Entity> const entity = std::move(departure.entity);
    if (!entity || !departure.pinned) continue;
    // On a reconnect, the new stream may have taken the entity over before this one goes.
    auto const others = entity->kivAdapters();
    if (std::none_of(others.begin(), others.end(), [](auto const& other) { return other->pinnedByPeer_; })) {
      entity->isNondestructingIs(false);
    }
  }
}

EntityId Demuxer::introduce(Entity& entity) {
  Out::Interjection ahead(*out_);
  Ptr<Entity> const parent = entity.parent();
  if (parent && treeIsWritableHere(*parent)) {
    parent->entityId(out_, true);
    parent->fwkType()->childAttrLogIs(entity.parentAttr(), &entity, out_);
  }
  Ptr<Adapter> adapter = entity.kivNboAttrLogSa(out_);
  // An entity that the parent's member record has left unannounced is announced alone as well.
  if (!adapter || !adapter->isAnnounced()) adapter = announceAlone(entity);
  ahead.finish();
  return adapter->entityId();
}

// The nearest announced entity, counting from this one upwards, decides. A tree with none on the
// stream is not writable.
bool Demuxer::treeIsWritableHere(Entity const& entity) const {
  Ptr<Adapter> const adapter = entity.kivNboAttrLogSa(out_);
  if (adapter && adapter->isAnnounced()) return !adapter->flags().has(Flag::readOnlyProxy);
  return entity.parent() && treeIsWritableHere(*entity.parent());
}

Ptr<Demuxer::Adapter> Demuxer::announceAlone(Entity& entity) {
  Ptr<Adapter> adapter = entity.kivNboAttrLogSaIs(Flag::weak | Flag::readOnlyPeer, 1, out_, nullptr);
  adapter->kivOnInit();
  adapter->doSerializeOrphan();
  adapter->announcedAlone_ = true;
  return adapter;
}

void Demuxer::refuseWritesBelow(Entity const& root) {
  for (auto const& adapter : adapters_) {
    Ptr<Entity> ancestor = adapter->kivNotifierEntity();
    while (ancestor && ancestor != &root) ancestor = ancestor->parent();
    if (ancestor) adapter->flags().set(Flag::readOnlyPeer);
  }
}

bool Demuxer::checkEphemeralEntityDeletion(Ptr<Entity> const& entity, EntityId id, bool) const {
  Ptr<Adapter> const adapter = entity ? entity->kivNboAttrLogSa(out_) : nullptr;
  return adapter && adapter->isAnnounced() && adapter->entityId() != id;
}

// `start` matters for a new FlowOut alone; an existing one is returned as it is.
FlowOut& Demuxer::createFlowOut(Adapter& adapter, AttributeId start) {
  if (!adapter.flowOut_) {
    adapter.flowOut_ = adapter.flowOutIs(out_, {}, false, start);
    scheduler_.wake(adapter);
  }
  return *adapter.flowOut_;
}

Ptr<FlowIn> Demuxer::flowIn(EntityId id) const {
  Adapter const* const adapter = reactor(id);
  return adapter ? adapter->flowIn_ : nullptr;
}

Ptr<FlowIn> Demuxer::flowInIs(EntityId id) {
  Adapter* const adapter = reactor(id);
  if (!adapter) return create<FlowIn>();
  if (!adapter->flowIn_) adapter->flowIn_ = create<FlowIn>();
  return adapter->flowIn_;
}

// The adapter's laps stand still while a FlowIn exists, so it is woken to send what was held back
// meanwhile.
void Demuxer::flowInDel(EntityId id) {
  Adapter* const adapter = reactor(id);
  if (!adapter) return;
  adapter->flowIn_ = nullptr;
  scheduler_.wake(*adapter);
}

}  // namespace Kiv::NboAttrLog
