/*
 * Keeps three maps under one kind of key. The published and adopted ones hold counts on local
 * entities, while the arrived one holds only the peer's ids, which mirror() resolves through the
 * demuxer at each call. publish() sends the root record that receive() applies at the other end.
 * An adoption has to come before that record, because receive() consults the adopted roots to
 * choose the entity that the id stands for.
 */
#include <Kiv/NboAttrLog/Demuxer.h>
#include <Kiv/NboAttrLog/Roots.h>
#include <Kiv/Strep.h>

namespace Kiv::NboAttrLog {
namespace {

void requireReplicable(Ptr<Entity> const& root) {
  if (!ValidPtr<Entity>(root)->kivHasAttrLogInterface()) {
    throwInternalException("entity cannot be replicated: " + root->fullName());
  }
}

/// Enters `root`, unless it is there already.
template <class Map>
void enter(Map& roots, typename Map::key_type const& key, Ptr<Entity> const& root) {
  // try_emplace() leaves an existing entry as it is, so the same root may be entered twice, and
  // another one is refused without displacing the first.
  if (roots.try_emplace(key, root).first->second != root) {
    throwNameInUseException("the link has another " + key.second + " named " + valueToStrep(key.first));
  }
}

}  // namespace

void Roots::publish(Ptr<Entity> const& root, Access access) {
  requireReplicable(root);
  if (demuxer_.closed()) return;
  auto const& out = demuxer_.out();
  Key const key = keyOf(*root);
  auto adapter = root->kivNboAttrLogSa(out);
  auto const adopted = adopted_.find(key);
  if ((adapter && adapter->hasUnifiedEntityId()) || (adopted != adopted_.end() && adopted->second == root)) {
    throwInternalException("a mirror cannot be published to its own owner: " + root->fullName());
  }
  bool const isNew = !published_.contains(key);
  enter(published_, key, root);

  if (!adapter || !adapter->isAnnounced()) {
    adapter = demuxer_.announceAlone(*root);
  } else if (isNew) {
    oweResync();  // the peer may sync it into an adopted root, in place of the copy that it has had so far
  }
  // Reads the flag before the next line sets it, so a root that is published read-only again does
  // not go through this a second time.
  if (access == Access::readOnly && !adapter->flags().has(Flag::readOnlyPeer)) demuxer_.refuseWritesBelow(*root);
  adapter->flags().set(Flag::readOnlyPeer, access == Access::readOnly);
  writeRecord(out, MsgHeader::variable(EntityId::runtime(), RecordId::root),
              [&] { out << adapter->entityId() << static_cast<U8>(access); });
  adapter->doThis();
}

void Roots::adopt(Ptr<Entity> const& root) {
  requireReplicable(root);
  Key const key = keyOf(*root);
  Ptr<Entity> const arrived = mirror(root->fwkType(), root->name());
  if (arrived && arrived != root) throwInternalException("root has arrived before its adoption: " + root->fullName());
  auto const published = published_.find(key);
  if (published != published_.end() && published->second == root) {
    throwInternalException("a root cannot be adopted where it is published: " + root->fullName());
  }
  enter(adopted_, key, root);
}

Ptr<Entity> Roots::mirror(KivType const* type, Name const& name) const {
  // Keys sort by the root's name first, so the types that share a name lie side by side.
  for (auto at = arrived_.lower_bound({name, {}}); at != arrived_.end() && at->first.first == name; ++at) {
    auto const* const adapter = demuxer_.reactor(at->second);
    Entity* const root = adapter ? adapter->kivNotifierEntity() : nullptr;
    if (root && root->fwkType()->isA(type)) return root;
  }
  return nullptr;
}

void Roots::receive(In& in) {
  EntityId const id = in.nextEntityId();
  bool const writable = in.nextbool();
  Ptr<Entity::KivNboAttrLogSa> adapter = demuxer_.addressee(id);
  // The peer's first entity is 5 to the peer (1 << 2 | 1) and 7 here, with bit 0x2 set; this end's
  // own ids lack that bit.
  if (!id.isThePeers()) In::throwMalformed("root is not the peer's entity");
  if (!adapter) return;

  Key const key = keyOf(*adapter->kivNotifierEntity());
  if (auto const adopted = adopted_.find(key); adopted != adopted_.end()) {
    // The adopted entity takes over the id, and the flag below goes to its adapter instead of the
    // arrived copy's.
    adapter = adopted->second->kivNboAttrLogSaIs(Flag::weak, 1, demuxer_.out(), nullptr);
    demuxer_.bind(*adapter, id);
  }
  adapter->flags().set(Flag::readOnlyProxy, !writable);
  arrived_[key] = id;
}

bool Roots::startResync() {
  // Cleared before the loop, so a resync that falls due during the round stays owed for the next.
  if (!std::exchange(resyncOwed_, false)) return false;
  for (auto const& [key, root] : published_) {
    if (auto const adapter = root->kivNboAttrLogSa(demuxer_.out())) adapter->doThis();
  }
  return true;
}

void Roots::clear() {
  arrived_.clear();
  // Destroying a root runs its reactors, which must find the maps in order.
  auto const published = std::exchange(published_, {});
  auto const adopted = std::exchange(adopted_, {});
}

}  // namespace Kiv::NboAttrLog
