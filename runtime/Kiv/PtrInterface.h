#pragma once

#include <Kiv/Integers.h>
#include <Kiv/Ptr.h>

#include <atomic>

namespace Kiv {

class KivType;

/// The root of the runtime's polymorphic objects.
class VFPtrInterface {
 public:
  /// While set, reference counts change atomically. Set it before a second thread touches any counted object.
  static bool enableThreadSafePointers;

  VFPtrInterface(VFPtrInterface const&) = delete;
  VFPtrInterface& operator=(VFPtrInterface const&) = delete;

 protected:
  VFPtrInterface() = default;
  virtual ~VFPtrInterface();
};

/// An object that is shared through Ptr. When its last count goes, `zeroReferencesIs` is called and the object
/// is destroyed. Both may take and drop pointers to it; one that `zeroReferencesIs` keeps saves its life.
class PtrInterface : public VFPtrInterface {
 public:
  class NotifieeConst;
  using Notifiee = NotifieeConst;

  static KivType* _fwkType();
  virtual KivType* fwkType() const;

  U32 references() const { return word() & (isNondestructing() ? ~nondestructing & countMask : countMask); }
  /// True when exactly one count keeps the object alive.
  bool hasSoleOwner() const { return (word() & countMask) == 1; }
  [[gnu::always_inline]] void referenceInc() const { add(1); }
  [[gnu::always_inline]] void referenceDec() const {
    if ((add(-1U) & countMask) == 0) destroy();
  }

  bool hasNotificationActive() const { return (word() & notificationActive) != 0; }
  virtual void hasNotificationActiveIs(bool active);

  bool kivMarkedForDeletion() const { return (word() & markedForDeletion) != 0; }
  void kivMarkedForDeletionIs(bool marked) const { bitIs(markedForDeletion, marked); }

  /// A non-destructing object outlives its last Ptr. Clearing the state destroys an object that nobody holds.
  bool isNondestructing() const { return (word() & nondestructing) == nondestructing; }
  virtual void isNondestructingIs(bool value);

  virtual void zeroReferencesIs(bool);

 protected:
  PtrInterface() = default;

 private:
  // The reference word. Being non-destructing is a bias on the count, so releasing needs no second test.
  static constexpr U32 countMask = 0x1fffffff;
  static constexpr U32 nondestructing = 0x1f000000;
  static constexpr U32 notificationActive = 0x20000000;
  static constexpr U32 markedForDeletion = 0x80000000;

  U32 word() const { return std::atomic_ref(word_).load(std::memory_order_relaxed); }
  [[gnu::always_inline]] U32 add(U32 delta) const {
    if (enableThreadSafePointers) [[unlikely]] {
      return std::atomic_ref(word_).fetch_add(delta, std::memory_order_acq_rel) + delta;
    }
    // Plain, not relaxed: ThreadSanitizer then reports two threads that share a count without the switch.
    return word_ += delta;
  }
  void bitIs(U32 bit, bool on) const {
    if (((word() & bit) != 0) != on) add(on ? bit : -bit);
  }
  void destroy() const noexcept;

  mutable U32 word_ = 1 | notificationActive;
};

}  // namespace Kiv
