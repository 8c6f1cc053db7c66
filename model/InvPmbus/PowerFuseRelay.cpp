/*
 * Defines the inventory relay's entity parts and its receiver operation, which hands name and id
 * to `singleMemberIs` as one value.
 */
#include <model/InvPmbus/Module.h>
#include <model/InvPmbus/PowerFuseRelay.h>

namespace Inventory::Pmbus {

PATTERN_DEFINE_ENTITY(PowerFuseRelay, kivInitInvPmbus)

Kiv::Ptr<Smbus::Device> PowerFuseRelay::receiverIs(Kiv::Name name, Hardware::SmbusDeviceId deviceId) {
  return Kiv::Pattern::singleMemberIs<ReceiverAttr>(*this, {std::move(name), deviceId});
}

}  // namespace Inventory::Pmbus
