// The environment model. A power supply only refers to its entities, so they are no more than their names.
#pragma once

#include <pattern/entity/EntityClass.h>

namespace Environment::Temperature {

class TempSensorConfig : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(TempSensorConfig, "Environment::Temperature::TempSensorConfig", PATTERN_NO_ATTRIBUTES);
};

class TempSensorStatus : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(TempSensorStatus, "Environment::Temperature::TempSensorStatus", PATTERN_NO_ATTRIBUTES);
};

}  // namespace Environment::Temperature

namespace Environment::Cooling {

class FanConfig : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(FanConfig, "Environment::Cooling::FanConfig", PATTERN_NO_ATTRIBUTES);
};

class FanStatus : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(FanStatus, "Environment::Cooling::FanStatus", PATTERN_NO_ATTRIBUTES);
};

}  // namespace Environment::Cooling

namespace Environment::Power {

class SupplyStatus : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(SupplyStatus, "Environment::Power::SupplyStatus", PATTERN_NO_ATTRIBUTES);
};

}  // namespace Environment::Power
