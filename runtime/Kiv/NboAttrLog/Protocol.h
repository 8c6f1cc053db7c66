// The numbers of the attribute-log protocol. docs/wire-format.md tells how they are laid out.
#pragma once

#include <Kiv/Integers.h>

#include <compare>
#include <cstddef>

namespace Kiv {

/// What the records of one stream call an entity.
///
/// Each end numbers the entities that it announces, and one bit tells whose number it is. Ids are written as
/// their writer sees them and that bit is flipped on reading, so the two ends can never hand out the same id.
class EntityId {
 public:
  /// No entity.
  constexpr EntityId() = default;
  constexpr explicit EntityId(U64 value) : value_(value) {}
  constexpr EntityId(U32 low, U32 high) : value_(U64{high} << 32 | low) {}

  /// The id with this end's serial number `serial`, which counts from 1.
  static constexpr EntityId ours(U64 serial) { return EntityId(serial << serialShift | assignedBit); }
  /// The addressee of the runtime's own records.
  static constexpr EntityId runtime() { return ours(0); }

  constexpr U64 value() const { return value_; }
  constexpr U32 low() const { return static_cast<U32>(value_); }
  constexpr U32 high() const { return static_cast<U32>(value_ >> 32); }
  constexpr U64 serial() const { return value_ >> serialShift; }
  constexpr bool isAssigned() const { return (value_ & assignedBit) != 0; }
  constexpr bool isThePeers() const { return (value_ & peersBit) != 0; }
  /// The same id as the other end of the stream sees it.
  constexpr EntityId mirrored() const { return serial() == 0 ? *this : EntityId(value_ ^ peersBit); }

  constexpr U32 hash() const { return static_cast<U32>(serial()) ^ high(); }
  constexpr auto operator<=>(EntityId const&) const = default;

 private:
  static constexpr U64 assignedBit = 0x1;
  static constexpr U64 peersBit = 0x2;
  static constexpr int serialShift = 2;

  U64 value_ = 0;
};

/// What the peer may do to its mirror of a published tree.
enum class Access : U8 { readOnly = 0, writable = 1 };

namespace NboAttrLog {

inline constexpr U32 streamMagic = 0x4b49564c;  // "KIVL"
inline constexpr U32 streamVersion = 1;

/// The runtime's records, which stand in a header where an attribute id would.
namespace RecordId {
inline constexpr AttributeId syncMode = 135;           ///< To an entity: U32 sync mode.
inline constexpr AttributeId createEntity = 136;       ///< To the runtime: types, constructor parameters, id.
inline constexpr AttributeId root = 137;               ///< To the runtime: id, U8 Access.
inline constexpr AttributeId release = 138;            ///< To the runtime: an id that its announcer has given up.
inline constexpr AttributeId transactionMarker = 139;  ///< To an entity: attribute id, U32 type, U32 count.
inline constexpr AttributeId envelope = 144;           ///< To an entity: a member record or, negated, a removal.
}  // namespace RecordId

enum class RecordKind : U32 { plain = 0, member = 151 };

struct MsgHeader {
  /// The bytes of a header on the wire.
  static constexpr std::size_t wireSize = 22;

  static constexpr MsgHeader fixed(EntityId entity, AttributeId id, U32 size) { return {entity, id, false, size}; }
  static constexpr MsgHeader variable(EntityId entity, AttributeId id, RecordKind kind = RecordKind::plain) {
    return {entity, id, true, 0, kind};
  }

  EntityId entityId;
  AttributeId attributeId = 0;
  bool variableLength = false;
  U32 fixedSize = 0;  ///< The payload's bytes, unless `variableLength`.
  RecordKind kind = RecordKind::plain;

  bool operator==(MsgHeader const&) const = default;
};

/// What a record costs besides its payload: its length, its header and two tokens.
inline constexpr std::size_t recordOverhead = sizeof(U32) + MsgHeader::wireSize + 2;

}  // namespace NboAttrLog
}  // namespace Kiv
