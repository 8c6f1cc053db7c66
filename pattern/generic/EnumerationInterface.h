#pragma once

#include <pattern/entity/Enumeration.h>

namespace Kiv::Pattern {

/// The generic interface of an enumeration value. Its one attribute is "value": every operation on that,
/// modifying or not, returns a non-const copy and changes nothing.
template <class Enum>
class EnumerationInterface : public GenericValue<Enum> {
 public:
  static constexpr AttributeId valueId = 1;

  using GenericValue<Enum>::GenericValue;

  AttributeId attributeId(TextView name) const override {
    return name == "value" ? valueId : GenericIf::attributeId(name);
  }
  Ptr<GenericIf> attributeOp(GenericIf::AttributeOp const& op, Ptr<GenericIf const> const&,
                             Ptr<GenericIf> const&) override {
    if (op.attributeId != valueId) GenericIf::throwUnknownAttrException(this->type()->name());
    return wrap(this->val(), false);
  }
};

}  // namespace Kiv::Pattern

/// Defines the generic share of what PATTERN_ENUMERATION declares, given its interface class.
#define PATTERN_DEFINE_ENUMERATION_GENERIC_IF(Enum, Interface)                                     \
  Kiv::Ptr<Kiv::GenericIf> Enum##__Type::genericIf(void const* value, bool isConst) const {        \
    return Kiv::create<Interface>(value ? *static_cast<Enum const*>(value) : Enum(), isConst);     \
  }                                                                                                \
  Kiv::Ptr<Kiv::GenericIf> Enum##__Type::genericIf(Kiv::String8 const& text, bool isConst) const { \
    return Kiv::create<Interface>(Kiv::strepToValue<Enum>(text), isConst);                         \
  }
