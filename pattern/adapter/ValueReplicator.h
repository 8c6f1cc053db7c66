// Attributes that travel as one record: scalars, and plain references.
#pragma once

#include <pattern/adapter/Wire.h>

namespace Kiv::Pattern {

/// Writes the record of a plain reference, or leaves it waiting until its target is on the stream.
void writeReference(AdapterCore& adapter, Slot const& slot, Entity* target);

template <class E, class A>
class ValueReplicator final : public Replicator {
 public:
  constexpr ValueReplicator() : Replicator(slotOf<E, A>) {}

  /// Writes the value that the entity holds now, or marks it dirty.
  static void write(AdapterCore& adapter) {
    if (!adapter.kivNotifierEntity()) return;
    auto const& value = A::read(subjectOf<E>(adapter));
    if constexpr (A::kind == Kind::reference) {
      writeReference(adapter, slotOf<E, A>, value.get());
    } else {
      if constexpr (isPin) adapter.noteIsNondestructing();
      if (adapter.pass(slotOf<E, A>) != AdapterCore::Gate::open || !adapter.writeOrMark(slotOf<E, A>)) return;
      auto const& out = adapter.nboAttrLogOut();
      writeRecord(out, headerFor<Value>(adapter.entityId(), A::id), [&] { writeValue(out, value); });
    }
  }

  void notify(AdapterCore& adapter, void*) const override { callWriter<E, A>(adapter); }

  void receive(AdapterCore& adapter, Incoming const& record) const override {
    Value const value = readValue<Value>(record.in, &adapter);
    if (record.answering) return callWriter<E, A>(adapter);
    if constexpr (isPin) {
      adapter.applyIsNondestructing(value);
    } else {
      // A former target dies only after the echo: the writes of its reactors would be taken for it.
      [[maybe_unused]] Value const former = A::read(subjectOf<E>(adapter));
      assign<A>(subjectOf<E>(adapter), value);
    }
  }

 private:
  using Value = typename A::Value;
  static constexpr bool isPin = std::is_same_v<A, IsNondestructingAttr>;
};

}  // namespace Kiv::Pattern
