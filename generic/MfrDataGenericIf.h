/*
 * Declares MfrData's generic interface from its attribute list, so nothing is listed twice here.
 */
#pragma once

#include <model/Vornel/MfrData.h>
#include <pattern/generic/GenericInterface.h>

namespace Hardware::PowerSupply {

class MfrData::GenericIf_ : public Kiv::Pattern::GenericInterface<MfrData> {
  PATTERN_GENERIC_IF(PATTERN_NO_ATTRIBUTES, MFR_DATA_ATTRIBUTES);
};

}  // namespace Hardware::PowerSupply
