// Texts of any length, which travel in pieces and are applied only when whole.
#pragma once

#include <pattern/adapter/AdapterCore.h>

#include <optional>

namespace Kiv::Pattern {

/// Sends as much of `text` as the output takes, without copying it, and parks the rest. A text that changes in
/// transit is given up for the new one. True when nothing of it is owed any more.
bool writeText(AdapterCore& adapter, Slot const& slot, String8 const& text);

/// Takes one piece, and returns the text when that was the last.
std::optional<String8> receivePiece(AdapterCore& adapter, AttributeId id, Incoming const& record);

template <class E, class A>
class TextReplicator final : public Replicator {
 public:
  constexpr TextReplicator() : Replicator(slotOf<E, A>) {}

  static bool write(AdapterCore& adapter) {
    return !adapter.kivNotifierEntity() || writeText(adapter, slotOf<E, A>, A::read(subjectOf<E>(adapter)));
  }

  void notify(AdapterCore& adapter, void*) const override { callWriter<E, A>(adapter); }

  bool resend(AdapterCore& adapter, PendingState& pending) const override {
    bool const done = (!pending.bit(slot) && pending.interruptedAttribute() != A::id) || write(adapter);
    pending.bitIs(slot, !done);
    return done;
  }

  void receive(AdapterCore& adapter, Incoming const& record) const override {
    adapter.noteUpdate();
    if (record.answering) return callWriter<E, A>(adapter);
    if (auto const text = receivePiece(adapter, A::id, record)) assign<A>(subjectOf<E>(adapter), *text);
  }
};

}  // namespace Kiv::Pattern
