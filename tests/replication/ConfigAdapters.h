// What the tests that drive the configuration adapters directly have in common.
#pragma once

#include <gmock/gmock.h>
#include <replication/config/ConfigAdapter.h>
#include <support/Stream.h>

namespace Testing::ConfigAdapters {

using namespace Hardware::PowerSupply::Pmbus;
using Kiv::create;
using Kiv::Flag;
using Kiv::Flags;
using Kiv::Ptr;
using Kiv::U16;
using Kiv::U32;
using Kiv::NboAttrLog::FlowOut;
using Ids = std::vector<int>;

/// The first entity that a stream has attached, in the records that it writes; or has bound, in those it is given.
constexpr std::uint64_t first = writersId(1);

inline Record beginOf(int id) { return Record::marker(first, id, 0); }
inline Record abortOf(int id) { return Record::marker(first, id, 1); }
inline Record endOf(int id) { return Record::marker(first, id, 2); }
inline Record entry(int id, U16 key, bool value) { return Record::fixed(first, id, Bytes().u16(key).u8(value)); }

inline Ptr<PmbusDevice> newSupply() { return create<PmbusDevice>(1U, 0U, 0U, nullptr, Fru::GenerationId(1), nullptr); }

inline Ptr<PmbusDevice> supplyIn(Ptr<Config> const& config, U32 slot,
                                 Ptr<SmbusVesh::VeshDesc> const& access = nullptr) {
  return config->powerSupplyIs(slot, 0x50, 0, access, Fru::GenerationId(1), nullptr);
}

inline Ptr<SmbusVesh::VeshDesc> descriptorIn(Ptr<Config> const& config, Kiv::Name const& name) {
  using namespace Hardware;
  return config->veshDescIs(name, nullptr, DovexAccelId(), SmbusId(), SmbusDeviceId(), {}, false, {}, {}, false, {},
                            DovexAgentId());
}

/// The member record of a supply as `supplyIn` makes it, for the n-th entity of its writer.
inline Record supplyRecord(U32 slot, std::uint64_t n, std::uint64_t idPromOffset = 0x50) {
  return Record::member(first, 258, Bytes().u32(slot).u64(idPromOffset).u64(0).u64(0).u32(1).u64(0).id(writersId(n)));
}

inline Ids attributesOf(Records const& records) {
  Ids ids;
  for (Record const& record : records) ids.push_back(record.attribute);
  return ids;
}

/// Leaves out the records of the first entity's members.
inline Records ownOf(Records records) {
  std::erase_if(records, [](Record const& record) { return record.entity != first; });
  return records;
}

/// In the order of iteration, which is that of a transfer.
template <class Map>
auto keysOf(Map const& map) {
  std::vector<decltype(map.begin().key())> keys;
  for (auto at = map.begin(); at; ++at) keys.push_back(at.key());
  return keys;
}

template <class Reactor, class E, class... Argument>
Ptr<Reactor> watch(Ptr<E> const& entity, Argument const&... argument) {
  auto reactor = create<Reactor>(argument...);
  reactor->notifierIs(entity);
  reactor->isRegisteredNotifieeIs(true);
  return reactor;
}

template <class Exception>
auto throws(std::string const& text) {
  return testing::ThrowsMessage<Exception>(testing::HasSubstr(text));
}

}  // namespace Testing::ConfigAdapters
