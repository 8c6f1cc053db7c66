#pragma once

namespace Kiv {

using U8 = unsigned char;
using U16 = unsigned short;
using U32 = unsigned int;
using U64 = unsigned long long;

/// The number of an attribute within its type. In a record, a negated id removes a member or key.
using AttributeId = int;

static_assert(sizeof(U16) == 2 && sizeof(U32) == 4 && sizeof(U64) == 8 && sizeof(AttributeId) == 4);

/// The attributes that the runtime gives to every entity.
namespace RuntimeAttr {
inline constexpr AttributeId fwkKey = 0;
inline constexpr AttributeId name = 1;
inline constexpr AttributeId zeroReferences = 5;
inline constexpr AttributeId isNondestructing = 6;
inline constexpr AttributeId kivHasAttrLogInterface = 154;
}  // namespace RuntimeAttr

}  // namespace Kiv
