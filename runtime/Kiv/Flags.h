#pragma once

#include <Kiv/Integers.h>

namespace Kiv {

/// The bits of a reactor's flag word. All but `wasRegistered` steer attribute-log adapters.
enum class Flag : U32 {
  readOnlyProxy = 0x4,        ///< This end may not write the entity: a local change is an error.
  readOnlyPeer = 0x8,         ///< The peer may not write the entity: a received change is an error.
  applying = 0x10,            ///< A record is being applied. The first writer to run takes it as its echo.
  stale = 0x20,               ///< The member has not been named yet in the transfer that is coming in.
  weak = 0x40,                ///< The adapter holds no count on its entity.
  silenced = 0x100,           ///< Writers send nothing.
  rootOnly = 0x400,           ///< Never handed on to the adapter of a member.
  suspended = 0x2000,         ///< Writers return at once and leave `applying` as it is.
  wasRegistered = 0x80000,    ///< The reactor was registered when its notification was switched off.
  flowControlled = 0x100000,  ///< Writers decide by the room in the buffer, not by asking the runtime.
  inFlowOut = 0x400000,       ///< `handleAttrFlowOut` is running: writers send even without room.
  announceOnce = 0x2000000,   ///< A member that has an adapter gets no further member record.
  mayWrite = 0x4000000,       ///< Writers send only while it is set.
  deferred = 0x8000000,       ///< On a flow-controlled stream, hold changes back even when there is room.
};

/// A set of Flag bits.
class Flags {
 public:
  constexpr Flags() = default;
  constexpr Flags(Flag flag) : word_(static_cast<U32>(flag)) {}
  constexpr explicit Flags(U32 word) : word_(word) {}

  /// The bits that whoever attaches an adapter decides. The others belong to the adapter's stream.
  static constexpr Flags notificationBitMask() { return Flags(0xfa8fffff); }
  /// The bits that describe one adapter's passing state: `applying`, `stale`, and `rootOnly` to `suspended`.
  static constexpr Flags notInherited() { return Flags(0x3c30); }

  constexpr U32 word() const { return word_; }
  /// True when any of `flags` is set.
  constexpr bool has(Flags flags) const { return (word_ & flags.word_) != 0; }
  constexpr Flags without(Flags flags) const { return Flags(word_ & ~flags.word_); }
  constexpr Flags notificationFlags() const { return Flags(word_ & notificationBitMask().word_); }

  constexpr void set(Flags flags, bool on = true) { word_ = on ? word_ | flags.word_ : word_ & ~flags.word_; }
  constexpr void clear(Flags flags) { set(flags, false); }
  /// Takes the bits within `notificationBitMask()` from `flags` and keeps the others.
  constexpr void notificationFlagsIs(Flags flags) {
    clear(notificationBitMask());
    set(flags.notificationFlags());
  }

  constexpr bool operator==(Flags const&) const = default;

 private:
  U32 word_ = 0;
};

constexpr Flags operator|(Flags a, Flags b) { return Flags(a.word() | b.word()); }
constexpr Flags operator|(Flag a, Flag b) { return Flags(a) | Flags(b); }

/// Sets or clears one flag for a scope, and then gives it back its former state.
class FlagScope {
 public:
  FlagScope(Flags& flags, Flag flag, bool on = true) : flags_(flags), flag_(flag), former_(flags.has(flag)) {
    flags.set(flag, on);
  }
  FlagScope(FlagScope const&) = delete;
  FlagScope& operator=(FlagScope const&) = delete;
  ~FlagScope() { flags_.set(flag_, former_); }

 private:
  Flags& flags_;
  Flag flag_;
  bool former_;
};

}  // namespace Kiv
