/*
 * Completes the adapter class nested in HwPmbusPowerStatus from its attribute list, and brings in
 * the adapter of MfrData.
 */
#pragma once

#include <model/Vornel/HwPmbusPowerStatus.h>
#include <pattern/adapter/Adapter.h>
#include <replication/status/MfrDataAdapter.h>
#include <siblings/Adapters.h>

namespace Hardware::PowerSupply {

class HwPmbusPowerStatus::KivNboAttrLogSa : public Kiv::Pattern::Adapter<HwPmbusPowerStatus> {
  PATTERN_ADAPTER(1, HW_PMBUS_POWER_STATUS_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply
