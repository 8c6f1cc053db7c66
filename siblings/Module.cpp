// The descriptors of the sibling types, and the initialiser that describes them.

#include <pattern/entity/Registration.h>
#include <siblings/Buf.h>
#include <siblings/InventorySmbus.h>
#include <siblings/PowerSupply.h>
#include <siblings/PowerSupplySlot.h>

namespace {

/// Each after the types that its constructor takes.
using Types = Kiv::Pattern::List<Hardware::SmbusAddrSize, Hardware::SmbusDelay, Hardware::SmbusTimeout, Hal::Buf,
                                 Hardware::SmbusDevice, SmbusVesh::VeshDesc, Inventory::Smbus::Device,
                                 Hardware::PowerSupplySlot::Config, Environment::Temperature::TempSensorConfig,
                                 Environment::Temperature::TempSensorStatus, Environment::Cooling::FanConfig,
                                 Environment::Cooling::FanStatus, Environment::Power::SupplyStatus,
                                 Hardware::PowerSupply::TempSensor, Hardware::PowerSupply::Fan,
                                 Hardware::PowerSupply::Device, Hardware::PowerSupply::Status>;

/// The global introspection reactor is for the models built on these, which copy their attributes. So these are
/// always described, to a reactor that nobody listens to.
void kivInitSiblings() {
  static bool initialised = false;
  if (std::exchange(initialised, true)) return;
  auto const reactor = Kiv::create<Kiv::IntrospectionReactor>();
  forEach(Types(), [&]<class T>(std::type_identity<T>) {
    describeTypes(*reactor, Kiv::Pattern::List<T>());
    announceTypes(Kiv::Pattern::List<T>());
  });
}

struct StaticInitialiser {
  StaticInitialiser() { kivInitSiblings(); }
} const staticInitialiser;

}  // namespace

PATTERN_DEFINE_IDENTIFIER(Fru::GenerationId)
PATTERN_DEFINE_IDENTIFIER(Hardware::SmbusId)
PATTERN_DEFINE_IDENTIFIER(Hardware::SmbusDeviceId)
PATTERN_DEFINE_IDENTIFIER(Hardware::DovexAccelId)
PATTERN_DEFINE_IDENTIFIER(Hardware::DovexAgentId)
PATTERN_DEFINE_IDENTIFIER(Hardware::PowerSupply::TempSensorId)
PATTERN_DEFINE_IDENTIFIER(Hardware::PowerSupply::FanId)

namespace Hal {
PATTERN_DEFINE_ENTITY(Buf, kivInitSiblings)
}  // namespace Hal

namespace Hardware {
PATTERN_DEFINE_ENTITY(SmbusDevice, kivInitSiblings)
PATTERN_DEFINE_ENUMERATION(SmbusAddrSize, kivInitSiblings)
PATTERN_DEFINE_ENUMERATION(SmbusDelay, kivInitSiblings)
PATTERN_DEFINE_ENUMERATION(SmbusTimeout, kivInitSiblings)
}  // namespace Hardware

namespace SmbusVesh {
PATTERN_DEFINE_ENTITY(VeshDesc, kivInitSiblings)
}  // namespace SmbusVesh

namespace Inventory::Smbus {
PATTERN_DEFINE_ENTITY(Device, kivInitSiblings)
}  // namespace Inventory::Smbus

namespace Hardware::PowerSupplySlot {
PATTERN_DEFINE_ENTITY(Config, kivInitSiblings)
}  // namespace Hardware::PowerSupplySlot

namespace Environment::Temperature {
PATTERN_DEFINE_ENTITY(TempSensorConfig, kivInitSiblings)
PATTERN_DEFINE_ENTITY(TempSensorStatus, kivInitSiblings)
}  // namespace Environment::Temperature

namespace Environment::Cooling {
PATTERN_DEFINE_ENTITY(FanConfig, kivInitSiblings)
PATTERN_DEFINE_ENTITY(FanStatus, kivInitSiblings)
}  // namespace Environment::Cooling

namespace Environment::Power {
PATTERN_DEFINE_ENTITY(SupplyStatus, kivInitSiblings)
}  // namespace Environment::Power

namespace Hardware::PowerSupply {
PATTERN_DEFINE_ENTITY(TempSensor, kivInitSiblings)
PATTERN_DEFINE_ENTITY(Fan, kivInitSiblings)
PATTERN_DEFINE_ENTITY(Device, kivInitSiblings)
PATTERN_DEFINE_ENTITY(Status, kivInitSiblings)
}  // namespace Hardware::PowerSupply
