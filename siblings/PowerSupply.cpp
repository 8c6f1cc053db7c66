/*
 * Builds a supply with its sensors and fans, and derives each entity's name from its number. The
 * constructors only name the entity and store their arguments. Sensors and fans are added through
 * tempSensorIs and fanIs, which leave the work to findOrCreate on the supply's own collections.
 */
#include <siblings/PowerSupply.h>

namespace Hardware::PowerSupply {
namespace {

// Widening to U32 makes a one-byte id print as a number: FanId 3 gives "fan3", not a character.
Kiv::Name numbered(char const* stem, Kiv::U32 number) { return stem + std::to_string(number); }

}  // namespace

TempSensor::TempSensor(TempSensorId id, ConfigAttr::Value config, StatusAttr::Value status)
    : Entity(numbered("tempSensor", id.value())), id_(id), config_(std::move(config)), status_(std::move(status)) {}

Fan::Fan(FanId id, ConfigAttr::Value config, StatusAttr::Value status)
    : Entity(numbered("fan", id.value())), id_(id), config_(std::move(config)), status_(std::move(status)) {}

// The generation plays no part in the name, so two insertions into slot 3 are both `powerSupply3`.
Device::Device(Kiv::U32 slot, Kiv::U64 const& idPromOffset, Kiv::U64 const& psmiDeviceOffset,
               Kiv::Ptr<SmbusVesh::VeshDesc> const& veshDesc, Fru::GenerationId generationId)
    : Entity(numbered("powerSupply", slot)),
      slot_(slot),
      idPromOffset_(idPromOffset),
      psmiDeviceOffset_(psmiDeviceOffset),
      veshDesc_(veshDesc),
      generationId_(generationId) {}

Kiv::Ptr<TempSensor> Device::tempSensorIs(TempSensorId id,
                                          Kiv::Ptr<Environment::Temperature::TempSensorConfig> const& config,
                                          Kiv::Ptr<Environment::Temperature::TempSensorStatus> const& status) {
  return Kiv::Pattern::findOrCreate<TempSensorAttr>(*this, {id, config, status});
}

Kiv::Ptr<Fan> Device::fanIs(FanId id, Kiv::Ptr<Environment::Cooling::FanConfig> const& config,
                            Kiv::Ptr<Environment::Cooling::FanStatus> const& status) {
  // The braces must keep the order of Fan's Parameters: id, config, status.
  return Kiv::Pattern::findOrCreate<FanAttr>(*this, {id, config, status});
}

}  // namespace Hardware::PowerSupply
