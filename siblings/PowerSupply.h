// The base power-supply model: what every supply has, however it is managed.
#pragma once

#include <siblings/Environment.h>
#include <siblings/Fru.h>
#include <siblings/VeshDesc.h>

// Ids are on the wire: never renumber. Those of Device stay below 386, where its derived types begin.
// clang-format off
#define TEMP_SENSOR_ATTRIBUTES(X)                                                        \
  X(Parameter, 258, id,     Id,     TempSensorId)                                        \
  X(Parameter, 259, config, Config, Kiv::Ptr<Environment::Temperature::TempSensorConfig>) \
  X(Parameter, 260, status, Status, Kiv::Ptr<Environment::Temperature::TempSensorStatus>) \
  X(Key,       0,   fwkKey, FwkKey, TempSensorId, Id)

// These ids repeat those of a sensor, as each type numbers its own attributes. The Key row points
// to Id, so a fan is found in its supply by its number and not by its name.
#define FAN_ATTRIBUTES(X)                                                     \
  X(Parameter, 258, id,     Id,     FanId)                                    \
  X(Parameter, 259, config, Config, Kiv::Ptr<Environment::Cooling::FanConfig>) \
  X(Parameter, 260, status, Status, Kiv::Ptr<Environment::Cooling::FanStatus>) \
  X(Key,       0,   fwkKey, FwkKey, FanId, Id)

// The Parameter rows are fixed when the supply is built and refuse later writes, while the Scalar
// and Reference rows can be set at any time. There is no Key row, because the class defines fwkKey
// itself.
#define POWER_SUPPLY_DEVICE_ATTRIBUTES(X)                                                        \
  X(Parameter,  258, slot,                 Slot,                 Kiv::U32)                       \
  X(Parameter,  259, idPromOffset,         IdPromOffset,         Kiv::U64)                       \
  X(Parameter,  260, psmiDeviceOffset,     PsmiDeviceOffset,     Kiv::U64)                       \
  X(Parameter,  261, veshDesc,             VeshDesc,             Kiv::Ptr<SmbusVesh::VeshDesc>)  \
  X(Parameter,  262, generationId,         GenerationId,         Fru::GenerationId)              \
  X(Collection, 263, tempSensor,           TempSensor,           TempSensorId, TempSensor)       \
  X(Collection, 264, fan,                  Fan,                  FanId, Fan)                     \
  X(Reference,  265, powerSupplyEnvStatus, PowerSupplyEnvStatus, Environment::Power::SupplyStatus) \
  X(Scalar,     266, ready,                Ready,                bool, false)
// clang-format on

namespace Hardware::PowerSupply {

// Numbers start at 1, so the default is min: a default of 0 would lie outside the bounds that are
// handed to Identifier, as 5 would.
struct TempSensorId : Kiv::Pattern::Identifier<TempSensorId, Kiv::U8> {
  static constexpr Kiv::U8 min = 1;
  static constexpr Kiv::U8 max = 4;
  explicit TempSensorId(Kiv::U8 value = min)
      : Identifier(value, min, max, "TempSensorId::value < TempSensorId::min or > TempSensorId::max not allowed") {}
  static Kiv::KivType* _fwkType();
};

// A type apart from TempSensorId, though the range is the same, so that a sensor's number cannot
// be passed where a fan's is wanted.
struct FanId : Kiv::Pattern::Identifier<FanId, Kiv::U8> {
  static constexpr Kiv::U8 min = 1;
  static constexpr Kiv::U8 max = 4;
  explicit FanId(Kiv::U8 value = min)
      : Identifier(value, min, max, "FanId::value < FanId::min or > FanId::max not allowed") {}
  static Kiv::KivType* _fwkType();
};

/// One temperature sensor of a supply.
class TempSensor : public Kiv::Entity {
  PATTERN_ENTITY(TempSensor, Kiv::Entity, "Hardware::PowerSupply::TempSensor", TEMP_SENSOR_ATTRIBUTES);
  using Parameters = Kiv::Pattern::List<IdAttr, ConfigAttr, StatusAttr>;

  TempSensor(TempSensorId id, ConfigAttr::Value config, StatusAttr::Value status);
};

/// One fan of a supply.
class Fan : public Kiv::Entity {
  PATTERN_ENTITY(Fan, Kiv::Entity, "Hardware::PowerSupply::Fan", FAN_ATTRIBUTES);
  using Parameters = Kiv::Pattern::List<IdAttr, ConfigAttr, StatusAttr>;

  // Config and status may both be null; the fan then has no more than its number and the name made
  // from it.
  Fan(FanId id, ConfigAttr::Value config, StatusAttr::Value status);
};

/// The configuration of the supply in one slot. It is named after that: `powerSupply3`.
class Device : public Kiv::Entity {
  PATTERN_ENTITY(Device, Kiv::Entity, "Hardware::PowerSupply::Device", POWER_SUPPLY_DEVICE_ATTRIBUTES);
  using Parameters =
      Kiv::Pattern::List<SlotAttr, IdPromOffsetAttr, PsmiDeviceOffsetAttr, VeshDescAttr, GenerationIdAttr>;

  // A derived supply passes these five on and may add parameters of its own after them, as the
  // sixth argument, the slot's configuration, does in the tests.
  Device(Kiv::U32 slot, Kiv::U64 const& idPromOffset, Kiv::U64 const& psmiDeviceOffset,
         Kiv::Ptr<SmbusVesh::VeshDesc> const& veshDesc, Fru::GenerationId generationId);

  // Typed code finds a supply by its slot number. The generic attribute `fwkKey` still reads as
  // the name, so for slot 70000 this returns 70000 and a tool sees "powerSupply70000".
  Kiv::U32 fwkKey() const { return slot_; }

  /// Each finds or creates the member, and throws NameInUseException when it exists with other parameters.
  Kiv::Ptr<TempSensor> tempSensorIs(TempSensorId id, Kiv::Ptr<Environment::Temperature::TempSensorConfig> const& config,
                                    Kiv::Ptr<Environment::Temperature::TempSensorStatus> const& status);
  // Calling this again cannot exchange a fan's config or status, since both are parameters. The
  // old fan has to leave the collection before another can take its id.
  Kiv::Ptr<Fan> fanIs(FanId id, Kiv::Ptr<Environment::Cooling::FanConfig> const& config,
                      Kiv::Ptr<Environment::Cooling::FanStatus> const& status);
};

/// The status of one supply.
class Status : public Kiv::Entity {
  // It stands apart from Device: no row of POWER_SUPPLY_DEVICE_ATTRIBUTES refers to it, and
  // powerSupplyEnvStatus points to the environment's SupplyStatus instead.
  PATTERN_NAMED_ENTITY(Status, "Hardware::PowerSupply::Status", PATTERN_NO_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply
