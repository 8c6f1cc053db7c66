#pragma once

#include <model/Vornel/HwPmbusPowerStatus.h>

// HwPmbusPowerStatusDir's attributes. Ids are on the wire: never renumber.
// clang-format off
#define HW_PMBUS_POWER_STATUS_DIR_ATTRIBUTES(X)                               \
  X(Collection, 258, pmbusStatus, PmbusStatus, Kiv::Name, HwPmbusPowerStatus)
// clang-format on

namespace Hardware::PowerSupply {

/// The root of the status tree: one member for each power supply.
class HwPmbusPowerStatusDir : public Kiv::Entity {
  PATTERN_NAMED_ENTITY(HwPmbusPowerStatusDir, "Hardware::PowerSupply::HwPmbusPowerStatusDir",
                       HW_PMBUS_POWER_STATUS_DIR_ATTRIBUTES);

  /// Finds or creates the member; only a new one is notified.
  Kiv::Ptr<HwPmbusPowerStatus> pmbusStatusIs(Kiv::Name name);
};

/// A new, empty root that nothing else holds.
Kiv::Ptr<HwPmbusPowerStatusDir> hwPmbusPowerStatusDirFactory(Kiv::Name name);

}  // namespace Hardware::PowerSupply
