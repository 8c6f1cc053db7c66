#pragma once

#include <Kiv/KivType.h>

namespace Kiv {

/// What a module describes its types to while it loads. A module that finds the global reactor inactive stays
/// undescribed for the life of the process: its types work and replicate, but no attribute is found by name.
class IntrospectionReactor : public PtrInterface {
 public:
  /// Receives the descriptions. A host overrides what it wants to hear.
  class Target : public PtrInterface {
   public:
    bool enabled() const { return enabled_; }
    void enabledIs(bool enabled) { enabled_ = enabled; }

    virtual void onNameSpace(char const* /*name*/) {}
    virtual void onType(KivType const& /*type*/, KivType const* /*baseType*/) {}
    /// An attribute that is complete as it stands.
    virtual void onNoninstantiatingAttr(KivAttr const& /*attribute*/) {}
    /// An inherited or instantiating attribute; `onAttrContextExit` follows.
    virtual void onAttr(KivAttr const& /*attribute*/) {}
    virtual void onAttrContextExit() {}
    /// Closes the innermost namespace or type.
    virtual void onScopeExit() {}

   private:
    bool enabled_ = true;
  };

  /// Never null. It is active until the host disables or removes its target.
  static Ptr<IntrospectionReactor> global();

  bool isActive() const { return target_ && target_->enabled(); }
  Ptr<Target> const& target() const { return target_; }
  void targetIs(Ptr<Target> target) { target_ = std::move(target); }

  // The rest is for modules, and needs an active reactor.
  void handleNameSpace(char const* name) { target_->onNameSpace(name); }
  void handleType(Ptr<KivType const> const& type, Ptr<KivType const> const& baseType) {
    target_->onType(*type, baseType.get());
  }
  /// Creates the attribute and appends it to `owner`.
  Ptr<KivAttr> defNoninstantiatingAttr(Ptr<KivType> const& owner, Name const& name, Ptr<KivType> const& valueType,
                                       Ptr<KivType> const& keyType, KivAttr::AttrFlags const& flags,
                                       KivAttr::KivAttrIntrospectionFlags introspectionFlags, AttributeId id);
  void handleAttr(Ptr<KivAttr> const& attribute) { target_->onAttr(*attribute); }
  void handleAttrContextExit() { target_->onAttrContextExit(); }
  void handleScopeExit() { target_->onScopeExit(); }

 private:
  Ptr<Target> target_ = create<Target>();
};

/// Takes the addresses of inline operators, so that the library holds a copy of each for a debugger to call.
template <class Dereference, class Arrow>
void forcePointerAccessH(Dereference dereference, Arrow arrow) {
  [[maybe_unused]] Dereference const volatile keptDereference = dereference;
  [[maybe_unused]] Arrow const volatile keptArrow = arrow;
}

}  // namespace Kiv
