// Creating, finding and removing the entities that another entity owns.
#pragma once

#include <pattern/entity/Writers.h>

namespace Kiv::Pattern {

using Kiv::valueToStrep;

[[noreturn]] void throwReinstantiation(Name const& member, char const* parameter, String8 const& given,
                                       String8 const& current);

/// Calls `differs(parameterName, given, current)` for each fixed parameter that the member has another value of.
template <class Member, class Differs>
void compareParameters(Member const& member, MemberArguments<Member> const& arguments, Differs const& differs) {
  forEachArgument(MemberParameters<Member>(), arguments, [&]<class P>(std::type_identity<P>, auto const& given) {
    if constexpr (P::kind == Kind::parameter) {
      if (given != P::read(member)) differs(P::name, given, P::read(member));
    }
  });
}

/// Writes, in order, the constructor parameters that are ordinary writable attributes of the member. Each write
/// is a callable that `each` is given to run.
template <class Member, class Each>
void updateInPlace(Member& member, MemberArguments<Member> const& arguments, Each const& each) {
  forEachArgument(MemberParameters<Member>(), arguments, [&]<class P>(std::type_identity<P>, auto const& given) {
    if constexpr (isMutable(P::kind)) each([&] { assign<P>(member, given); });
  });
}
template <class Member>
void updateInPlace(Member& member, MemberArguments<Member> const& arguments) {
  updateInPlace(member, arguments, [](auto const& write) { write(); });
}

/// Constructs a member and notifies nobody. That of a collection is inserted, under a key that must be absent.
template <class A>
Ptr<typename A::Member> newMember(typename A::Owner& owner, MemberArguments<typename A::Member> const& arguments) {
  auto member = createFrom<typename A::Member>(arguments);
  if constexpr (hasChildren(A::kind)) {
    member->parentAttrIdIs(A::id);
    if constexpr (A::kind == Kind::collection) (owner.*A::field).insert(member);
    member->parentIs(&owner);
  }
  return member;
}

/// Returns the member under the first argument, which is created and notified if there is none. An existing one
/// takes the writable parameters; if a fixed one differs, throws NameInUseException and changes nothing.
template <class A>
Ptr<typename A::Member> findOrCreate(typename A::Owner& owner, MemberArguments<typename A::Member> const& arguments) {
  typename A::Key const& key = std::get<0>(arguments);
  Ptr<typename A::Member> member = A::read(owner).find(key);
  if (member) {
    compareParameters(*member, arguments, [&](char const* parameter, auto const& given, auto const& current) {
      throwReinstantiation(member->name(), parameter, valueToStrep(given), valueToStrep(current));
    });
    updateInPlace(*member, arguments);
  } else {
    member = newMember<A>(owner, arguments);
    notify<A>(owner, key);
  }
  return member;
}

/// Whether `findOrReplace` would keep this member.
template <class Member>
bool isKept(Member const* member, MemberArguments<Member> const& arguments) {
  bool kept = member != nullptr;
  if (kept) compareParameters(*member, arguments, [&](auto const&...) { kept = false; });
  return kept;
}

/// Puts `member`, or null, in place of the single member, and returns the former one.
template <class A>
Ptr<typename A::Member> replaceSingle(typename A::Owner& owner, Ptr<typename A::Member> member) {
  if (member == A::read(owner)) return nullptr;
  Ptr<typename A::Member> former = std::exchange(owner.*A::field, std::move(member));
  if (hasChildren(A::kind) && former) former->parentIs(nullptr);
  notify<A>(owner);
  return former;
}

/// Returns the single member. One with the same fixed parameters is kept, takes the writable ones and is not
/// notified; any other is replaced, with one notification.
template <class A>
Ptr<typename A::Member> findOrReplace(typename A::Owner& owner, MemberArguments<typename A::Member> const& arguments) {
  Ptr<typename A::Member> member = A::read(owner);
  if (isKept(member.get(), arguments)) {
    updateInPlace(*member, arguments);
  } else {
    member = newMember<A>(owner, arguments);
    replaceSingle<A>(owner, member);
  }
  return member;
}

/// `findOrReplace` for the owner's own operation: the single member that the owner holds once its reactors have
/// heard of the change. One of them may have deleted it; then throws the RangeException "null ValidPtr".
template <class A>
Ptr<typename A::Member> singleMemberIs(typename A::Owner& owner, MemberArguments<typename A::Member> const& arguments) {
  findOrReplace<A>(owner, arguments);
  return ValidPtr<typename A::Member>(A::read(owner));
}

/// The destructor's work: removes every member that E itself declares, with notifications.
template <class E>
void removeMembers(E& owner) {
  forEach(typename E::Attributes(), [&]<class A>(std::type_identity<A>) {
    if constexpr (A::kind == Kind::collection) {
      removeAll<A>(owner);
    } else if constexpr (isInstantiating(A::kind)) {
      replaceSingle<A>(owner, nullptr);
    }
  });
  // A reactor may have answered with new members. They must not outlive their parent's address.
  forEach(typename E::Attributes(), [&]<class A>(std::type_identity<A>) {
    if constexpr (A::kind == Kind::collection) {
      for (auto const& member : A::read(owner)) member->parentIs(nullptr);
    } else if constexpr (A::kind == Kind::single) {
      if (A::read(owner)) A::read(owner)->parentIs(nullptr);
    }
  });
}

}  // namespace Kiv::Pattern
