// Random changes, stalls and reconnects, after which every process must hold the same trees.
// PMBUS_SEED and PMBUS_SEEDS give the first seed and their number.

#include <gtest/gtest.h>
#include <simulation/Writer.h>
#include <support/Heap.h>
#include <support/Links.h>
#include <support/Records.h>

#include <cstdlib>
#include <list>
#include <optional>

namespace Testing {
namespace {

using namespace Hardware::PowerSupply;
using Kiv::Link;

// Throws instead of using a gtest assertion, so that the test at the end can catch it and add the
// seed to replay.
void require(bool condition, std::string const& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

std::string lineAround(std::string const& text, std::size_t at) {
  // At 0 there is nothing before to search, and at - 1 would wrap. On the first line rfind finds
  // nothing, and npos + 1 gives 0. In "ab\ncd" with at = 4 the newline is at 2, so the line starts
  // at 3.
  std::size_t const start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
  return text.substr(start, std::min<std::size_t>(text.find('\n', start) - start, 200));
}

void requireEqual(std::string const& written, std::string const& mirrored) {
  if (written == mirrored) return;
  // The four-iterator form stops at the end of the shorter text, so the offset is valid in both
  // even when one is a prefix of the other.
  auto const at = std::mismatch(written.begin(), written.end(), mirrored.begin(), mirrored.end()).first;
  auto const offset = static_cast<std::size_t>(at - written.begin());
  require(false,
          "the writer has\n  " + lineAround(written, offset) + "\nbut a mirror has\n  " + lineAround(mirrored, offset));
}

/// A link that remembers what it has been given, to show what a passive peer wrote.
struct End : Link {
  using Link::Link;
  void input(std::span<std::byte const> bytes) {
    if (listening) heard.add(Bytes(bytes));
    Link::input(bytes);
  }
  bool listening = false;
  Bytes heard;
};

/// The links between two processes. The roots are published one by one, in any order.
class Connection {
 public:
  Connection(Dice& dice, Trees& source, Trees& mirror, Link::Access access)
      : dice_(dice), source_(source), mirror_(mirror), access_(access) {
    reconnect();
  }

  // Replaces both ends, so whatever was in flight is lost and the roots must be published again.
  // The trees survive: the new far end adopts the roots that the mirror already has.
  void reconnect() {
    near_.emplace(options());
    far_.emplace(options());
    published_ = {};
    pace_ = dice_.of({8U, 60U, 400U, 3000U});
    for (std::size_t i = 0; i < Trees::count; ++i) {
      if (mirror_.root(i)) far_->adopt(mirror_.root(i));
    }
    writerIsMirror(false);
  }

  // The end on the writer's side listens, since what it is given comes from the passive process.
  void writerIsMirror(bool isMirror) {
    near_->listening = !isMirror;
    far_->listening = isMirror;
  }

  void step() {
    if (dice_.oneIn(4)) publish(dice_.below(Trees::count));
    // A stall of up to 59 steps. It is not reset by a reconnect.
    if (dice_.oneIn(40)) stalledFor_ = dice_.below(60);
    if (stalledFor_ != 0) {
      --stalledFor_;
      // Output is produced but not carried, so a stalled link can fill its buffer while changes go
      // on.
      if (dice_.oneIn(8)) near_->output();
      return;
    }
    carryBothWays(dice_.below(pace_));
  }

  /// Publishes and carries whatever is left, and returns the number of bytes.
  std::size_t flush(std::size_t limit) {
    for (std::size_t i = 0; i < Trees::count; ++i) publish(i);
    return carryBothWays(limit);
  }

  void checkAtRest() {
    for (End* const end : {&*near_, &*far_}) {
      require(end->lastError().empty(), std::string("link error: ") + end->lastError().c_str());
      // A writable mirror that has written entities of its own tells when they die; no more than that.
      for (Record const& record : decode(std::exchange(end->heard, {}))) {
        require(access_ == Link::Access::writable && record.attribute == Kiv::NboAttrLog::RecordId::release,
                "a passive end wrote " + testing::PrintToString(record));
      }
    }
  }

 private:
  Link::Options options() {
    // Rolled in a statement of its own, apart from the roll below, to keep the order of rolls
    // fixed.
    std::size_t const bufferSize = dice_.of({256U, 256U, 300U, 700U, 4096U, 60'000U, 256U * 1024});
    return {.bufferSize = bufferSize, .flowControlled = dice_.oneIn(2)};
  }

  void publish(std::size_t index) {
    // The flag is set only if the root exists. In a chain the source is itself a mirror and may
    // not have the root yet; then a later call tries again.
    if (source_.root(index) && !std::exchange(published_[index], true)) near_->publish(source_.root(index), access_);
  }

  std::size_t carryBothWays(std::size_t limit) {
    std::size_t const there = carry(*near_, *far_, limit);
    std::size_t const back = carry(*far_, *near_, limit);
    // Taken over once and then kept, so that the mirror's trees outlive the link that brought
    // them.
    if (!mirror_.config) mirror_.config = far_->mirror<Pmbus::Config>("config");
    if (!mirror_.spare) mirror_.spare = far_->mirror<Pmbus::Config>("spare");
    if (!mirror_.status) mirror_.status = far_->mirror<HwPmbusPowerStatusDir>("status");
    if (!mirror_.relay) mirror_.relay = far_->mirror<Inventory::Pmbus::PowerFuseRelay>("relay");
    return there + back;
  }

  Dice& dice_;
  Trees& source_;
  Trees& mirror_;
  Link::Access access_;
  std::optional<End> near_;
  std::optional<End> far_;
  std::array<bool, Trees::count> published_{};
  std::size_t pace_ = 0;
  std::size_t stalledFor_ = 0;
};

class Simulation {
 public:
  explicit Simulation(Kiv::U64 seed) : dice_(seed) {
    trees_[0] = {Pmbus::configFactory("config"), Pmbus::configFactory("spare"), hwPmbusPowerStatusDirFactory("status"),
                 Kiv::create<Inventory::Pmbus::PowerFuseRelay>("relay")};
    connections_.emplace_back(dice_, trees_[0], trees_[1],
                              shape_ == Shape::takingTurns ? Link::Access::writable : Link::Access::readOnly);
    // Both shapes have three processes. In a chain the second link starts from the first mirror,
    // trees_[1], otherwise from the owner, trees_[0].
    if (shape_ == Shape::twoMirrors || shape_ == Shape::chain) {
      connections_.emplace_back(dice_, trees_[shape_ == Shape::chain ? 1 : 0], trees_[2], Link::Access::readOnly);
    }
  }

  void run() {
    for (int round = 0; round < 5; ++round) {
      for (Kiv::U32 steps = dice_.below(200); steps != 0; --steps) step();
      rest();
      if (shape_ == Shape::takingTurns) {
        // The turn may change only after a rest, when both sides are equal and nothing is under
        // way.
        mirrorsTurn_ = dice_.oneIn(2);
        connections_.front().writerIsMirror(mirrorsTurn_);
      }
    }
  }

 private:
  enum class Shape { oneMirror, twoMirrors, chain, takingTurns };

  Writer& writer() { return mirrorsTurn_ ? mirrorWriter_ : ownerWriter_; }

  void step() {
    writer().change();
    for (Connection& connection : connections_) {
      if (dice_.oneIn(150)) {
        connection.reconnect();
        mirrorsTurn_ = false;  // the owner's sync is a turn of the owner's
      }
      connection.step();
    }
  }

  void rest() {
    writer().dropDanglingReferences();
    constexpr std::size_t quietWithin = 4 * 1024 * 1024;
    std::size_t total = 0;
    // before starts at 1 so that the loop is entered with a total of 0. It ends after a round in
    // which no link carried a byte. One round may not do, since what one link delivers can give
    // another something to send.
    for (std::size_t before = 1; total != before;) {
      before = total;
      for (Connection& connection : connections_) total += connection.flush(quietWithin);
      require(total < quietWithin, "the links do not go quiet");
    }

    // Comes before the comparison, as a link error explains more than the differing trees it leads
    // to.
    for (Connection& connection : connections_) connection.checkAtRest();
    std::size_t const writing = mirrorsTurn_ ? 1 : 0;
    for (std::size_t root = 0; root < Trees::count; ++root) {
      std::string const written = dump(trees_[writing].root(root));
      // One link joins two processes and two links join three, hence the <=.
      for (std::size_t process = 0; process <= connections_.size(); ++process) {
        if (process != writing) requireEqual(written, dump(trees_[process].root(root)));
      }
    }
  }

  // The order of the members matters. shape_ is rolled from dice_, and the connections refer to
  // both dice_ and trees_, so they are declared after them and destroyed before them.
  Dice dice_;
  Shape shape_ = dice_.below<Shape>(4);
  std::array<Trees, 3> trees_;
  Writer ownerWriter_{dice_, trees_[0]};
  Writer mirrorWriter_{dice_, trees_[1]};
  std::list<Connection> connections_;
  bool mirrorsTurn_ = false;
};

/// The heap blocks that a run leaves behind.
std::size_t leftBehindBy(Kiv::U64 seed) {
  std::size_t const before = heap().liveBlocks;
  // The simulation is a temporary, so it is gone before the blocks are counted again.
  Simulation(seed).run();
  return heap().liveBlocks - before;
}

Kiv::U64 setting(char const* name, Kiv::U64 fallback) {
  char const* const text = std::getenv(name);
  return text ? Kiv::strepToValue<Kiv::U64>(text) : fallback;
}

TEST(Simulation, EveryProcessEndsWithTheSameTrees) {
  Kiv::U64 const first = setting("PMBUS_SEED", 0);
  Kiv::U64 const end = first + setting("PMBUS_SEEDS", 600);
  // Compares with != so that a range that wraps past the largest seed still runs in full.
  for (Kiv::U64 seed = first; seed != end; ++seed) {
    try {
      // The first use of a type builds tables that stay. A leak would show again.
      require(leftBehindBy(seed) == 0 || leftBehindBy(seed) == 0, "objects are left alive");
    } catch (std::exception const& failure) {
      FAIL() << failure.what() << "\nReplay with PMBUS_SEED=" << seed << " PMBUS_SEEDS=1";
    }
  }
}

}  // namespace
}  // namespace Testing
