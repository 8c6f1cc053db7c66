#pragma once

#include <fuzz/Forest.h>

#include <optional>

namespace Fuzz {

enum class Role : Kiv::U8 {
  mirror,
  relay,  ///< It adopts outdated trees, and publishes them onward to an honest reader.
  readOnlyOwner,
  writableOwner,
};

/// What the first two bytes of a fuzzer's input say about the link that receives the rest.
struct Setup {
  static constexpr std::size_t size = 2;
  enum Bit : Kiv::U8 {
    roleBits = 0x3,
    smallBuffer = 0x4,
    noFlowControl = 0x8,
    busy = 0x10,      ///< The victim is still sending its trees when the bytes come.
    meddling = 0x20,  ///< A reactor deletes and destroys things from inside `input`.
  };

  Role role() const { return static_cast<Role>(bits & roleBits); }
  bool has(Bit bit) const { return (bits & bit) != 0; }
  Kiv::Link::Options options() const;

  Kiv::U8 bits;
  Kiv::U8 cut;  ///< The size of the pieces in which the bytes come; 0 for all at once.
};

/// A link with a hostile peer. It aborts the program when the link breaks a promise.
class Victim {
 public:
  explicit Victim(Setup setup);

  Kiv::Link& link() { return *link_; }
  /// Feeds the link, checks it, and then goes on using its trees.
  void suffer(std::span<std::byte const> stream);

 private:
  void feed(std::span<std::byte const> piece);
  void drain();
  void checkReader();

  Setup setup_;
  Forest trees_;
  Kiv::Ptr<Kiv::Entity::Notifiee> meddler_;
  std::optional<Kiv::Link> link_;
  Kiv::Link onward_;
  Kiv::Link reader_;
};

}  // namespace Fuzz
