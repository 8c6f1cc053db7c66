// Two links with a configuration between them, and the small things that tests of whole links share.
#pragma once

#include <support/Links.h>
#include <support/Records.h>
#include <support/Trees.h>

#include <functional>
#include <optional>

namespace Testing {

/// The tree is not published until a test says so, and either link can be destroyed.
struct LinkPair {
  using Config = Hardware::PowerSupply::Pmbus::Config;
  using Supply = Hardware::PowerSupply::Pmbus::PmbusDevice;

  /// Replaces both links with new ones.
  void connect(Kiv::Link::Options const& options = {}) {
    owner.emplace(options);
    reader.emplace(options);
  }
  void publish(Kiv::Access access = Kiv::Access::readOnly) {
    owner->publish(config, access);
    sync();
  }
  void sync() { settle(*owner, *reader); }
  /// Carries what the owner has to say, and returns it.
  std::vector<Record> overhear() {
    Bytes heard;
    for (auto bytes = owner->output(); !bytes.empty(); bytes = owner->output()) {
      heard.add(Bytes(bytes));
      reader->input(bytes);
      owner->outputSent(bytes.size());
    }
    return decode(heard);
  }
  Kiv::Ptr<Config> mirror() const { return reader->mirror<Config>("chassis"); }

  static Kiv::Ptr<Supply> supplyIn(Kiv::Ptr<Config> const& root, Kiv::U32 slot, Kiv::U32 generation = 1,
                                   Kiv::Ptr<SmbusVesh::VeshDesc> const& descriptor = nullptr,
                                   Kiv::Ptr<Hardware::PowerSupplySlot::Config> const& slotConfig = nullptr) {
    return root->powerSupplyIs(slot, 0x50, 0, descriptor, Fru::GenerationId(generation), slotConfig);
  }
  static Kiv::Ptr<SmbusVesh::VeshDesc> descriptorIn(Kiv::Ptr<Config> const& root, Kiv::Name const& name,
                                                    Kiv::Ptr<Hardware::SmbusDevice> const& device = nullptr) {
    using namespace Hardware;
    return root->veshDescIs(name, device, DovexAccelId(1), SmbusId(2), SmbusDeviceId(0x58), smbusAddrSizeOneByte, false,
                            smbusDelayNone, smbusDelay1ms, false, smbusTimeoutDefault, DovexAgentId(3));
  }

  Kiv::Ptr<Config> const config = Hardware::PowerSupply::Pmbus::configFactory("chassis");
  std::optional<Kiv::Link> owner{std::in_place};
  std::optional<Kiv::Link> reader{std::in_place};
};

/// Calls `react` whenever a supply's `directM` has changed.
inline Kiv::Ptr<Kiv::Entity::Notifiee> whenDirectMChanges(Kiv::Ptr<LinkPair::Supply> const& supply,
                                                          std::function<void()> react) {
  struct Reactor : LinkPair::Supply::Notifiee {
    void onDirectM() override { react(); }
    std::function<void()> react;
  };
  auto const reactor = Kiv::create<Reactor>();
  reactor->react = std::move(react);
  reactor->notifierIs(supply);
  reactor->isRegisteredNotifieeIs(true);
  return reactor;
}

/// Calls `react` with the slot of each supply that has come or gone.
inline Kiv::Ptr<Kiv::Entity::Notifiee> whenSuppliesChange(Kiv::Ptr<LinkPair::Config> const& config,
                                                          std::function<void(Kiv::U32)> react) {
  struct Reactor : LinkPair::Config::Notifiee {
    void onPowerSupply(Kiv::U32 slot) override { react(slot); }
    std::function<void(Kiv::U32)> react;
  };
  auto const reactor = Kiv::create<Reactor>();
  reactor->react = std::move(react);
  reactor->notifierIs(config);
  reactor->isRegisteredNotifieeIs(true);
  return reactor;
}

/// Tells whether an entity is still alive, without keeping it so.
class Lifeline {
 public:
  explicit Lifeline(Kiv::Ptr<Kiv::Entity> const& entity) {
    watcher_->isWeakReferenceIs(true);
    watcher_->notifierIs(entity);
  }
  bool alive() const { return watcher_->rawNotifier() != nullptr; }

 private:
  Kiv::Ptr<Kiv::Entity::Notifiee> watcher_ = Kiv::create<Kiv::Entity::Notifiee>();
};

/// The text of the Kiv::Exception with which `link` refuses the bytes.
inline std::string refusal(Kiv::Link& link, std::span<std::byte const> bytes) {
  try {
    link.input(bytes);
    return "accepted";
  } catch (Kiv::Exception const& error) {
    return error.what();
  }
}

}  // namespace Testing
