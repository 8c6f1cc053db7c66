#pragma once

#include <Kiv/NboAttrLog/Demuxer.h>
#include <pattern/adapter/PendingState.h>
#include <pattern/entity/Forwarder.h>

#include <span>
#include <vector>

namespace Kiv::Pattern {

class AdapterCore;

/// The record that an adapter is reading.
struct Incoming {
  /// Skips the constructor parameters that a newer peer has put in an envelope's element.
  void skipRestOfElement() const;

  Ptr<NboAttrLog::In> const& in;
  bool answering;  ///< It is only consumed, and answered with the entity's own state.
  U32 size;
  std::size_t origin;  ///< The bytes that were left before its first.
  bool removal = false;
  U16 elementLength = 0;
};

/// Replicates one attribute for every adapter of its type. There is one subclass for each kind; it has no state.
class Replicator {
 public:
  using Marker = StreamAdapter::AttrTransactionType;

  constexpr explicit Replicator(Slot const& where) : slot(where) {}

  /// Calls the adapter's writer. For a keyed attribute, `key` points to the key.
  virtual void notify(AdapterCore& adapter, void* key) const = 0;
  /// Sends what is owed. False when it has stopped early and must be called again.
  virtual bool resend(AdapterCore& adapter, PendingState& pending) const;
  virtual void receive(AdapterCore& adapter, Incoming const& record) const = 0;
  /// The mark or sweep of a received marker.
  virtual void transaction(AdapterCore&, Marker) const {}
  /// Writes the records of its members.
  virtual void instantiate(AdapterCore&) const {}
  /// Takes its members' adapters off the stream.
  virtual void detachMembers(AdapterCore&) const {}

  Slot const slot;

 protected:
  ~Replicator() = default;
};

/// The replicators of an entity type in id order, those of its base type first.
class ReplicatorTable {
 public:
  using Rows = std::span<Replicator const* const>;

  ReplicatorTable(KivType const* type, ReplicatorTable const* base, std::vector<Replicator const*> const& own);

  KivType const* type() const { return type_; }
  Rows rows() const { return rows_; }
  /// The row of `id` or of its negation; null when there is none.
  Replicator const* find(AttributeId id) const {
    U32 const magnitude = id < 0 ? 0 - static_cast<U32>(id) : static_cast<U32>(id);
    return magnitude < byId_.size() ? byId_[magnitude] : nullptr;
  }
  /// The rows that a pass starting at `id` covers. An id within the range of the runtime or of the base type
  /// starts at the next attribute; any other must name one.
  Rows from(AttributeId id) const;
  /// Whether it takes envelopes, which only carry members.
  bool hasMembers() const { return hasMembers_; }
  /// Whether any attribute arrives in several records.
  bool hasTransfers() const { return hasTransfers_; }

 private:
  KivType const* type_;
  std::vector<Replicator const*> rows_;
  std::vector<Replicator const*> byId_;
  AttributeId firstOwnId_;
  bool hasMembers_ = false;
  bool hasTransfers_ = false;
};

/// Everything that the adapters of all entity types do alike, driven by the type's ReplicatorTable.
class AdapterCore : public ForwarderOwner<Entity::KivNboAttrLogSa> {
 public:
  /// What a writer may do.
  enum class Gate {
    suspended,  ///< Nothing for now: writes are suspended, or the attribute is coming in.
    shut,       ///< Nothing at all: the adapter does not write.
    echo,       ///< The change is that of the record being applied.
    open,
  };

  /// Throws ReadOnlyException where the gate would be open on a read-only mirror.
  Gate gate(Slot const& slot) {
    if (flags().has(Flag::suspended)) return Gate::suspended;
    if (flags().has(Flag::applying)) return Gate::echo;
    if (handlingFlowInFor(slot.id)) return Gate::suspended;
    if (flags().has(Flag::silenced | Flag::stale) || !flags().has(Flag::mayWrite)) return Gate::shut;
    // A record without an id would close the peer's link. Nothing is lost: the whole state follows the id.
    if (!nboAttrLogOut() || !kivNotifierEntity() || !entityId().isAssigned()) return Gate::shut;
    if (flags().has(Flag::readOnlyProxy) && !convertedToWritable(false)) doThrowReadOnly(*slot.descriptor);
    return Gate::open;
  }
  /// The gate of a single change. An echo uses `Flag::applying` up, so that what reactors write next is sent.
  Gate pass(Slot const& slot) {
    Gate const verdict = gate(slot);
    if (verdict == Gate::echo) flags().clear(Flag::applying);
    return verdict;
  }
  /// The hold-back decision, behind an open gate.
  bool mayWriteNow(Slot const& slot);
  /// The same for a single value, with its dirty bit: false when it has been held back.
  bool writeOrMark(Slot const& slot);
  /// Marks a single value that cannot name its entity yet.
  void markBlocked(Slot const& slot);

  PendingState* pending() const { return static_cast<PendingState*>(flowOut().get()); }

  /// The flags that a member's adapter inherits.
  Flags memberBits() const { return flags().notificationFlags().without(Flags::notInherited()); }
  /// Gives `member` an adapter with the id that ends the member record being applied.
  void bindMember(Entity& member);
  /// Tells the message channel, if there is one, that a reference, member or text has come.
  void noteUpdate() const;

  KivType const* watchedType() const final { return table_->type(); }
  AttributeId handleAttrFlowOut(AttributeId from) override;
  AttributeId attributeAfter(AttributeId id) const final;
  void holdBackAttribute(AttributeId id) final;
  void kivInstantiateSerialize() override;
  void doNotification(AttributeId id, void* key) override;
  void handleAttrDeserialization(AttributeId id, DeserializationOptions options, U32 size,
                                 Ptr<NboAttrLog::In> const& in) override;
  void handleAttrTransaction(AttributeId id, AttrTransactionType type, U32 count) override;
  void syncModeIs(SyncMode mode) override;

 protected:
  AdapterCore(ReplicatorTable const& table, Flags bits, U32 count, Ptr<NboAttrLog::Out> const& out,
              PtrInterface* channel)
      : ForwarderOwner(bits, count, out, channel), table_(&table) {}

  /// The last step of construction, once there is a forwarder.
  void attach(Entity* entity);
  void remountMembers() final;

 private:
  AttributeId openEnvelope(AttributeId id, Incoming& record) const;
  void followSyncMode();

  ReplicatorTable const* table_;
};

template <class E>
E& subjectOf(AdapterCore const& adapter) {
  return static_cast<E&>(*adapter.kivNotifierEntity());
}

/// Calls the writer of attribute A, which type E declares, through the adapter's virtual table.
template <class E, class A, class... Key>
void callWriter(AdapterCore& adapter, Key const&... key) {
  A::tell(static_cast<typename E::KivNboAttrLogSa&>(adapter), key...);
}

}  // namespace Kiv::Pattern
