#include <Kiv/GenericIfEntity.h>

namespace Kiv {

Ptr<GenericIf> GenericIfPtrInterface::baseGenericIf() const {
  if (!base_) {
    base_ = type()->baseType()->genericIf_(rawNotifier(), isConst());
    base_->hasNotificationActiveIs(false);
  }
  return base_;
}

void GenericIfPtrInterface::notifierIs(Ptr<PtrInterface const> const& notifier) {
  if (notifier == rawNotifier()) return;
  if (pendingAttributeId() != nothingPending) pendingAttributeIdIs(replayAllWithoutKeys);
  base_ = nullptr;
  GenericIf::notifierIs(notifier);
}

GenericIfEntity::GenericIfEntity(Ptr<Entity> const& entity, bool isConst) : GenericIfPtrInterface(isConst) {
  watch(entity.get());
}

KivType const* GenericIfEntity::type() const { return Entity::_fwkType(); }

void* GenericIfEntity::voidPtrIs(Ptr<KivType const> const& type) const {
  if (!this->type()->isA(type.get())) throwTypeException(this->type()->name());
  return rawNotifier();
}

String8 GenericIfEntity::strRep() const { return valueToStrepOfRawPtr(rawNotifier()); }

Ptr<GenericIf> GenericIfEntity::clone() { return type()->genericIf_(rawNotifier(), isConst()); }

AttributeId GenericIfEntity::attributeId(TextView name) const {
  for (auto const& attribute : runtimeAttributes) {
    if (name == attribute.name) return attribute.id;
  }
  return GenericIf::attributeId(name);
}

String8 GenericIfEntity::attributeString(AttributeId id) const { return entity().attributeString(id); }

Ptr<GenericIf> GenericIfEntity::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                                            Ptr<GenericIf> const& value) {
  AttributeRequest const asked = request(op, index, value);
  String8 const name = attributeString(op.attributeId);
  switch (op.attributeId) {
    case RuntimeAttr::fwkKey:
    case RuntimeAttr::name:
      return asked.readOnly(name.c_str(), entity().name());
    case RuntimeAttr::zeroReferences:
      return asked.readOnly(name.c_str(), entity().references() == 0);
    case RuntimeAttr::kivHasAttrLogInterface:
      return asked.readOnly(name.c_str(), entity().kivHasAttrLogInterface());
    case RuntimeAttr::isNondestructing:
      if (op.opId != AttributeOp::opSet) return asked.readOnly(name.c_str(), entity().isNondestructing());
      asked.refuseIndex(name.c_str());
      entity().isNondestructingIs(AttributeRequest::required<bool>(asked.value, name.c_str()));
      return nullptr;
    default:
      return GenericIf::attributeOp(op, index, value);
  }
}

void GenericIfEntity::throwNoEntity() const {
  throw GenericIfException(GenericIfException::Kind::noEntity, type()->name());
}

}  // namespace Kiv
