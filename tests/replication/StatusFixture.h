// What the tests of the status and inventory types share.
#pragma once

#include <gmock/gmock.h>
#include <support/Links.h>
#include <support/Trees.h>

#include <functional>
#include <random>

namespace Testing {

using InventoryRelay = Inventory::Pmbus::PowerFuseRelay;

/// Bytes of every value, NUL first, that do not repeat: a piece out of place shows.
inline std::string noise(std::size_t size, unsigned seed = 1) {
  std::minstd_rand random(seed);
  std::string text(size, '\0');
  for (std::size_t at = 1; at < size; ++at) text[at] = static_cast<char>(random() >> 8);
  return text;
}

/// Notes the name of each attribute of which the entity's reactors hear, and then calls `react`.
class ChangeLog : public Kiv::GenericIf::Observer {
 public:
  explicit ChangeLog(Kiv::Ptr<Kiv::Entity> const& entity, std::function<void()> react = nullptr)
      : entity_(Kiv::KivType::genericIf(entity.get(), true)), react_(std::move(react)) {
    notifierIs(entity_);
  }

  void onAttribute(Kiv::AttributeId id, Kiv::Ptr<Kiv::GenericIf const> const&) override {
    names_.emplace_back(entity_->attributeString(id).view());
    if (react_) react_();
  }

  std::vector<std::string> take() { return std::exchange(names_, {}); }

 private:
  Kiv::Ptr<Kiv::GenericIf> entity_;
  std::function<void()> react_;
  std::vector<std::string> names_;
};

/// A status tree with one item, an inventory relay, and a link that has not published them yet.
/// The parameters are the writers' path and the buffer size.
class StatusFixture : public testing::TestWithParam<std::tuple<bool, std::size_t>> {
 public:
  static auto everyLink() { return testing::Combine(testing::Bool(), testing::Values(256, 256 * 1024)); }

 protected:
  using Dir = Hardware::PowerSupply::HwPmbusPowerStatusDir;

  static Kiv::Link::Options options() {
    return {.bufferSize = std::get<1>(GetParam()), .flowControlled = std::get<0>(GetParam())};
  }
  /// The bytes of a text that one record carries.
  static std::size_t pieceSize() { return options().bufferSize == 256 ? 92 : 32732; }
  static auto itemAt(Kiv::Link const& link) { return link.mirror<Dir>("status")->pmbusStatus("psu")->mfrData("log"); }

  void publish(Kiv::Access access = Kiv::Access::readOnly) {
    owner.publish(dir, access);
    owner.publish(relay, access);
    settle(owner, reader);
  }

  /// Fills the owner's buffer, so that what is changed next is held back.
  void stall() {
    for (std::size_t bytes = 0; bytes < options().bufferSize; bytes += 28) {
      status->statusWordIs(static_cast<Kiv::U16>(status->statusWord() + 1));
    }
  }

  /// Carries what is owed, and expects equal trees and a mirror that has nothing to say.
  void expectMirrored() {
    carry(owner, reader);
    // Not EXPECT_EQ, which would print megabytes.
    EXPECT_TRUE(dump(reader.mirror<Dir>("status")) == dump(dir));
    EXPECT_TRUE(dump(reader.mirror<InventoryRelay>("relay")) == dump(relay));
    EXPECT_EQ(carry(reader, owner), 0U);
    EXPECT_EQ(owner.lastError() + reader.lastError(), "");
  }

  Kiv::Ptr<Dir> dir = Hardware::PowerSupply::hwPmbusPowerStatusDirFactory("status");
  Kiv::Ptr<Hardware::PowerSupply::HwPmbusPowerStatus> status = dir->pmbusStatusIs("psu");
  Kiv::Ptr<Hardware::PowerSupply::MfrData> item = status->mfrDataIs("log", 0xdc);
  Kiv::Ptr<InventoryRelay> relay = Kiv::create<InventoryRelay>("relay");
  Kiv::Link owner{options()};
  Kiv::Link reader{options()};
};

}  // namespace Testing
