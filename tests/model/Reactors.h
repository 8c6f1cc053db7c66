// Reactors that write down what they hear, and small entities for them to watch.
#pragma once

#include <InvPmbus.h>
#include <Vornel.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace Testing {

using namespace Hardware;
using namespace Hardware::PowerSupply;
using Kiv::create;
using Kiv::Ptr;
using Pmbus::PmbusDevice;
using testing::ElementsAre;
using testing::IsEmpty;

// Records what reactors hear as lines of text, so that a test can compare a whole sequence of
// notifications at once. A Listener puts its label before a line, appends it to a shared Log and
// then runs an optional callback, which may throw to bring the exception handler into play.
// ModelTest owns one Log, a configuration and a device, and its listen() ties a new reactor to an
// entity and to that log. Taking the lines empties the log, so an expectation covers only what was
// heard since the one before.
class Log {
 public:
  void add(Kiv::String8 const& line) { lines_.emplace_back(line.view()); }
  /// The lines since the last call.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> lines_;
};

/// The base of a reactor on an E. Each handler that it overrides adds a line to the log and then runs `then`.
template <class E>
struct Listener : E::Notifiee {
  // The line goes in before `then` runs, so a callback that throws still leaves its line ahead of
  // the "threw" line.
  void hear(Kiv::String8 const& line) {
    log->add(label + line);
    if (then) then();
  }
  void onIsNondestructing() override { hear("isNondestructing"); }
  void onZeroReferences() override { hear("zeroReferences"); }
  void onNotificationException(Kiv::AttributeId id) override {
    log->add(label + "threw " + std::to_string(id));
    // A bare throw passes on the exception being handled, so `rethrows` works only when this
    // handler is called from within a catch block.
    if (rethrows) throw;
  }

  // Not owned, and used without a null check: it must be set before the first notification and
  // must outlive the last one.
  Log* log = nullptr;
  Kiv::String8 label;
  std::function<void()> then;
  bool rethrows = false;
};

struct DeviceListener : Listener<PmbusDevice> {
  void onDirectM() override { hear("directM"); }
  void onPollInterval() override { hear("pollInterval"); }
  void onPmbusStatus() override { hear("pmbusStatus"); }
  void onConsecutiveCmlFaults() override { hear("consecutiveCmlFaults"); }
  void onPowerLossValues(Kiv::U16 key) override { hear("powerLossValues " + std::to_string(key)); }
  void onValidRegisterValues(Kiv::String8 key) override { hear("validRegisterValues " + key); }
  void onFan(FanId id) override { hear("fan " + std::to_string(id.value())); }
};

struct ConfigListener : Listener<Pmbus::Config> {
  void onPowerSupply(Kiv::U32 slot) override { hear("powerSupply " + std::to_string(slot)); }
  void onPowerFuseRelay(Kiv::Name name) override { hear("powerFuseRelay " + name); }
  void onVeshDesc(Kiv::Name name) override { hear("veshDesc " + name); }
};

struct MfrDataListener : Listener<MfrData> {
  void onBuf() override { hear(notifier()->buf() ? "buf" : "no buf"); }
};

struct RelayListener : Listener<Inventory::Pmbus::PowerFuseRelay> {
  void onReceiver() override {
    auto const receiver = notifier()->receiver();
    hear(receiver ? "receiver " + receiver->fullName() : "no receiver");
  }
};

inline void fail() { throw 0; }

inline Ptr<PmbusDevice> newDevice(Kiv::U32 slot = 1) {
  return create<PmbusDevice>(slot, 0U, 0U, nullptr, Fru::GenerationId(), nullptr);
}

inline Ptr<SmbusVesh::VeshDesc> addVeshDesc(Pmbus::Config& config, Kiv::Name const& name,
                                            Ptr<SmbusDevice> const& device = nullptr, Kiv::U8 bus = 0) {
  return config.veshDescIs(name, device, DovexAccelId(), SmbusId(bus), SmbusDeviceId(), smbusAddrSizeNone, false,
                           smbusDelayNone, smbusDelayNone, false, smbusTimeoutDefault, DovexAgentId());
}

class ModelTest : public testing::Test {
 protected:
  /// A registered reactor. It is weak, so the entity can die before it.
  template <class Reactor = DeviceListener>
  Ptr<Reactor> listen(Ptr<Kiv::Entity> const& entity, Kiv::String8 const& label = {}) {
    auto reactor = create<Reactor>();
    reactor->log = &log;
    reactor->label = label;
    reactor->isWeakReferenceIs(true);
    reactor->notifierIs(entity);
    // Registration comes last, so that a handler called from here on finds its log and label in
    // place.
    reactor->isRegisteredNotifieeIs(true);
    return reactor;
  }

  // Declared first and so destroyed last: a reactor that hears something while `device` or
  // `config` goes away still has a log to write to.
  Log log;
  Ptr<Pmbus::Config> config = Pmbus::configFactory("config");
  Ptr<PmbusDevice> device = newDevice();
};

}  // namespace Testing
