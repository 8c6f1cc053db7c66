// A chassis in two processes. The owner holds its power supplies' configuration, status and inventory, and
// publishes them over a Unix socket. The monitor mirrors them, and prints what it sees without knowing their types.
//
// A second socket is only there for the show: after each scene the owner asks over it for a checksum of the mirrors.
// That proves them right, and keeps the lines of the two processes in order.

#include <InvPmbus.h>
#include <Kiv/Link.h>
#include <Vornel.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <vector>

#include "Connection.h"
#include "Watcher.h"

namespace {

using namespace Hardware::PowerSupply;
using Roots = std::vector<Kiv::Ptr<Kiv::Entity>>;

Generic readOnly(Kiv::Ptr<Kiv::Entity> const& entity) { return Kiv::KivType::genericIf(entity.get(), true); }

Kiv::String8 describeAll(Roots const& roots) {
  std::string text;
  for (auto const& root : roots) text += describe(readOnly(root), root->name().c_str(), "  ");
  return text;
}

/// The owner's trees. Nothing here knows of the link: it only writes attributes.
struct Chassis {
  static Kiv::Name nameOf(Kiv::U32 slot) { return Kiv::format("psu%u", slot); }

  void insert(Kiv::U32 slot, Kiv::U32 generation, char const* serialNumber) const {
    auto const registers = status->pmbusStatusIs(nameOf(slot));
    registers->mfrDataIs("serial", 0x9e)->valueIs(serialNumber);

    auto const supply = config->powerSupplyIs(slot, 0x50, 0, nullptr, Fru::GenerationId(generation), nullptr);
    supply->pollIntervalIs(0.5);
    supply->pmbusStatusIs(registers);  // a reference into another tree
    supply->readyIs(true);
  }

  void loseInputPower(Kiv::U32 slot) const {
    auto const supply = config->powerSupply(slot);
    supply->pmbusStatus()->statusWordIs(0x2848);  // input fault, power not good, off, input undervoltage
    supply->pmbusStatus()->statusInputIs(0x18);   // undervoltage, and off for that reason
    supply->consecutiveVinFaultsInc(1);
    supply->readyIs(false);

    std::string log;  // more than the socket or the link can hold, so it travels in pieces
    for (int sample = 40000; sample >= 0; --sample) log += "vin " + std::to_string(sample * 230 / 40000) + "V; ";
    supply->pmbusStatus()->mfrDataIs("faultLog", 0xdc)->valueIs(log);
  }

  void pull(Kiv::U32 slot) const {
    config->powerSupplyDel(slot);
    status->pmbusStatusDel(nameOf(slot));
  }

  Kiv::Ptr<Pmbus::Config> config = Pmbus::configFactory("config");
  Kiv::Ptr<HwPmbusPowerStatusDir> status = hwPmbusPowerStatusDirFactory("status");
  Kiv::Ptr<Inventory::Pmbus::PowerFuseRelay> relay = Kiv::create<Inventory::Pmbus::PowerFuseRelay>("relay");
};

void runOwner(int socket, int control) {
  Chassis const chassis;
  Roots const roots{chassis.config, chassis.status, chassis.relay};
  Kiv::Link link({.peerName = "monitor"});
  Connection connection(link, socket);
  for (auto const& root : roots) link.publish(root);

  auto const endScene = [&] {
    connection.flush();
    Kiv::U32 checksum = 0;
    checked(::send(control, "?", 1, MSG_NOSIGNAL), "send");
    if (checked(::read(control, &checksum, sizeof checksum), "read") == 0) throw std::runtime_error("no answer");
    if (checksum != describeAll(roots).hash()) throw std::runtime_error("the mirror differs");
  };

  std::cout << "The owner starts with two supplies and a fuse relay. The monitor, another process, sees\n"
               "(leaving out what is zero or empty):\n";
  chassis.insert(1, 1, "PS-1041");
  chassis.insert(2, 1, "PS-1042");
  chassis.relay->shutdownKeyIs("feed-a-shutdown");
  chassis.relay->receiverIs("fuse", Hardware::SmbusDeviceId(0x48));
  endScene();

  std::cout << "\nSupply 2 loses its input power. The monitor hears:\n";
  chassis.loseInputPower(2);
  endScene();

  std::cout << "\nSupply 2 is pulled. The monitor hears:\n";
  chassis.pull(2);
  endScene();

  std::cout << "\nA new supply goes into slot 2. The monitor hears:\n";
  chassis.insert(2, 2, "PS-2077");
  endScene();

  std::cout << "\nAfter each scene, the monitor's trees were equal to the owner's.\n";
}

void runMonitor(int socket, int control) {
  Kiv::Link link({.peerName = "owner"});
  Connection connection(link, socket);
  Roots roots;
  std::vector<Kiv::Ptr<Watcher>> watchers;

  while (true) {
    if (!connection.serve(control)) continue;  // the watchers print from in here
    char question = 0;
    if (checked(::read(control, &question, 1), "read") == 0) return;

    if (roots.empty()) {
      for (char const* name : {"config", "status", "relay"}) {
        roots.push_back(link.mirror<Kiv::Entity>(name));
        if (!roots.back()) throw std::runtime_error(std::string(name) + " has not arrived");
        watchers.push_back(Kiv::create<Watcher>(readOnly(roots.back()), name));
      }
      std::cout << describeAll(roots);
    }
    Kiv::U32 const checksum = describeAll(roots).hash();
    checked(::send(control, &checksum, sizeof checksum, MSG_NOSIGNAL), "send");
  }
}

}  // namespace

int main() try {
  std::cout << std::unitbuf;  // two processes share it
  int stream[2];
  int control[2];
  checked(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, stream), "socketpair");
  checked(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, control), "socketpair");

  // The trees are made after the fork, so the monitor has only what comes through the socket.
  bool const isOwner = checked(::fork(), "fork") != 0;
  ::close(stream[isOwner ? 1 : 0]);
  ::close(control[isOwner ? 1 : 0]);
  if (!isOwner) {
    runMonitor(stream[1], control[1]);
    return 0;
  }

  runOwner(stream[0], control[0]);
  ::close(control[0]);  // ends the monitor
  int monitorStatus = 0;
  checked(::wait(&monitorStatus), "wait");
  return monitorStatus == 0 ? 0 : 1;
} catch (std::exception const& exception) {
  std::cerr << "chassis: " << exception.what() << '\n';
  return 1;
}
