#pragma once

#include <pattern/adapter/KeyedReplicator.h>
#include <pattern/adapter/MemberRecord.h>

namespace Kiv::Pattern {

/// An entity collection: a member record or a removal for each key, and a sweep by the marks on the members'
/// adapters.
template <class E, class A>
class CollectionReplicator final : public KeyedReplicator<E, A, CollectionReplicator<E, A>> {
  using Base = KeyedReplicator<E, A, CollectionReplicator>;
  using Key = typename A::Key;
  using Member = typename A::Member;

 public:
  /// As the echo of a member record, binds the member's adapter instead. A null member is a removal.
  static bool writeElement(AdapterCore& adapter, Key const& key, Member* member) {
    AdapterCore::Gate const gate = adapter.pass(Base::where);
    if (gate == AdapterCore::Gate::echo && member) adapter.bindMember(*member);
    if (gate != AdapterCore::Gate::open) return true;
    if (!Base::writeOrMark(adapter, key)) return false;

    auto const& out = adapter.nboAttrLogOut();
    if (!member) {
      writeRecord(out, MsgHeader::variable(adapter.entityId(), -A::id), [&] { writeValue(out, key); });
    } else if (!announceMember<A>(adapter, Ptr<Member>(member))) {
      Base::mark(adapter.holdBackBlocked(A::id), key);
      return false;
    }
    return true;
  }

  void receive(AdapterCore& adapter, Incoming const& record) const override {
    if (record.removal) return Base::receiveRemoval(adapter, record);
    auto const arguments = readMemberArguments<Member>(adapter, record);
    Key const& key = std::get<0>(arguments);
    if (record.answering) return callWriter<E, A>(adapter, key);

    Ptr<E> const entity = &subjectOf<E>(adapter);
    EntityId const id = record.in->peekEntityId();
    // Held to the end, so that it cannot die, and run its reactors, while an echo is awaited.
    Ptr<Member> const existing = A::read(*entity).find(key);
    Ptr<Member> member;
    try {
      Expect const expect(Exception::Id::nameInUse);
      MsgChannel::DeserializingEidAnchor const anchor(id, adapter);
      if (existing && isKept(existing.get(), arguments)) {
        InPlaceUpdate(adapter, *existing).update(*existing, arguments);
        member = existing;
      } else {
        member = findOrCreate<A>(*entity, arguments);
      }
    } catch (NameInUseException const&) {
      removeAt<A>(*entity, key);
      adapter.flags().set(Flag::applying);
      member = findOrCreate<A>(*entity, arguments);
    }

    // A member that was already there has caused no echo, so nothing has bound its adapter.
    if (adapter.flags().has(Flag::applying) && adapter.streamDemuxer()) {
      adapter.streamDemuxer()->checkEphemeralEntityDeletion(A::read(*entity).find(key), id, true);
      callWriter<E, A>(adapter, key);
    }
    member->kivMarkedForDeletionIs(false);
    adapter.noteUpdate();
  }

  void transaction(AdapterCore& adapter, Replicator::Marker marker) const override {
    if (marker == Replicator::Marker::begin) {
      for (auto const& member : Base::map(adapter)) markStale(adapter, member);
    } else if (marker == Replicator::Marker::end) {
      Base::sweep(adapter, [&](Member const& member) {
        auto const own = adapterOf(&member, adapter.nboAttrLogOut());
        return adapter.nboAttrLogOut() && (!own || own->flags().has(Flag::stale));
      });
    }
  }

  void instantiate(AdapterCore& adapter) const override { Base::writeAll(adapter); }

  void detachMembers(AdapterCore& adapter) const override {
    for (auto const& member : Base::map(adapter)) detachMember(adapter, member);
  }
};

}  // namespace Kiv::Pattern
