#include <Kiv/Builtin.h>
#include <Kiv/GenericIf.h>
#include <Kiv/Observer.h>

namespace Kiv {
namespace {

using Kind = GenericIfException::Kind;

String8 describe(Kind kind, String8 const& subject, U32 opId) {
  switch (kind) {
    case Kind::constInstance:
      return subject;
    case Kind::badIndex:
      return "no index is taken by " + subject;
    case Kind::type:
      return "missing or of the wrong type: " + subject;
    case Kind::unknownArg:
      return "too many arguments for " + subject;
    case Kind::unknownAttr:
      return "unknown attribute: " + subject;
    case Kind::opNotSupported:
      return format("operation %u is not supported by ", opId) + subject;
    case Kind::noEntity:
      return "no entity behind the interface of " + subject;
  }
  return subject;
}

}  // namespace

GenericIfException::GenericIfException(Kind kind, String8 subject, U32 opId)
    : Exception(describe(kind, subject, opId)), kind_(kind), subject_(std::move(subject)), opId_(opId) {}

GenericIf::~GenericIf() {
  if (machine_) GenericIf::actsm()->ownerGone();
}

AttributeId GenericIf::attributeId(TextView name) const { throwUnknownAttrException(std::string_view(name)); }

String8 GenericIf::attributeString(AttributeId id) const { return format("Attribute(%d)", id); }

Ptr<GenericIf> GenericIf::attributeOp(AttributeOp const& op, Ptr<GenericIf const> const&, Ptr<GenericIf> const&) {
  throwUnknownAttrException(attributeString(op.attributeId));
}

GenericIf::AttributeIteratorConst GenericIf::attributeIteratorConst(AttributeId id) const {
  throwUnknownAttrException("no collection " + attributeString(id));
}

GenericIf::AttributeIteratorConst GenericIf::attributeIteratorKeyConst(AttributeId id,
                                                                       Ptr<GenericIf const> const&) const {
  return GenericIf::attributeIteratorConst(id);
}

GenericIf::AttributeIterator GenericIf::attributeIterator(AttributeId id) { return attributeIteratorConst(id); }

GenericIf::AttributeIterator GenericIf::attributeIteratorKey(AttributeId id, Ptr<GenericIf const> const& key) {
  return attributeIteratorKeyConst(id, key);
}

Ptr<GenericIf> GenericIf::attributeIterator_iterObj(AttributeIteratorConst const& iterator) const {
  return attributeIterator_nonNull(iterator) ? iterator.state_->obj(isConst_) : nullptr;
}

Ptr<GenericIf const> GenericIf::attributeIterator_iterKey(AttributeIteratorConst const& iterator) const {
  return attributeIterator_nonNull(iterator) ? iterator.state_->key() : nullptr;
}

void GenericIf::attributeIterator_iterInc(AttributeIteratorConst const& iterator) const {
  if (attributeIterator_nonNull(iterator)) iterator.state_->advance();
}

std::unique_ptr<GenericIf::IteratorState> GenericIf::attributeIterator_iterClone(
    AttributeIteratorConst const& iterator) const {
  return iterator.state_ ? iterator.state_->clone() : nullptr;
}

bool GenericIf::attributeIterator_nonNull(AttributeIteratorConst const& iterator) const {
  return iterator.state_ && iterator.state_->nonNull();
}

void GenericIf::attributeIterator_iterDel(AttributeIteratorConst const& iterator) const { iterator.state_.reset(); }

void GenericIf::onAttribute(AttributeId id, Ptr<GenericIf const> const& key) {
  if (Ptr<ActivitySm> const machine = actsm()) machine->report(id, key);
}

ActivitySm* GenericIf::actsm() { return static_cast<ActivitySm*>(machine_.get()); }

void GenericIf::throwConstException(String8 const& text) { throw GenericIfException(Kind::constInstance, text); }
void GenericIf::throwBadIndexAttrException(String8 const& text) { throw GenericIfException(Kind::badIndex, text); }
void GenericIf::throwTypeException(String8 const& text) { throw GenericIfException(Kind::type, text); }
void GenericIf::throwUnknownArgException(String8 const& text) { throw GenericIfException(Kind::unknownArg, text); }
void GenericIf::throwUnknownAttrException(String8 const& text) { throw GenericIfException(Kind::unknownAttr, text); }
void GenericIf::throwOpNotSupportedException(String8 const& text, U32 opId, bool) {
  throw GenericIfException(Kind::opNotSupported, text, opId);
}

GenericIf::AttributeIteratorConst& GenericIf::AttributeIteratorConst::operator=(AttributeIteratorConst other) noexcept {
  std::swap(owner_, other.owner_);
  std::swap(id_, other.id_);
  std::swap(state_, other.state_);
  return *this;
}

GenericIf::AttributeIteratorConst& GenericIf::AttributeIteratorConst::operator++() {
  owner_->attributeIterator_iterInc(*this);
  return *this;
}

KivType* GenericIf::List::_fwkType() {
  static KivType* const type = KivType::define<ValueType<List, List_>>("Kiv::GenericIf::List");
  return type;
}

String8 valueToStrep(GenericIf::List const& list) {
  String8 text;
  for (auto const& element : list.elements()) {
    text = text + (text.empty() ? "" : ", ") + (element ? element->strRep() : "null");
  }
  return "[" + text + "]";
}

}  // namespace Kiv
