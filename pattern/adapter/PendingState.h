// What an adapter has held back: one bit for each attribute, and the changed keys of each collection.
#pragma once

#include <Kiv/KivNboAttrLogSa.h>
#include <pattern/entity/Writers.h>

#include <array>

namespace Kiv::Pattern {

/// Where the shared code finds one replicated attribute.
struct Slot {
  AttributeId id;
  Kind kind;
  U8 level;  ///< Which dirty word: 0 for a type right below Entity, 1 for one derived from that.
  U8 bit;
  KivAttr const* const* descriptor;
};

template <class E, class A>
inline constexpr Slot slotOf{A::id, A::kind, E::kivDepth - 1, indexOf<A>(MutableAttributes<E>()), &cachedAttr<E, A>};

/// A view of one dirty word. A collection's bit says that it has synced; any other says that it is dirty.
class DirtyBitSet {
 public:
  explicit DirtyBitSet(U64& word) : word_(word) {}

  U64 word() const { return word_; }
  bool bit(U8 bit) const { return (word_ >> bit & 1) != 0; }
  void bitIs(U8 bit, bool on) { word_ = (word_ & ~(U64{1} << bit)) | U64{on} << bit; }

 private:
  U64& word_;
};

/// The dirty words of every level of an entity's type.
class PendingState : public NboAttrLog::FlowOut {
 public:
  static constexpr std::size_t levels = 2;

  bool bit(Slot const& slot) { return DirtyBitSet(words_[slot.level]).bit(slot.bit); }
  void bitIs(Slot const& slot, bool on) { DirtyBitSet(words_[slot.level]).bitIs(slot.bit, on); }

 protected:
  PendingState(Ptr<NboAttrLog::Out> const&, Ptr<Entity::KivNboAttrLogSa> const&, ConnectDesc const&, bool,
               AttributeId) {}

  std::array<U64, levels> words_{};
};

template <class... A>
std::tuple<FlagMap<typename A::Key>...> dirtyKeyMaps(List<A...>);

/// What type E adds to the pending state of its base type.
template <class E, class Base>
class PendingStateOf : public Base {
 public:
  /// Owes every attribute whose id is `start` or more.
  PendingStateOf(Ptr<NboAttrLog::Out> const& out, Ptr<Entity::KivNboAttrLogSa> const& adapter, ConnectDesc const& desc,
                 bool flag, AttributeId start)
      : Base(out, adapter, desc, flag, start) {
    this->words_[level] = synced ^ bitsFrom(Mutable(), static_cast<U32>(start));
  }

  bool hasDirtyAttributes() const override {
    return Base::hasDirtyAttributes() || this->words_[level] != synced ||
           std::apply([](auto const&... keys) { return (!keys.empty() || ...); }, keys_);
  }

  template <class A>
  FlagMap<typename A::Key>& dirtyKeys() {
    return std::get<indexOf<A>(Keyed())>(keys_);
  }

 protected:
  static constexpr std::size_t level = E::kivDepth - 1;

  template <class A>
  bool dirtyKeyDel(typename A::Key const& key) {
    return flagOf(dirtyKeys<A>().erase(key).get());
  }
  template <class A>
  bool dirtyKeyDel(typename FlagMap<typename A::Key>::Iterator const& at) {
    return designates(dirtyKeys<A>(), at) && dirtyKeyDel<A>(at.key());
  }

 private:
  using Mutable = MutableAttributes<E>;
  using Keyed = Filtered<IsKeyed, Mutable>;
  static_assert(level < PendingState::levels, "the type hierarchy is deeper than PendingState::levels");
  static_assert(Mutable::size <= 64, "a type's mutable attributes must fit one dirty word");

  template <class... A>
  static constexpr U64 bitsFrom(List<A...>, [[maybe_unused]] U32 start) {
    return (U64{0} | ... | (U64{start <= U32{A::id}} << indexOf<A>(Mutable())));
  }
  /// The word when nothing is owed.
  static constexpr U64 synced = bitsFrom(Keyed(), 0);

  decltype(dirtyKeyMaps(Keyed())) keys_;
};

}  // namespace Kiv::Pattern
