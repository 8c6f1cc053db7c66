// Changes and whole trees, from one link to another.

#include <Kiv/Link.h>
#include <malloc.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "Fixtures.h"
#include "Floors.h"

namespace Bench {
namespace {

using benchmark::State;
using Bytes = std::span<std::byte const>;

/// A second process at the far end of a Unix socket. It gives all that it reads to a Reader, and exits with 0 if
/// that has then `heard()` as much as expected.
template <class Reader>
class Peer {
 public:
  explicit Peer(std::size_t expected) {
    int ends[2];
    require(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0, "no socket");
    process_ = fork();
    require(process_ >= 0, "no process");
    socket_ = ends[process_ == 0];
    close(ends[process_ != 0]);
    if (process_ != 0) return;

    Reader reader;
    std::vector<std::byte> buffer(Floor::bufferSize);
    for (ssize_t count = 0; (count = read(socket_, buffer.data(), buffer.size())) > 0;) {
      reader.input(Bytes(buffer).first(static_cast<std::size_t>(count)));
    }
    _exit(reader.heard() == expected ? 0 : 1);
  }

  void input(Bytes bytes) const {
    while (!bytes.empty()) {
      ssize_t const count = write(socket_, bytes.data(), bytes.size());
      require(count > 0, "the peer has gone");
      bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
  }

  void finish() const {
    close(socket_);
    int status = -1;
    waitpid(process_, &status, 0);
    require(status == 0, "the peer has not heard every change");
  }

 private:
  pid_t process_;
  int socket_;
};

template <class To>
void carry(Kiv::Link& from, To& to) {
  for (auto bytes = from.output(); !bytes.empty(); bytes = from.output()) {
    to.input(bytes);
    from.outputSent(bytes.size());
  }
}

/// Counts the changes of the supply in slot 0, from the moment that it exists.
class Watcher {
 public:
  void input(Bytes bytes) {
    for (; !counter_ && !bytes.empty(); bytes = bytes.subspan(1)) {
      link_.input(bytes.first(1));
      auto const config = link_.mirror<Pmbus::Config>("chassis");
      if (config && config->powerSupply(0)) counter_ = Kiv::create<Counter>(config->powerSupply(0));
    }
    link_.input(bytes);
  }
  std::size_t heard() const { return counter_ ? counter_->heard : 0; }

 private:
  Kiv::Link link_;
  Kiv::Ptr<Counter> counter_;
};

struct FloorWatcher {
  void input(Bytes bytes) { receiver.input(bytes); }
  std::size_t heard() const { return receiver.heard; }
  Floor::Receiver receiver;
};

/// As many changes as fill one of the floor's buffers, and far from the link's: none is merged.
constexpr std::size_t batch = Floor::bufferSize / sizeof(Floor::Record);

template <class To>
void change(State& state, std::size_t supplies, To& to) {
  auto const config = chassisOf(supplies);
  auto const supply = config->powerSupply(0);
  Kiv::Link owner;
  owner.publish(config);
  carry(owner, to);
  Kiv::U16 value = 0;
  for ([[maybe_unused]] auto _ : state) {
    for (std::size_t i = 0; i < batch; ++i) supply->directMIs(++value);
    carry(owner, to);
  }
  state.counters[operations] = batch;
}

void remoteChange(State& state) {
  Peer<Watcher> const peer(static_cast<std::size_t>(state.max_iterations) * batch);
  change(state, 1, peer);
  peer.finish();
}
BENCHMARK(remoteChange)->UseRealTime();

void remoteChangeFloor(State& state) {
  Peer<FloorWatcher> const peer(static_cast<std::size_t>(state.max_iterations) * batch);
  auto const sender = std::make_unique<Floor::Sender>();
  std::uint64_t value = 0;
  for ([[maybe_unused]] auto _ : state) {
    while (sender->put({0, 0, ++value})) {
    }
    peer.input(sender->take());
  }
  state.counters[operations] = batch;
  peer.finish();
}
BENCHMARK(remoteChangeFloor)->UseRealTime();

/// Both ends are in this process; the argument is the number of supplies on the link.
void changeAmong(State& state) {
  Watcher watcher;
  change(state, static_cast<std::size_t>(state.range(0)), watcher);
  require(watcher.heard() == iterations(state) * batch, "a change was not heard");
}
BENCHMARK(changeAmong)->Arg(1)->Arg(100'000);

/// The work of both ends, one after the other. Taking the mirror down again is not timed, here or in the floor.
void firstSync(State& state) {
  auto const supplies = static_cast<std::size_t>(state.range(0));
  auto const config = chassisOf(supplies);
  for ([[maybe_unused]] auto _ : state) {
    std::optional<Kiv::Link> owner(std::in_place);
    std::optional<Kiv::Link> reader(std::in_place);
    owner->publish(config);
    carry(*owner, *reader);

    state.PauseTiming();
    std::size_t complete = 0;
    for (auto const& supply : reader->mirror<Pmbus::Config>("chassis")->powerSupply()) {
      complete += supply->negativeVinAllowed();
    }
    require(complete == supplies, "a supply has not arrived whole");
    owner.reset();
    reader.reset();
    state.ResumeTiming();
  }
  state.counters[operations] = static_cast<double>(supplies);
}
BENCHMARK(firstSync)->Arg(1000)->Arg(100'000);

void firstSyncFloor(State& state) {
  constexpr std::size_t supplies = 1000;
  auto const sender = std::make_unique<Floor::Sender>();
  for ([[maybe_unused]] auto _ : state) {
    std::optional<Floor::Mirror> mirror(std::in_place);
    for (std::size_t supply = 0; supply < supplies; ++supply) {
      for (std::size_t attribute = 0; attribute < Floor::recordsPerSupply; ++attribute) {
        if (!sender->put({supply, attribute, 1})) mirror->input(sender->take());
      }
    }
    mirror->input(sender->take());

    state.PauseTiming();
    require(mirror->heard == supplies * Floor::recordsPerSupply, "a record has not arrived");
    mirror.reset();
    state.ResumeTiming();
  }
  state.counters[operations] = supplies;
}
BENCHMARK(firstSyncFloor);

std::size_t heapInUse() {
  auto const info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace

double heapPerSupply() {
  constexpr std::size_t supplies = 1000;
  std::size_t const before = heapInUse();
  Kiv::Link owner;
  owner.publish(chassisOf(supplies));
  {
    Kiv::Link reader;
    carry(owner, reader);
    require(reader.mirror<Pmbus::Config>("chassis")->powerSupply().size() == supplies, "a supply has not arrived");
  }
  return static_cast<double>(heapInUse() - before) / supplies;
}

}  // namespace Bench
