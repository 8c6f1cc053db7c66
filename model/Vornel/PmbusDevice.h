#pragma once

#include <model/Vornel/HwPmbusPowerStatus.h>
#include <model/Vornel/PmbusEncoding.h>
#include <model/Vornel/ValidRegisterValues.h>
#include <siblings/PowerSupply.h>
#include <siblings/PowerSupplySlot.h>

// PmbusDevice's attributes. Ids are on the wire: never renumber.
// clang-format off
#define PMBUS_DEVICE_ATTRIBUTES(X)                                                                                                       \
  X(Parameter,  386, slotConfig,                            SlotConfig,                            Kiv::Ptr<PowerSupplySlot::Config>)    \
  X(Scalar,     387, directM,                               DirectM,                               Kiv::U16, 0)                          \
  X(Scalar,     388, directB,                               DirectB,                               Kiv::U16, 0)                          \
  X(Scalar,     389, directR,                               DirectR,                               Kiv::U8, 0)                           \
  X(Scalar,     390, tempSensorEncoding,                    TempSensorEncoding,                    PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     391, fanCommandEncoding,                    FanCommandEncoding,                    PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     392, readFanSpeedEncoding,                  ReadFanSpeedEncoding,                  PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     393, inputVoltageEncoding,                  InputVoltageEncoding,                  PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     394, inputCurrentEncoding,                  InputCurrentEncoding,                  PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     395, inputPowerEncoding,                    InputPowerEncoding,                    PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     396, outputCurrentEncoding,                 OutputCurrentEncoding,                 PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     397, outputPowerEncoding,                   OutputPowerEncoding,                   PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     398, overTempEncoding,                      OverTempEncoding,                      PmbusEncoding, pmbusEncodingLinear11) \
  X(Scalar,     399, extraDelays,                           ExtraDelays,                           bool, false)                          \
  X(Scalar,     400, checkRegisterValidity,                 CheckRegisterValidity,                 bool, false)                          \
  X(Collection, 401, validRegisterValues,                   ValidRegisterValues,                   Kiv::String8, ValidRegisterValues)    \
  X(Scalar,     402, powerLossMask,                         PowerLossMask,                         Kiv::U16, 0x0840)                     \
  X(ValueSet,   403, powerLossValues,                       PowerLossValues,                       Kiv::U16)                             \
  X(Scalar,     404, pollInterval,                          PollInterval,                          double, 0.0)                          \
  X(Reference,  405, pmbusStatus,                           PmbusStatus,                           HwPmbusPowerStatus)                   \
  X(Scalar,     406, outputCurrentCanSignalFailure,         OutputCurrentCanSignalFailure,         bool, false)                          \
  X(Scalar,     407, outputCurrentSignaledPotentialFailure, OutputCurrentSignaledPotentialFailure, bool, false)                          \
  X(Scalar,     408, outputCurrentSignaledFailureCount,     OutputCurrentSignaledFailureCount,     Kiv::U8, 0)                           \
  X(Scalar,     409, fanFailureAndPowerLossDifferentiator,  FanFailureAndPowerLossDifferentiator,  bool, false)                          \
  X(Scalar,     410, sendByteSupported,                     SendByteSupported,                     bool, false)                          \
  X(Scalar,     411, cmlFaultsLenient,                      CmlFaultsLenient,                      bool, false)                          \
  X(Counter,    412, consecutiveCmlFaults,                  ConsecutiveCmlFaults,                  Kiv::U8, 0)                           \
  X(Scalar,     413, maxConsecutiveCmlFaults,               MaxConsecutiveCmlFaults,               Kiv::U8, 10)                          \
  X(Scalar,     414, voltageWarningsLenient,                VoltageWarningsLenient,                bool, false)                          \
  X(Counter,    415, consecutiveVoutFaults,                 ConsecutiveVoutFaults,                 Kiv::U8, 0)                           \
  X(Scalar,     416, maxConsecutiveVoutFaults,              MaxConsecutiveVoutFaults,              Kiv::U8, 10)                          \
  X(Counter,    417, consecutiveVinFaults,                  ConsecutiveVinFaults,                  Kiv::U8, 0)                           \
  X(Scalar,     418, maxConsecutiveVinFaults,               MaxConsecutiveVinFaults,               Kiv::U8, 10)                          \
  X(Scalar,     419, fanWarningsLenient,                    FanWarningsLenient,                    bool, false)                          \
  X(Counter,    420, consecutiveFanWarnings,                ConsecutiveFanWarnings,                Kiv::U8, 0)                           \
  X(Scalar,     421, maxConsecutiveFanWarnings,             MaxConsecutiveFanWarnings,             Kiv::U8, 3)                           \
  X(Scalar,     422, overTempLenientDelay,                  OverTempLenientDelay,                  double, 0.0)                          \
  X(Scalar,     423, fanOperation,                          FanOperation,                          bool, false)                          \
  X(Scalar,     424, negativeVinAllowed,                    NegativeVinAllowed,                    bool, false)
// clang-format on

namespace Hardware::PowerSupply::Pmbus {

/// The configuration of one PMBus power supply. It stores and notifies; it interprets nothing and checks no
/// range. Times are in seconds. A counter's `Inc` wraps round, and does not look at the counter's maximum.
class PmbusDevice : public Device {
  PATTERN_ENTITY(PmbusDevice, Device, "Hardware::PowerSupply::Pmbus::PmbusDevice", PMBUS_DEVICE_ATTRIBUTES);
  using Parameters = Kiv::Pattern::Joined<Device::Parameters, Kiv::Pattern::List<SlotConfigAttr>>;

  /// `pollInterval` starts as that of `slotConfig`, if there is one, and does not follow it afterwards.
  PmbusDevice(Kiv::U32 slot, Kiv::U64 const& idPromOffset, Kiv::U64 const& psmiDeviceOffset,
              Kiv::Ptr<SmbusVesh::VeshDesc> const& veshDesc, Fru::GenerationId generationId,
              Kiv::Ptr<PowerSupplySlot::Config> const& slotConfig);

  /// Finds or creates the table of that register; only a new one is notified.
  Kiv::Ptr<ValidRegisterValues> validRegisterValuesIs(Kiv::String8 regName);
};

}  // namespace Hardware::PowerSupply::Pmbus
