#pragma once

#include <simulation/Dice.h>
#include <support/Trees.h>

#include <array>

namespace Testing {

/// The roots of one process. A mirror has each only once it has arrived.
struct Trees {
  static constexpr std::size_t count = 4;

  Kiv::Ptr<Kiv::Entity> root(std::size_t index) const {
    return std::array<Kiv::Ptr<Kiv::Entity>, count>{config, spare, status, relay}[index];
  }

  Kiv::Ptr<Hardware::PowerSupply::Pmbus::Config> config;
  /// A second configuration, whose descriptors the first may refer to.
  Kiv::Ptr<Hardware::PowerSupply::Pmbus::Config> spare;
  Kiv::Ptr<Hardware::PowerSupply::HwPmbusPowerStatusDir> status;
  Kiv::Ptr<Inventory::Pmbus::PowerFuseRelay> relay;
};

/// Changes one process's trees at random, over so few keys that they collide.
class Writer {
 public:
  Writer(Dice& dice, Trees const& trees) : dice_(dice), trees_(trees) {}
  Writer(Writer const&) = delete;
  Writer& operator=(Writer const&) = delete;
  ~Writer();

  void change();
  /// Gets rid of references to removed entities: what those show at the other end is not promised.
  void dropDanglingReferences();

 private:
  using Config = Hardware::PowerSupply::Pmbus::Config;
  using PmbusDevice = Hardware::PowerSupply::Pmbus::PmbusDevice;

  void changeConfig(Config& config);
  void changeDescriptor(Config& config);
  void changeSupply(PmbusDevice& supply);
  void changeStatus();
  void changeItem(Hardware::PowerSupply::MfrData& item);
  void changeRelay();
  void changeScalar(Kiv::Ptr<Kiv::Entity> const& entity);

  Kiv::Ptr<Kiv::GenericIf> valueOf(Kiv::KivType const& type);
  Kiv::Name name();
  Kiv::String8 text();
  Kiv::Ptr<SmbusVesh::VeshDesc> descriptor();
  template <class T>
  Kiv::Ptr<T> outsider();
  template <class Create, class Remove>
  void createOrRemove(Create const& create, Remove const& remove);
  void linger(Kiv::Ptr<Kiv::Entity> const& removed);

  Dice& dice_;
  Trees const& trees_;
  std::array<Kiv::Ptr<Kiv::Entity>, 4> lingering_;  // removed, but alive and still written to
  std::vector<Kiv::Ptr<Kiv::Entity>> outsiders_;    // in no tree, and shared between members
  std::vector<Kiv::Ptr<Kiv::Entity>> pinned_;
};

}  // namespace Testing
