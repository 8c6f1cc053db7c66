/*
 * Completes the adapter class nested in MfrData; the HwPmbusPowerStatus adapter header includes
 * it.
 */
#pragma once

#include <model/Vornel/MfrData.h>
#include <pattern/adapter/Adapter.h>

namespace Hardware::PowerSupply {

class MfrData::KivNboAttrLogSa : public Kiv::Pattern::Adapter<MfrData> {
  PATTERN_ADAPTER(0, MFR_DATA_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply
