// The SMBus model: a device, and the numbers by which it is addressed.
#pragma once

#include <pattern/entity/EntityClass.h>
#include <pattern/entity/Enumeration.h>
#include <pattern/entity/Identifier.h>

// The enumerators' values are on the wire: only append.
#define SMBUS_ADDR_SIZES(X) X(smbusAddrSizeNone) X(smbusAddrSizeOneByte) X(smbusAddrSizeTwoBytes)
// X receives a name and no number, so a value can only come from the position in the list. Putting
// a new delay between two others would shift those after it.
#define SMBUS_DELAYS(X) X(smbusDelayNone) X(smbusDelay1ms) X(smbusDelay10ms) X(smbusDelay50ms)
#define SMBUS_TIMEOUTS(X) X(smbusTimeoutDefault) X(smbusTimeout100ms) X(smbusTimeout1000ms)

namespace Hardware {

PATTERN_ENUMERATION(SmbusAddrSize, "Hardware::SmbusAddrSize", SMBUS_ADDR_SIZES);
PATTERN_ENUMERATION(SmbusDelay, "Hardware::SmbusDelay", SMBUS_DELAYS);
PATTERN_ENUMERATION(SmbusTimeout, "Hardware::SmbusTimeout", SMBUS_TIMEOUTS);

// The upper bound 0x7f leaves seven bits: 127 is accepted and 128 is not.
struct SmbusId : Kiv::Pattern::Identifier<SmbusId, Kiv::U8> {
  explicit SmbusId(Kiv::U8 value = 0) : Identifier(value, 0, 0x7f, "SmbusId::value > 0x7f not allowed") {}
  static Kiv::KivType* _fwkType();
};

// No bounds are passed here, unlike for SmbusId, so the whole range of a byte is valid, 0x80 to
// 0xff included.
struct SmbusDeviceId : Kiv::Pattern::Identifier<SmbusDeviceId, Kiv::U8> {
  explicit SmbusDeviceId(Kiv::U8 value = 0) : Identifier(value) {}
  static Kiv::KivType* _fwkType();
};

// It has the range of SmbusId but is a separate type, so exchanging the two in VeshDesc's
// constructor does not compile.
struct DovexAccelId : Kiv::Pattern::Identifier<DovexAccelId, Kiv::U8> {
  explicit DovexAccelId(Kiv::U8 value = 0) : Identifier(value, 0, 0x7f, "DovexAccelId::value > 0x7f not allowed") {}
  static Kiv::KivType* _fwkType();
};

struct DovexAgentId : Kiv::Pattern::Identifier<DovexAgentId, Kiv::U8> {
  explicit DovexAgentId(Kiv::U8 value = 0) : Identifier(value) {}
  static Kiv::KivType* _fwkType();
};

/// A device on an SMBus.
class SmbusDevice : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(SmbusDevice, "Hardware::SmbusDevice", PATTERN_NO_ATTRIBUTES);
};

}  // namespace Hardware
