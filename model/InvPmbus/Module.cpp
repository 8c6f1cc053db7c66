#include <InvPmbus.h>
#include <model/InvPmbus/Module.h>

using Inventory::Pmbus::PowerFuseRelay;
using Kiv::Pattern::List;

void kivInitInvPmbus() {
  static bool initialised = false;
  Kiv::Pattern::initialiseModule(initialised, [](Kiv::IntrospectionReactor& reactor) {
    touchTypes(List<PowerFuseRelay, Kiv::Entity>());
    reactor.handleNameSpace("Inventory");
    reactor.handleNameSpace("Pmbus");
    describeTypes(reactor, List<PowerFuseRelay>());
    reactor.handleScopeExit();
    reactor.handleScopeExit();
  });
}

// The priority puts it after Vornel, in whichever order the two are linked.
[[gnu::constructor(1002)]] static void loadInvPmbus() {
  announceTypes(List<PowerFuseRelay>());
  kivInitInvPmbus();
}
