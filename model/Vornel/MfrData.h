#pragma once

#include <siblings/Buf.h>

// MfrData's attributes. Ids are on the wire: never renumber.
// clang-format off
#define MFR_DATA_ATTRIBUTES(X)                             \
  X(Parameter, 258, addr,      Addr,      Kiv::U8)         \
  X(Scalar,    259, len,       Len,       Kiv::U8, 0)      \
  X(Computed,  260, lenPtr,    LenPtr,    void*)           \
  X(Text,      261, value,     Value)                      \
  X(Buffer,    262, buf,       Buf,       Hal::Buf)        \
  X(Scalar,    263, blockRead, BlockRead, bool, true)      \
  X(Key,       0,   fwkKey,    FwkKey,    Kiv::Name, Name)
// clang-format on

namespace Hardware::PowerSupply {

/// One manufacturer-specific data item of a power supply.
class MfrData : public Kiv::Entity {
  PATTERN_ENTITY(MfrData, Kiv::Entity, "Hardware::PowerSupply::MfrData", MFR_DATA_ATTRIBUTES);
  using Parameters = Kiv::Pattern::List<NameAttr, AddrAttr>;

  MfrData(Kiv::Name name, Kiv::U8 addr) : Entity(std::move(name)), addr_(addr) {}

  /// The address of `len`. What is written through it is neither notified nor replicated.
  void* lenPtr() { return &len_; }

  /// Creates the buffer and notifies `onBuf`. An existing buffer is resized instead, which no reactor of this
  /// item hears and no link sends. Returns the buffer that the item holds then; when a reactor has deleted it,
  /// throws the RangeException "null ValidPtr".
  Kiv::Ptr<Hal::Buf> bufIs(Kiv::U32 size);
};

}  // namespace Hardware::PowerSupply
