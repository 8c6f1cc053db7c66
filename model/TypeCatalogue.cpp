// Section .kiv.type: the NUL-terminated full names of the library's types, for a loader that wants to know them
// without loading it. They form one array, because a compiler may emit several in any order.

#include <InvPmbus.h>
#include <Vornel.h>

#include <array>

namespace {

using namespace Hardware::PowerSupply;

constexpr std::string_view names[] = {
    HwPmbusPowerStatusDir::kivTypeName,
    HwPmbusPowerStatus::kivTypeName,
    MfrData::kivTypeName,
    Pmbus::Config::kivTypeName,
    Pmbus::PowerFuseRelay::kivTypeName,
    Pmbus::PmbusDevice::kivTypeName,
    Pmbus::ValidRegisterValues::kivTypeName,
    kivEnumeration(Pmbus::PmbusEncoding()).fullName,
    Inventory::Pmbus::PowerFuseRelay::kivTypeName,
};

constexpr std::size_t totalSize() {
  std::size_t size = 0;
  for (auto const name : names) size += name.size() + 1;
  return size;
}

constexpr auto joined() {
  std::array<char, totalSize()> bytes{};
  std::size_t at = 0;
  for (auto const name : names) at += name.copy(&bytes[at], name.size()) + 1;
  return bytes;
}

[[gnu::section(".kiv.type"), gnu::used, gnu::retain]] constinit auto catalogue = joined();

}  // namespace
