#pragma once

#include <Kiv/Flags.h>
#include <Kiv/KivAttr.h>

#include <cstddef>
#include <vector>

namespace Kiv {

class Dir;
class Entity;
class GenericIf;

namespace NboAttrLog {
class In;
class Out;
}  // namespace NboAttrLog

/// A type descriptor: what the runtime knows of a type, and its way to make entities and generic interfaces.
/// Descriptors are filled in while their library loads, are only read afterwards, and are never freed.
class KivType : public PtrInterface {
 public:
  enum class KivTypeFlags : U32 { none = 0, isValue = 0x1, isEnumeration = 0x10 };

  explicit KivType(Name name, KivType* baseType = nullptr) : name_(std::move(name)), baseType_(baseType) {}

  /// Makes a Descriptor from the last component of `fullName`, and enters it in the catalogue.
  template <class Descriptor>
  static KivType* define(std::string_view fullName) {
    KivType* const type = new Descriptor(simpleName(fullName));
    type->isNondestructingIs(true);
    typeNodeIs(type, fullName);
    return type;
  }
  static Name simpleName(std::string_view fullName) { return fullName.substr(fullName.rfind(':') + 1); }

  /// Enters a type in the catalogue, where create-entity records and tools find it by its full name.
  static void typeNodeIs(KivType const* type, Name const& fullName);
  /// Null when no loaded library has such a type.
  static KivType const* typeNode(Name const& fullName);

  /// A Ptr to a descriptor counts nothing, so that threads can share descriptors without atomic counts.
  void referenceInc() const {}
  void referenceDec() const {}

  Name const& name() const { return name_; }
  /// Empty until the type is in the catalogue.
  Name const& fullName() const { return fullName_; }
  KivType* baseType() const { return baseType_; }
  bool isA(KivType const* other) const {
    KivType const* type = this;
    while (type && type != other) type = type->baseType_;
    return type != nullptr;
  }

  /// A new parentless entity of a type whose only constructor parameter is its name. `dir` is not used.
  /// This default, like the others below, throws InternalException.
  virtual Ptr<Entity> newEntity(Name const& name, Dir* dir) const;
  /// A new parentless entity, made from the constructor parameters that `in` stands at.
  virtual Ptr<Entity> newEntity(Ptr<NboAttrLog::In> const& in, Flags bits, U32 count, PtrInterface* channel) const;
  /// Announces `member`, held by `attribute` of an entity of this type, through its parent's adapter on `out`.
  /// Does nothing when there is no such attribute, parent or adapter.
  virtual void childAttrLogIs(Ptr<KivAttr const> const& attribute, Ptr<PtrInterface> const& member,
                              Ptr<NboAttrLog::Out> const& out) const;

  /// The interface of `object` as its own type; null for null.
  static Ptr<GenericIf> genericIf(PtrInterface* object, bool isConst);
  /// An interface that owns a copy of the value of this type at `value`, or of the default value for null.
  virtual Ptr<GenericIf> genericIf(void const* value, bool isConst) const;
  /// The interface of a new root, made from an argument list. It is never const.
  virtual Ptr<GenericIf> genericIf(GenericIf const* arguments, bool isConst) const;
  /// The interface of the value or entity that `text` denotes. Throws RangeException for a text that is neither.
  virtual Ptr<GenericIf> genericIf(String8 const& text, bool isConst) const;
  Ptr<GenericIf> genericIf(char const* text, bool isConst) const;
  /// An interface of this type over `object`, or over no entity when that is null or of another type.
  virtual Ptr<GenericIf> genericIf_(PtrInterface* object, bool isConst) const;

  std::size_t size() const { return size_; }
  void sizeIs(std::size_t size) { size_ = size; }
  bool isEntity() const { return isEntity_; }
  void isEntityIs(bool isEntity) { isEntity_ = isEntity; }
  bool hasGenericIfSupport() const { return hasGenericIfSupport_; }
  void hasGenericIfSupportIs(bool support) { hasGenericIfSupport_ = support; }
  U32 typeFlags() const { return typeFlags_; }
  void typeFlagIs(KivTypeFlags flag) { typeFlags_ |= static_cast<U32>(flag); }
  KivAttr const* valAttr() const { return valAttr_; }
  void valAttrIs(KivAttr const* attribute) { valAttr_ = attribute; }

  std::vector<Name> const& constructorArgNameQ() const { return constructorArgNames_; }
  void constructorArgNameQEnq(Name name) { constructorArgNames_.push_back(std::move(name)); }
  std::vector<String8> const& constructorArgTypeQ() const { return constructorArgTypes_; }
  void constructorArgTypeQEnq(String8 typeName) { constructorArgTypes_.push_back(std::move(typeName)); }
  std::vector<KivType const*> const& derivedTypeQ() const { return derivedTypes_; }
  void derivedTypeQEnq(Ptr<KivType const> const& type) { derivedTypes_.push_back(type.get()); }

  /// The attributes in order, inherited ones first. Empty for a type that has not been described.
  /// All threads share them, so take them by reference: copying a Ptr needs `enableThreadSafePointers`.
  std::vector<Ptr<KivAttr>> const& attributeQ() const { return attributes_; }
  /// Appends an attribute, and drops an inherited one of the same name.
  void attributeQEnq(Ptr<KivAttr> const& attribute);
  KivTypeAttr const& type_Attr() const { return attributeTable_; }
  KivTypeAttr& type_Attr() { return attributeTable_; }

 private:
  [[noreturn]] void throwUnsupported(char const* what) const;

  Name name_;
  mutable Name fullName_;
  KivType* baseType_;
  std::size_t size_ = 0;
  U32 typeFlags_ = 0;
  bool isEntity_ = false;
  bool hasGenericIfSupport_ = false;
  KivAttr const* valAttr_ = nullptr;
  std::vector<Name> constructorArgNames_;
  std::vector<String8> constructorArgTypes_;
  std::vector<KivType const*> derivedTypes_;
  std::vector<Ptr<KivAttr>> attributes_;
  KivTypeAttr attributeTable_;
};

}  // namespace Kiv
