#pragma once

#include <model/Vornel/MfrData.h>
#include <siblings/PowerSupply.h>

// HwPmbusPowerStatus's attributes. Ids are on the wire: never renumber.
// clang-format off
#define HW_PMBUS_POWER_STATUS_ATTRIBUTES(X)                            \
  X(Collection, 258, mfrData,       MfrData,       Kiv::Name, MfrData) \
  X(Scalar,     259, statusWord,    StatusWord,    Kiv::U16, 0)        \
  X(Scalar,     260, statusVout,    StatusVout,    Kiv::U8, 0)         \
  X(Scalar,     261, statusIout,    StatusIout,    Kiv::U8, 0)         \
  X(Scalar,     262, statusInput,   StatusInput,   Kiv::U8, 0)         \
  X(Scalar,     263, statusTemp,    StatusTemp,    Kiv::U8, 0)         \
  X(Scalar,     264, statusCml,     StatusCml,     Kiv::U8, 0)         \
  X(Scalar,     265, statusOther,   StatusOther,   Kiv::U8, 0)         \
  X(Scalar,     266, statusMfr,     StatusMfr,     Kiv::U8, 0)         \
  X(Scalar,     267, statusFans1_2, StatusFans1_2, Kiv::U8, 0)         \
  X(Scalar,     268, statusFans3_4, StatusFans3_4, Kiv::U8, 0)         \
  X(Key,        0,   fwkKey,        FwkKey,        Kiv::Name, Name)
// clang-format on

namespace Hardware::PowerSupply {

/// The images of one supply's PMBus status registers, and its manufacturer data.
class HwPmbusPowerStatus : public Status {
  PATTERN_ENTITY(HwPmbusPowerStatus, Status, "Hardware::PowerSupply::HwPmbusPowerStatus",
                 HW_PMBUS_POWER_STATUS_ATTRIBUTES);

  explicit HwPmbusPowerStatus(Kiv::Name name) : Status(std::move(name)) {}

  /// Finds or creates the item. Throws NameInUseException, and changes nothing, when it has another `addr`.
  Kiv::Ptr<MfrData> mfrDataIs(Kiv::Name name, Kiv::U8 addr);
};

}  // namespace Hardware::PowerSupply
