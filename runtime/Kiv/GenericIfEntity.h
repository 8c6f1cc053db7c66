#pragma once

#include <Kiv/Builtin.h>
#include <Kiv/Entity.h>
#include <Kiv/GenericIf.h>

namespace Kiv {

struct RuntimeAttribute {
  AttributeId id;
  char const* name;
};
inline constexpr RuntimeAttribute runtimeAttributes[] = {
    {RuntimeAttr::fwkKey, "fwkKey"},
    {RuntimeAttr::name, "name"},
    {RuntimeAttr::zeroReferences, "zeroReferences"},
    {RuntimeAttr::isNondestructing, "isNondestructing"},
    {RuntimeAttr::kivHasAttrLogInterface, "kivHasAttrLogInterface"},
};

/// One call of `attributeOp`, with the checks that attributes of all kinds share.
struct AttributeRequest {
  using Op = GenericIf::AttributeOp;

  /// Answers for an attribute that can only be read.
  template <class T>
  Ptr<GenericIf> readOnly(char const* name, T const& current) const {
    refuseIndex(name);
    if (op != Op::opGet) refuseOp(name);
    return wrap(current, isConst);
  }
  /// `generic` as a T. When it is null, throws the type exception for `name`.
  template <class T>
  static T required(GenericIf const* generic, char const* name) {
    if (!generic) GenericIf::throwTypeException(name);
    return unwrap<T>(*generic);
  }
  void refuseIndex(char const* name) const {
    if (index) GenericIf::throwBadIndexAttrException(name);
  }
  [[noreturn]] void refuseOp(char const* name) const { GenericIf::throwOpNotSupportedException(name, op, false); }

  Op::OpId op;
  GenericIf const* index;
  GenericIf const* value;
  bool isConst;
};

/// A generic interface over a counted object, which it keeps alive.
class GenericIfPtrInterface : public GenericIf {
 public:
  /// Null for an interface over no entity.
  Ptr<Entity> obj() const { return rawNotifier(); }
  /// The interface of the base type over the same entity. It has no observers.
  Ptr<GenericIf> baseGenericIf() const;

  /// What was deferred for the former entity is then replayed without keys.
  void notifierIs(Ptr<PtrInterface const> const& notifier) override;
  KivType const* watchedType() const override { return type(); }

 protected:
  using GenericIf::GenericIf;

 private:
  mutable Ptr<GenericIf> base_;
};

/// The generic interface of an entity as far as the runtime knows it: it answers `runtimeAttributes`.
class GenericIfEntity : public GenericIfPtrInterface {
 public:
  GenericIfEntity(Ptr<Entity> const& entity, bool isConst);

  KivType const* type() const override;
  void* voidPtrIs(Ptr<KivType const> const& type) const override;
  String8 strRep() const override;
  using GenericIf::clone;
  Ptr<GenericIf> clone() override;

  AttributeId attributeId(TextView name) const override;
  String8 attributeString(AttributeId id) const override;
  Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                             Ptr<GenericIf> const& value) override;

 protected:
  /// Throws when the interface stands for no entity.
  Entity& entity() const {
    if (!rawNotifier()) throwNoEntity();
    return *rawNotifier();
  }
  /// Throws the const exception for a modifying operation on a const interface.
  AttributeRequest request(AttributeOp const& op, Ptr<GenericIf const> const& index,
                           Ptr<GenericIf> const& value) const {
    if (op.modifies() && isConst()) throwConstException("attempting to modify a const instance");
    return {op.opId, index.get(), value.get(), isConst()};
  }

 private:
  [[noreturn]] void throwNoEntity() const;
};

}  // namespace Kiv
