#pragma once

#include <pattern/adapter/Wire.h>

namespace Kiv::Pattern {

/// What value sets and entity collections share: holding keys back, the full transfer, and the sweep.
/// Element supplies `writeElement(adapter, key, node)`, which returns false when the key has been held back.
template <class E, class A, class Element>
class KeyedReplicator : public Replicator {
 public:
  using Key = typename A::Key;
  using Node = typename A::Node;

  constexpr KeyedReplicator() : Replicator(slotOf<E, A>) {}

  /// Writes the key's present state: its entry or member, or else its removal.
  static bool write(AdapterCore& adapter, Key const& key) {
    return !adapter.kivNotifierEntity() || Element::writeElement(adapter, key, map(adapter).find(key));
  }

  /// Goes on with the full transfer if one is owed, and then sends the keys that were held back.
  /// False when it has stopped early and must be called again.
  static bool writeAll(AdapterCore& adapter) {
    AdapterCore::Gate const gate = adapter.gate(where);
    if (gate != AdapterCore::Gate::open) return gate != AdapterCore::Gate::suspended;
    if (!adapter.pending()) {
      for (auto at = map(adapter).begin(); at; ++at) Element::writeElement(adapter, at.key(), (*at).get());
      return true;
    }

    Ptr<PendingState> const pending = adapter.pending();
    auto& keys = dirtyKeys(*pending);
    if (!pending->has(NboAttrLog::FlowOut::waived) && !pending->bit(where)) {
      for (auto at = beginOrResume(adapter, *pending); at;) {
        bool const sent = send(adapter, *pending, at.key(), (*at).get());
        if (sent) ++at;
        if (sent && adapter.continueFlowOut()) continue;
        if (at) {
          pending->bookmarkIs(A::id, at.key());
          return false;
        }
        endTransfer(adapter, *pending);
        return keys.empty();
      }
    }

    if (pending->attrId() != A::id) return true;
    if (!pending->bit(where)) endTransfer(adapter, *pending);
    for (auto at = keys.begin(); at; ++at) {
      if (!adapter.continueFlowOut() || !send(adapter, *pending, at.key(), map(adapter).find(at.key()))) return false;
    }
    return true;
  }

  void notify(AdapterCore& adapter, void* key) const final { callWriter<E, A>(adapter, *static_cast<Key const*>(key)); }
  bool resend(AdapterCore& adapter, PendingState&) const final { return writeAll(adapter); }

 protected:
  static constexpr Slot const& where = slotOf<E, A>;

  ~KeyedReplicator() = default;

  static typename A::Value const& map(AdapterCore const& adapter) { return A::read(subjectOf<E>(adapter)); }

  static FlagMap<Key>& dirtyKeys(NboAttrLog::FlowOut& pending) {
    return static_cast<typename E::KivNboAttrLogSa::FlowOut&>(pending).template dirtyKeys<A>();
  }

  /// The hold-back decision for one key: false when it has been held back.
  static bool writeOrMark(AdapterCore& adapter, Key const& key) {
    if (!adapter.mayWriteNow(where)) {
      mark(adapter.holdBack(A::id), key);
      return false;
    }
    if (adapter.pending() && !adapter.flags().has(Flag::flowControlled)) dirtyKeys(*adapter.pending()).erase(key);
    return true;
  }

  static void mark(NboAttrLog::FlowOut* pending, Key const& key) {
    if (pending) storeFlag(dirtyKeys(*pending), key, true);
  }

  static void receiveRemoval(AdapterCore& adapter, Incoming const& record) {
    Key const key = readValue<Key>(record.in, &adapter);
    if (record.answering) return callWriter<E, A>(adapter, key);
    removeAt<A>(subjectOf<E>(adapter), key);
  }

  /// Ends a received transfer: removes each node for which `isLeftOver`, without telling the peer.
  template <class IsLeftOver>
  static void sweep(AdapterCore& adapter, IsLeftOver const& isLeftOver) {
    Ptr<E> const entity = &subjectOf<E>(adapter);
    auto const& nodes = A::read(*entity);
    FlagMap<Key> removed;  // a reactor that puts a key back must not keep the sweep going for ever
    U32 version = 0;
    do {
      version = nodes.version();
      for (auto at = nodes.begin(); at; ++at) {
        if (!isLeftOver(**at) || !storeFlag(removed, at.key(), true)) continue;
        FlagScope const applying(adapter.flags(), Flag::applying);
        removeAt<A>(*entity, at);
      }
    } while (version != nodes.version());
  }

 private:
  static typename A::Value::Iterator beginOrResume(AdapterCore& adapter, PendingState& pending) {
    if (auto const key = pending.bookmarkDeq<Key>(A::id)) return map(adapter).from(*key);
    adapter.abortTransfer();  // another attribute's: the peer follows one transfer at a time
    adapter.sendTransactionMarker(A::id, Marker::begin, 0);
    return map(adapter).begin();
  }

  static void endTransfer(AdapterCore& adapter, PendingState& pending) {
    adapter.sendTransactionMarker(A::id, Marker::end, 0);
    pending.bitIs(where, true);
  }

  /// A key leaves the dirty keys only once its record is written.
  static bool send(AdapterCore& adapter, PendingState& pending, Key const& key, Node* node) {
    if (!Element::writeElement(adapter, key, node) || pending.has(NboAttrLog::FlowOut::blocked)) return false;
    dirtyKeys(pending).erase(key);
    return true;
  }
};

/// A value set: one record for each key, and a sweep by the marks on its nodes.
template <class E, class A>
class ValueSetReplicator final : public KeyedReplicator<E, A, ValueSetReplicator<E, A>> {
  using Base = KeyedReplicator<E, A, ValueSetReplicator>;
  using Key = typename A::Key;
  using Node = typename A::Node;

 public:
  static bool writeElement(AdapterCore& adapter, Key const& key, Node const* node) {
    return writeEntry(adapter, key, flagOf(node), node == nullptr);
  }

  static bool writeEntry(AdapterCore& adapter, Key const& key, bool value, bool removal) {
    if (adapter.pass(Base::where) != AdapterCore::Gate::open) return true;
    if (!Base::writeOrMark(adapter, key)) return false;
    auto const& out = adapter.nboAttrLogOut();
    if (removal) {
      writeRecord(out, headerFor<Key>(adapter.entityId(), -A::id), [&] { writeValue(out, key); });
    } else {
      writeRecord(out, headerFor<Key, bool>(adapter.entityId(), A::id), [&] {
        writeValue(out, key);
        out << value;
      });
    }
    return true;
  }

  void receive(AdapterCore& adapter, Incoming const& record) const override {
    if (record.removal) return Base::receiveRemoval(adapter, record);
    Key const key = readValue<Key>(record.in, &adapter);
    bool const value = record.in->nextbool();
    if (record.answering) return callWriter<E, A>(adapter, key);

    Ptr<E> const entity = &subjectOf<E>(adapter);
    assignAt<A>(*entity, key, value);
    // Looked up only now, because a reactor may have removed it.
    if (Node const* const node = A::read(*entity).find(key)) node->kivMarkedForDeletionIs(false);
  }

  void transaction(AdapterCore& adapter, Replicator::Marker marker) const override {
    if (marker == Replicator::Marker::begin) {
      for (auto const& node : Base::map(adapter)) node->kivMarkedForDeletionIs(true);
    } else if (marker == Replicator::Marker::end) {
      Base::sweep(adapter, [](Node const& node) { return node.kivMarkedForDeletion(); });
    }
  }
};

}  // namespace Kiv::Pattern
