#include <Kiv/KivType.h>
#include <Kiv/PtrInterface.h>

namespace Kiv {

bool VFPtrInterface::enableThreadSafePointers = false;

VFPtrInterface::~VFPtrInterface() = default;

KivType* PtrInterface::_fwkType() {
  static KivType* const type = KivType::define<KivType>("Kiv::PtrInterface");
  return type;
}

KivType* PtrInterface::fwkType() const { return _fwkType(); }

void PtrInterface::hasNotificationActiveIs(bool active) { bitIs(notificationActive, active); }

void PtrInterface::isNondestructingIs(bool value) {
  if (value == isNondestructing()) return;
  Ptr<PtrInterface> const self(this);
  add(value ? nondestructing : -nondestructing);
}

void PtrInterface::zeroReferencesIs(bool) {}

void PtrInterface::destroy() const noexcept {
  // This count is never given back, so a pointer that is taken and dropped from here on is not the last one.
  referenceInc();
  const_cast<PtrInterface*>(this)->zeroReferencesIs(true);
  if (hasSoleOwner()) {
    delete this;
  } else {
    referenceDec();
  }
}

}  // namespace Kiv
