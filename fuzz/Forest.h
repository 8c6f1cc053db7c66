#pragma once

#include <Kiv/Link.h>
#include <support/Trees.h>

#include <array>

namespace Fuzz {

/// One root of each kind.
struct Forest {
  /// Small trees with every kind of attribute in them.
  static Forest sample();
  /// What has arrived on `link` of a sample; a root that has not is null.
  static Forest mirroredBy(Kiv::Link const& link);

  std::array<Kiv::Ptr<Kiv::Entity>, 3> roots() const { return {config, status, relay}; }
  void publishOn(Kiv::Link& link, Kiv::Access access) const;
  /// Changes, removes and replaces something of every kind, whatever the trees hold by now.
  void edit() const;
  std::string dump() const;

  Kiv::Ptr<Hardware::PowerSupply::Pmbus::Config> config;
  Kiv::Ptr<Hardware::PowerSupply::HwPmbusPowerStatusDir> status;
  Kiv::Ptr<Inventory::Pmbus::PowerFuseRelay> relay;
};

}  // namespace Fuzz
