#pragma once

#include <Kiv/PtrInterface.h>
#include <Kiv/String8.h>

#include <unordered_map>
#include <vector>

namespace Kiv {

/// The description of one attribute of a type.
class KivAttr : public PtrInterface {
 public:
  struct AttrFlags {
    U32 low;
    U32 high;
    bool operator==(AttrFlags const&) const = default;
  };
  enum class KivAttrIntrospectionFlags : U32 { none = 0, stored = 2, computed = 8 };
  /// How an instantiating attribute holds its members.
  enum class Kind : U32 { value = 0, single = 2, collection = 0x22 };

  /// What only some attributes have; whoever registers the attribute fills it in.
  struct Details {
    KivAttrIntrospectionFlags introspectionFlags = KivAttrIntrospectionFlags::none;
    Kind kind = Kind::value;
    KivType const* keyType = nullptr;
    Name keyName;
    KivAttr const* keyAttr = nullptr;  ///< The containing type's attribute called `keyName`, if it has one.
    std::vector<Name> memberArgNames;
    std::vector<String8> memberArgTypes;
  };

  KivAttr(Name name, KivType const* type, AttrFlags flags, AttributeId id)
      : name_(std::move(name)), type_(type), flags_(flags), id_(id) {}

  Name const& name() const { return name_; }
  AttributeId id() const { return id_; }
  /// The type of the value, or of a collection's members.
  KivType const* type() const { return type_; }
  AttrFlags const& flags() const { return flags_; }
  Details const& details() const { return details_; }
  Details& details() { return details_; }

  bool isWritable() const { return (flags_.low & writableBit) != 0; }
  bool isCollection() const { return (flags_.low & keyedBit) != 0; }
  /// Its values are entities: members if it is instantiating, plain references otherwise.
  bool holdsEntities() const { return (flags_.low & entityBit) != 0; }
  bool isInstantiating() const { return (flags_.high & instantiatingBit) != 0; }
  /// It is read with an argument list, and holds no state.
  bool isComputed() const;

  /// Enters a copy of this attribute in the table of a derived type, and returns it.
  Ptr<KivAttr> copyFor(KivType& derived) const;

 private:
  static constexpr U32 writableBit = 0x2;
  static constexpr U32 keyedBit = 0x1000000;
  static constexpr U32 entityBit = 0x8000000;
  static constexpr U32 instantiatingBit = 0x10000000;  // of the high word

  Name name_;
  KivType const* type_;
  AttrFlags flags_;
  AttributeId id_;
  Details details_;
};

/// The flags that each sort of attribute is registered with.
namespace AttrFlagsOf {
inline constexpr KivAttr::AttrFlags isNondestructing{0x2043, 0x01000000};
inline constexpr KivAttr::AttrFlags kivHasAttrLogInterface{0x22001, 0x400};
inline constexpr KivAttr::AttrFlags key{0x200001, 0x400};
inline constexpr KivAttr::AttrFlags parameter{0x220109, 0x40000400};
inline constexpr KivAttr::AttrFlags entityParameter{0x8220109, 0x40000400};
inline constexpr KivAttr::AttrFlags value{0x220143, 0x01000400};
inline constexpr KivAttr::AttrFlags reference{0x8220143, 0x01000400};
inline constexpr KivAttr::AttrFlags valueSet{0x1a20143, 0x01000400};
inline constexpr KivAttr::AttrFlags computed{0x20001, 0x400};
inline constexpr KivAttr::AttrFlags enumerator{0x20001, 0x40200400};
inline constexpr KivAttr::AttrFlags collection{0x9a20143, 0x11000400};
inline constexpr KivAttr::AttrFlags single{0x8220143, 0x11000400};
}  // namespace AttrFlagsOf

/// A type's attributes, hashed by name. The table owns them.
class KivTypeAttr {
 public:
  /// Null when there is none.
  KivAttr* attr(TextView name) const {
    auto const found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
  }
  void attrDel(TextView name) { byName_.erase(name); }
  /// Creates an attribute in place of any other of that name.
  Ptr<KivAttr> attrIs(Name const& name, Ptr<KivType const> const& type, KivAttr const* keyAttr,
                      KivAttr::AttrFlags const& flags, AttributeId id);

 private:
  std::unordered_map<std::string_view, Ptr<KivAttr>> byName_;  // each key views its attribute's name
};

}  // namespace Kiv
