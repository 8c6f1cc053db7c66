#include <siblings/Adapters.h>

namespace Hal {
PATTERN_DEFINE_ADAPTER(Buf)
}  // namespace Hal

namespace Hardware {
PATTERN_DEFINE_ADAPTER(SmbusDevice)
}  // namespace Hardware

namespace SmbusVesh {
PATTERN_DEFINE_ADAPTER(VeshDesc)
}  // namespace SmbusVesh

namespace Inventory::Smbus {
PATTERN_DEFINE_ADAPTER(Device)
}  // namespace Inventory::Smbus

namespace Hardware::PowerSupplySlot {
PATTERN_DEFINE_ADAPTER(Config)
}  // namespace Hardware::PowerSupplySlot

namespace Environment::Temperature {
PATTERN_DEFINE_ADAPTER(TempSensorConfig)
PATTERN_DEFINE_ADAPTER(TempSensorStatus)
}  // namespace Environment::Temperature

namespace Environment::Cooling {
PATTERN_DEFINE_ADAPTER(FanConfig)
PATTERN_DEFINE_ADAPTER(FanStatus)
}  // namespace Environment::Cooling

namespace Environment::Power {
PATTERN_DEFINE_ADAPTER(SupplyStatus)
}  // namespace Environment::Power

namespace Hardware::PowerSupply {
PATTERN_DEFINE_ADAPTER(TempSensor)
PATTERN_DEFINE_ADAPTER(Fan)
PATTERN_DEFINE_ADAPTER(Device)
PATTERN_DEFINE_ADAPTER(Status)
}  // namespace Hardware::PowerSupply
