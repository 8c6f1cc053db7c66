#include <Vornel.h>
#include <model/Vornel/Module.h>

using namespace Hardware::PowerSupply;
using namespace Hardware::PowerSupply::Pmbus;
using Kiv::Pattern::List;

void kivInitVornel() {
  static bool initialised = false;
  Kiv::Pattern::initialiseModule(initialised, [](Kiv::IntrospectionReactor& reactor) {
    touchTypes(List<Device, HwPmbusPowerStatus, HwPmbusPowerStatusDir, MfrData, Config, PmbusDevice, PmbusEncoding,
                    PowerFuseRelay, ValidRegisterValues, Status, Kiv::Entity>());
    reactor.handleNameSpace("Hardware");
    reactor.handleNameSpace("PowerSupply");
    describeTypes(reactor, List<MfrData, HwPmbusPowerStatus, HwPmbusPowerStatusDir>());
    reactor.handleNameSpace("Pmbus");
    describeTypes(reactor, List<PmbusEncoding, ValidRegisterValues, PmbusDevice, PowerFuseRelay, Config>());
    reactor.handleScopeExit();
    reactor.handleScopeExit();
    reactor.handleScopeExit();
  });
}

// The priority puts it before InvPmbus, in whichever order the two are linked.
[[gnu::constructor(1001)]] static void loadVornel() {
  announceTypes(List<PmbusEncoding, ValidRegisterValues, PmbusDevice, PowerFuseRelay, Config, MfrData,
                     HwPmbusPowerStatus, HwPmbusPowerStatusDir>());
  kivInitVornel();
}
