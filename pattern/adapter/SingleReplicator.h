#pragma once

#include <pattern/adapter/MemberRecord.h>

namespace Kiv::Pattern {

/// Makes the entity's adapters on other streams send attribute `id`, which has changed without a notification.
void passOn(AdapterCore const& source, Entity const& entity, AttributeId id);

/// A single member. A buffer's record is only its constructor parameters, as it has no adapter.
template <class E, class A>
class SingleReplicator final : public Replicator {
  using Member = typename A::Member;
  static constexpr bool isChild = hasChildren(A::kind);

 public:
  constexpr SingleReplicator() : Replicator(slotOf<E, A>) {}

  /// Writes the member record or the removal. As the echo of a member record, binds the member's adapter instead.
  static void write(AdapterCore& adapter) {
    if (!adapter.kivNotifierEntity()) return;
    Ptr<Member> const& member = A::read(subjectOf<E>(adapter));
    AdapterCore::Gate const gate = adapter.pass(slotOf<E, A>);
    if (isChild && gate == AdapterCore::Gate::echo && member) adapter.bindMember(*member);
    if (gate != AdapterCore::Gate::open || !adapter.writeOrMark(slotOf<E, A>)) return;

    auto const& out = adapter.nboAttrLogOut();
    if (!member) {
      writeRecord(out, MsgHeader::fixed(adapter.entityId(), -A::id, 0), [] {});
    } else if constexpr (isChild) {
      if (!announceMember<A>(adapter, member)) adapter.markBlocked(slotOf<E, A>);
    } else {
      writeRecord(out, MsgHeader::variable(adapter.entityId(), A::id, RecordKind::member),
                  [&] { writeParameters(MemberParameters<Member>(), out, *member); });
    }
  }

  void notify(AdapterCore& adapter, void*) const override { callWriter<E, A>(adapter); }
  void instantiate(AdapterCore& adapter) const override { callWriter<E, A>(adapter); }

  void receive(AdapterCore& adapter, Incoming const& record) const override {
    Ptr<E> const entity = &subjectOf<E>(adapter);
    std::optional<MemberArguments<Member>> arguments;
    if (!record.removal) arguments = readMemberArguments<Member>(adapter, record);
    if (record.answering) return callWriter<E, A>(adapter);
    if (!arguments) {
      replaceSingle<A>(*entity, nullptr);
      return;
    }

    if constexpr (isChild) {
      receiveChild(adapter, *entity, *arguments, record.in->peekEntityId());
    } else {
      receiveBuffer(adapter, *entity, *arguments);
    }
    adapter.noteUpdate();
  }

  /// A stale member is not swept: its absence has a record of its own.
  void transaction(AdapterCore& adapter, Marker marker) const override {
    if constexpr (isChild) {
      if (marker == Marker::begin) markStale(adapter, A::read(subjectOf<E>(adapter)));
    }
  }

  void detachMembers(AdapterCore& adapter) const override {
    if constexpr (isChild) detachMember(adapter, A::read(subjectOf<E>(adapter)));
  }

 private:
  static void receiveChild(AdapterCore& adapter, E& entity, MemberArguments<Member> const& arguments, EntityId id) {
    MsgChannel::DeserializingEidAnchor const anchor(id, adapter);
    Ptr<Member> const member = findOrReplace<A>(entity, arguments);
    if (!adapter.flags().has(Flag::applying) || !adapter.streamDemuxer()) return;

    // The member was kept, so there has been no echo.
    if (adapter.streamDemuxer()->checkEphemeralEntityDeletion(member, id, false)) {
      replaceSingle<A>(entity, nullptr);
      adapter.flags().set(Flag::applying);
      findOrReplace<A>(entity, arguments);
    }
    if (adapter.flags().has(Flag::applying)) callWriter<E, A>(adapter);
  }

  static void receiveBuffer(AdapterCore& adapter, E& entity, MemberArguments<Member> const& arguments) {
    Ptr<Member> const existing = A::read(entity);
    if (!isKept(existing.get(), arguments)) {
      findOrReplace<A>(entity, arguments);
      return;
    }

    // The peer may have deleted and re-created its buffer behind a full output. Here that is a silent resize,
    // which the mirrors of this mirror would otherwise never learn of.
    bool changed = false;
    forEachArgument(MemberParameters<Member>(), arguments,
                    [&]<class P>(std::type_identity<P>, auto const& given) { changed |= given != P::read(*existing); });
    InPlaceUpdate(adapter, *existing).update(*existing, arguments);
    if (changed) passOn(adapter, entity, A::id);
  }
};

}  // namespace Kiv::Pattern
