/*
 * Completes the adapter class nested in HwPmbusPowerStatusDir from its attribute list, and brings
 * in the adapter of HwPmbusPowerStatus.
 */
#pragma once

#include <model/Vornel/HwPmbusPowerStatusDir.h>
#include <pattern/adapter/Adapter.h>
#include <replication/status/HwPmbusPowerStatusAdapter.h>

namespace Hardware::PowerSupply {

class HwPmbusPowerStatusDir::KivNboAttrLogSa : public Kiv::Pattern::Adapter<HwPmbusPowerStatusDir> {
  PATTERN_ADAPTER(0, HW_PMBUS_POWER_STATUS_DIR_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply
