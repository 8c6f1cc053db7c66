// The model of field-replaceable units.
#pragma once

#include <pattern/entity/Identifier.h>

namespace Fru {

/// Tells one insertion of a unit into its slot from the next.
struct GenerationId : Kiv::Pattern::Identifier<GenerationId, Kiv::U32> {
  explicit GenerationId(Kiv::U32 value = 0) : Identifier(value) {}
  static Kiv::KivType* _fwkType();
};

using Kiv::Pattern::valueToStrep;

}  // namespace Fru
