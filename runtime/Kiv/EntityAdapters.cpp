// How an entity finds its attribute-log adapters: it stores none, they stand behind its reactors.

#include <Kiv/KivNboAttrLogSa.h>
#include <Kiv/NboAttrLog/Demuxer.h>

namespace Kiv {
namespace {

using Adapter = Entity::KivNboAttrLogSa;

// The downcast relies on isStreamAdapter being true for adapters alone.
Adapter* adapterBehind(Entity::NotifieeConst const& reactor) {
  auto* const actsFor = reactor.kivRawReactor();
  return actsFor && actsFor->isStreamAdapter() ? static_cast<Adapter*>(actsFor) : nullptr;
}

bool hearsItsPeer(Adapter const& adapter) {
  auto const& out = adapter.nboAttrLogOut();
  return out && out->reverseLog() && out->reverseLog()->isLive();
}

}  // namespace

// While this is false, entityId refuses to introduce the entity to a stream.
bool Entity::kivHasAttrLogInterface() const { return false; }

Ptr<Adapter> Entity::kivNboAttrLogSa(Ptr<NboAttrLog::Out const> const& out) const {
  for (auto* reactor = reactors_.head(); reactor; reactor = reactors_.next(*reactor)) {
    Adapter* const adapter = adapterBehind(*reactor);
    if (!adapter) continue;
    // For a null `out` this matches an adapter that has no output.
    if (adapter->nboAttrLogOut() == out) return adapter;
    if (!out) {
      if (adapter->hasUnifiedEntityId() && hearsItsPeer(*adapter)) return adapter;
      continue;
    }

    auto const* const demuxer = demuxFor(out->reverseLog());
    if (!demuxer) return nullptr;
    // An adapter on another output may share its id with one on `out`, so the id is looked up in
    // the demuxer of `out`.
    Adapter* const twin = adapter->entityId().isAssigned() ? demuxer->reactor(adapter->entityId()) : nullptr;
    // The same id may stand for a different entity there, so the notifier must be this one.
    if (twin && twin->kivNotifierEntity() == this) return twin;
  }
  return nullptr;
}

Ptr<Adapter> Entity::kivNboAttrLogSaForMsgChannel(Ptr<Adapter> const& other) const {
  auto const& channel = other->msgChannel();
  for (auto const& adapter : kivAdapters()) {
    if (!adapter->entityId().isAssigned() || !hearsItsPeer(*adapter) || adapter == other) continue;
    // A null channel matches an adapter that also has none, or one with a unified id on any
    // channel.
    if (adapter->msgChannel() == channel || (!channel && adapter->hasUnifiedEntityId())) return adapter;
  }
  return nullptr;
}

// The default refuses; a type that can be replicated has to override it.
ValidPtr<Adapter> Entity::kivNboAttrLogSaIs(Flags, U32, Ptr<NboAttrLog::Out> const&, PtrInterface*) {
  throwInternalException("entity cannot be replicated: " + fullName());
}

Ptr<Adapter> Entity::kivNboAttrLogSaDel(Ptr<NboAttrLog::Out const> const& out) {
  auto* const demuxer = out ? demuxFor(out->reverseLog()) : nullptr;
  if (!demuxer) return nullptr;
  // The lookup comes before the removal because it may itself go through the demuxer's ids, and
  // the reference keeps the adapter alive afterwards.
  Ptr<Adapter> adapter = kivNboAttrLogSa(out);
  if (adapter) demuxer->reactorDel(adapter->entityId());
  return adapter;
}

// The result holds references, so a caller can walk it while the reactor list changes.
std::vector<Ptr<Adapter>> Entity::kivAdapters() const {
  std::vector<Ptr<Adapter>> adapters;
  for (auto* reactor = reactors_.head(); reactor; reactor = reactors_.next(*reactor)) {
    if (Adapter* const adapter = adapterBehind(*reactor)) adapters.emplace_back(adapter);
  }
  return adapters;
}

EntityId Entity::entityId(Ptr<NboAttrLog::Out const> const& out, bool introduce, bool, bool) {
  Ptr<Adapter> const adapter = kivNboAttrLogSa(out);
  // An adapter that exists but is not announced does not count, and falls through to the
  // introduction.
  if (adapter && adapter->isAnnounced()) return adapter->entityId();

  auto* const demuxer = out ? demuxFor(out->reverseLog()) : nullptr;
  // A null `out` has no demuxer, so it ends here unless an announced adapter was found above.
  if (!introduce || !demuxer || !kivHasAttrLogInterface()) {
    throw EntityIdUnavailableException("entity is not on the stream: " + fullName());
  }
  return demuxer->introduce(*this);
}

}  // namespace Kiv
