// A member's own adapter, and the record in which its parent announces it: the member's constructor parameters,
// then the id under which its attributes follow.
#pragma once

#include <pattern/adapter/Wire.h>
#include <pattern/entity/Members.h>

#include <optional>

namespace Kiv::Pattern {

/// The entity's adapter on `out`, if it is of the entity's own adapter class.
template <class E>
Ptr<typename E::KivNboAttrLogSa> adapterOf(E const* entity, Ptr<NboAttrLog::Out> const& out) {
  auto const adapter = entity && out ? entity->kivNboAttrLogSa(out) : nullptr;
  bool const matches = adapter && adapter->watchedType() == E::_fwkType();
  return matches ? static_cast<typename E::KivNboAttrLogSa*>(adapter.get()) : nullptr;
}

template <class E>
Ptr<typename E::KivNboAttrLogSa> newAdapter(Flags bits, Ptr<E> const& entity, U32 count,
                                            Ptr<NboAttrLog::Out> const& out, PtrInterface* channel) {
  auto adapter = create<typename E::KivNboAttrLogSa>(bits, entity, count, out, channel);
  adapter->hasNotificationActiveIs(true);
  return adapter;
}

/// Finds or creates the member's adapter on the parent's output, and writes the member record.
template <class A, class Member>
Ptr<typename Member::KivNboAttrLogSa> attachMember(AdapterCore& parent, Flags bits, Ptr<Member> const& member,
                                                   U32 count, PtrInterface* channel) {
  ValidPtr<NboAttrLog::Out> const out = parent.nboAttrLogOut();
  auto adapter = adapterOf(member.get(), out);
  if (adapter) {
    adapter->flags().notificationFlagsIs(bits);
    if (adapter->flags().has(Flag::announceOnce)) return adapter;
  } else {
    adapter = newAdapter(bits, member, count, out, channel);
  }
  adapter->kivOnInit();

  auto const header = MsgHeader::variable(parent.entityId(), A::id, RecordKind::member);
  writeRecordWith(MemberParameters<Member>(), out, header, [&] {
    writeParameters(MemberParameters<Member>(), out, *member);
    out << adapter->entityId();
  });
  adapter->kivOnMemberRecord();
  return adapter;
}

/// The same, for a writer. False when an entity that the record must name has no id.
template <class A, class Member>
bool announceMember(AdapterCore& parent, Ptr<Member> const& member) {
  try {
    auto const adapter =
        retrying([&] { return attachMember<A>(parent, parent.memberBits(), member, 1, parent.msgChannel().get()); });
    parent.doFixChildFlags(adapter);
    if (parent.syncMode() == StreamAdapter::SyncMode::syncing || parent.flags().has(Flag::inFlowOut)) adapter->doThis();
    return true;
  } catch (EntityIdUnavailableException const&) {
    return false;
  }
}

/// Takes the member's adapter off the parent's stream and returns it; null when it has none there.
template <class Member>
Ptr<typename Member::KivNboAttrLogSa> detachMember(AdapterCore& parent, Ptr<Member> const& member) {
  auto adapter = adapterOf(member.get(), parent.nboAttrLogOut());
  if (adapter) adapter->doRemountSelf(nullptr);
  return adapter;
}

/// Marks the member's adapter at the start of a received transfer. Its member record clears the mark.
template <class Member>
void markStale(AdapterCore& parent, Ptr<Member> const& member) {
  if (auto const adapter = adapterOf(member.get(), parent.nboAttrLogOut())) adapter->flags().set(Flag::stale);
}

template <class Member>
MemberArguments<Member> readMemberArguments(AdapterCore const& parent, Incoming const& record) {
  auto arguments = readParameters(MemberParameters<Member>(), record.in, &parent);
  record.skipRestOfElement();
  return arguments;
}

/// Writes a member record's values into a member that already exists, which does not notify its parent.
///
/// The member's adapter on this stream takes each of those writes for an echo, or it would send the values back;
/// what the member's reactors write in answer is sent. The parent's is not applying meanwhile, or it would take
/// what the member's reactors write to the parent for the record's echo.
class InPlaceUpdate {
 public:
  InPlaceUpdate(AdapterCore& parent, Entity const& member)
      : notApplying_(parent.flags(), Flag::applying, false), adapter_(member.kivNboAttrLogSa(parent.nboAttrLogOut())) {}

  template <class Member>
  void update(Member& member, MemberArguments<Member> const& arguments) {
    updateInPlace(member, arguments, [&](auto const& write) {
      std::optional<FlagScope> echo;
      if (adapter_) echo.emplace(adapter_->flags(), Flag::applying);
      write();
    });
  }

 private:
  FlagScope notApplying_;
  Ptr<Entity::KivNboAttrLogSa> adapter_;
};

}  // namespace Kiv::Pattern
