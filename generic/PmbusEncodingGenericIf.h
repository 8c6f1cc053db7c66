/*
 * Declares the generic interface of the PmbusEncoding enumeration as a class beside it, which only
 * inherits its base's constructors.
 */
#pragma once

#include <model/Vornel/PmbusEncoding.h>
#include <pattern/generic/EnumerationInterface.h>

namespace Hardware::PowerSupply::Pmbus {

class PmbusEncoding_GenericIf_ : public Kiv::Pattern::EnumerationInterface<PmbusEncoding> {
 public:
  using EnumerationInterface::EnumerationInterface;
};

}  // namespace Hardware::PowerSupply::Pmbus
