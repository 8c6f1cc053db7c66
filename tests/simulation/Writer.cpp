/*
 * Makes one random step per change() in the trees it was given: dice_ picks a tree, a member and
 * what to do with it. createOrRemove() replaces a member that is in the way, and changeScalar()
 * finds a writable attribute by reflection. Keys come from three names and a few small numbers, so
 * steps keep meeting what earlier ones left. linger() and outsider() keep some removed or
 * unattached entities alive, and later steps draw on them again.
 */
#include <simulation/Writer.h>

#include <algorithm>
#include <cmath>

namespace Testing {

using namespace Hardware;
using namespace Hardware::PowerSupply;
using Kiv::Ptr;
using Kiv::U16;
using Kiv::U32;
using Kiv::U8;

namespace {

constexpr U32 slots = 4;
constexpr U32 setKeys = 12;  // enough for a transfer to outlast the smallest buffer

template <class T>
bool dangles(Ptr<T> const& member) {
  return member && !member->parent();
}

}  // namespace

Writer::~Writer() {
  // changeScalar() may have set the flag on these, so it is cleared while pinned_ still holds
  // them. An entity listed twice is just cleared twice.
  for (auto const& entity : pinned_) entity->isNondestructingIs(false);
}

void Writer::change() {
  // Of 32 rolls, 0 to 6 go to the configuration, 7 to the spare's descriptors, 8 to 14 to the
  // status, 15 and 16 to the relay, 17 to an outsider, 18 and 19 to a removed entity, and 20 to 31
  // to a supply. With no outsiders yet, 17 falls through to the removed ones.
  U32 const roll = dice_.below(32);
  if (roll < 7) return changeConfig(*trees_.config);
  if (roll < 8) return changeDescriptor(*trees_.spare);
  if (roll < 15) return changeStatus();
  if (roll < 17) return changeRelay();
  if (roll < 18 && !outsiders_.empty()) return changeScalar(outsiders_[dice_.below(outsiders_.size())]);
  if (roll < 20) {
    // A copy, because changeSupply() can reach linger(), which may overwrite this very slot and
    // drop its reference in the middle of the change. A slot not yet filled gives null, which
    // changeScalar() ignores.
    Ptr<Kiv::Entity> const removed = lingering_[dice_.below(lingering_.size())];
    auto* const supply = Kiv::entityCast<PmbusDevice>(removed.get());
    return supply ? changeSupply(*supply) : changeScalar(removed);
  }
  if (auto const supply = trees_.config->powerSupply(dice_.below(slots))) changeSupply(*supply);
}

void Writer::dropDanglingReferences() {
  Config& config = *trees_.config;
  for (auto const& supply : config.powerSupply()) {
    if (dangles(supply->pmbusStatus())) supply->pmbusStatusIs(nullptr);
    // The status can be set to null in place, but the descriptor is an argument of the supply's
    // creation, so the whole supply goes.
    if (dangles(supply->veshDesc())) config.powerSupplyDel(supply->slot());
  }
  for (auto const& relay : config.powerFuseRelay()) {
    if (dangles(relay->receiverVeshDesc())) config.powerFuseRelayDel(relay->name());
  }
}

void Writer::changeConfig(Config& config) {
  U32 const slot = dice_.below(slots);
  Kiv::Name const key = name();
  U32 const variant = dice_.below(2);
  auto const desc = descriptor();
  switch (dice_.below(9)) {
    case 0:
      return createOrRemove([&] { config.powerFuseRelayIs(key, variant ? "a" : "b", desc); },
                            [&] { return config.powerFuseRelayDel(key); });
    case 1:
    case 2:
      return changeDescriptor(config);
    case 3:
      return dice_.oneIn(2) ? changeScalar(&config) : changeScalar(config.powerFuseRelay(key));
    case 4:
      return config.powerSupplyNotify(slot);
    default:
      auto const slotConfig = outsider<PowerSupplySlot::Config>();
      return createOrRemove([&] { config.powerSupplyIs(slot, variant, 0, desc, Fru::GenerationId(1), slotConfig); },
                            [&] { return config.powerSupplyDel(slot); });
  }
}

void Writer::changeDescriptor(Config& config) {
  Kiv::Name const key = name();
  auto const existing = config.veshDesc(key);
  if (existing && dice_.oneIn(3)) return changeScalar(existing);

  // Only a device of this process's is used again: the peer drops its own when the descriptor goes.
  bool const reuse = existing && std::count(outsiders_.begin(), outsiders_.end(), existing->device()) != 0;
  // outsiders_ never holds null, so a descriptor without a device also draws anew, and may again
  // get none.
  auto const device = reuse ? existing->device() : outsider<SmbusDevice>();
  U8 const number = dice_.below<U8>(6);
  createOrRemove(
      [&] {
        config.veshDescIs(key, device, DovexAccelId(number), SmbusId(number), SmbusDeviceId(number),
                          SmbusAddrSize(number), number % 2, SmbusDelay(number), SmbusDelay(0), false,
                          SmbusTimeout(number), DovexAgentId(number));
      },
      [&] { return config.veshDescDel(key); });
}

void Writer::changeSupply(PmbusDevice& supply) {
  Kiv::Name const key = name();
  U16 const number = dice_.below<U16>(setKeys);
  U8 const id = static_cast<U8>(1 + dice_.below(4));
  bool const flag = dice_.oneIn(2);
  switch (dice_.below(12)) {
    case 0:
    case 1:
      return supply.powerLossValuesIs(number, flag);
    case 2:
      return dice_.oneIn(8) ? supply.powerLossValuesDelAll() : void(supply.powerLossValuesDel(number));
    case 3:
      return createOrRemove([&] { supply.validRegisterValuesIs(key); },
                            [&] { return supply.validRegisterValuesDel(key); });
    case 4:
    case 5:
      if (auto const table = supply.validRegisterValues(key)) {
        dice_.oneIn(3) ? void(table->validValuesDel(number)) : table->validValuesIs(number, flag);
      }
      return;
    case 6:
      // A key with no status gives null and clears the reference. A status removed later leaves it
      // for dropDanglingReferences() to clear.
      return supply.pmbusStatusIs(trees_.status->pmbusStatus(key));
    case 7:
      return createOrRemove([&] { supply.fanIs(FanId(id), outsider<Environment::Cooling::FanConfig>(), nullptr); },
                            [&] { return supply.fanDel(FanId(id)); });
    case 8:
      return createOrRemove(
          [&] {
            supply.tempSensorIs(TempSensorId(id), nullptr, outsider<Environment::Temperature::TempSensorStatus>());
          },
          [&] { return supply.tempSensorDel(TempSensorId(id)); });
    default:
      return changeScalar(&supply);
  }
}

void Writer::changeStatus() {
  Kiv::Name const key = name();
  auto const status = trees_.status->pmbusStatus(key);
  if (!status || dice_.oneIn(8)) {
    return createOrRemove([&] { trees_.status->pmbusStatusIs(key); },
                          [&] { return trees_.status->pmbusStatusDel(key); });
  }
  if (dice_.oneIn(4)) return dice_.oneIn(8) ? changeScalar(trees_.status) : changeScalar(status);

  Kiv::Name const itemKey = name();
  auto const item = status->mfrData(itemKey);
  if (item && !dice_.oneIn(5)) return changeItem(*item);
  // The number is drawn inside the lambda, so a create() repeated after a NameInUseException draws
  // it afresh.
  createOrRemove([&] { status->mfrDataIs(itemKey, dice_.below<U8>(2)); }, [&] { return status->mfrDataDel(itemKey); });
}

void Writer::changeItem(MfrData& item) {
  if (dice_.oneIn(2)) return item.valueIs(text());
  if (dice_.oneIn(2)) return changeScalar(&item);
  // Never resized in place, which is not sent.
  item.bufDel();
  if (!dice_.oneIn(3)) item.bufIs(dice_.below(3));
}

void Writer::changeRelay() {
  auto& relay = *trees_.relay;
  if (dice_.oneIn(2)) return dice_.oneIn(4) ? changeScalar(relay.receiver()) : changeScalar(&relay);
  Kiv::Name const key = name();
  createOrRemove([&] { relay.receiverIs(key, SmbusDeviceId(dice_.below<U8>(2))); },
                 [&] { return relay.receiverDel(); });
}

void Writer::changeScalar(Ptr<Kiv::Entity> const& entity) {
  if (!entity) return;
  std::vector<Kiv::KivAttr const*> scalars;
  for (auto const& attribute : entity->fwkType()->attributeQ()) {
    if (attribute->isWritable() && !attribute->isCollection() && !attribute->holdsEntities()) {
      scalars.push_back(attribute.get());
    }
  }
  // The type must have at least one such attribute, as the index is drawn below the list's size.
  Kiv::KivAttr const& attribute = *scalars[dice_.below(scalars.size())];
  // Noted whichever value is written, as ~Writer() clears the flag in either case.
  if (attribute.id() == Kiv::RuntimeAttr::isNondestructing) pinned_.push_back(entity);
  Kiv::wrap(entity)->attributeOp({attribute.id(), Kiv::GenericIf::AttributeOp::opSet}, nullptr,
                                 valueOf(*attribute.type()));
}

Ptr<Kiv::GenericIf> Writer::valueOf(Kiv::KivType const& type) {
  if (&type == Kiv::typeOf<bool>()) return Kiv::wrap(dice_.oneIn(2));
  if (&type == Kiv::typeOf<double>()) return Kiv::wrap(dice_.of({0.0, 0.5, 2.5, std::nan("")}));
  if (&type == Kiv::typeOf<Kiv::String8>()) return Kiv::wrap(text());
  U32 const number = dice_.below(8);  // beyond the last enumerator of every enumeration
  if (type.typeFlags() & static_cast<U32>(Kiv::KivType::KivTypeFlags::isEnumeration)) {
    return type.genericIf(&number, false);
  }
  return type.genericIf(Kiv::valueToStrep(number), false);
}

Kiv::Name Writer::name() { return dice_.of({"a", "b", "c"}); }

Kiv::String8 Writer::text() {
  // The bound is exclusive: 1 gives only the empty text, and one draw in 40 can reach 69,999
  // characters.
  std::size_t const longest = dice_.oneIn(40) ? 70'000 : dice_.of({1U, 10U, 200U, 900U});
  std::string text(dice_.below(longest), 'x');
  // Marked all along, so that a splice of two texts is neither of them.
  char const mark = dice_.of({'\0', '1', '2', '3', '4'});
  // A text of 130 characters is marked at 0, 61 and 122. The mark may be a zero byte, so a text
  // can hold zeros from its first character on.
  for (std::size_t at = 0; at < text.size(); at += 61) text[at] = mark;
  return text;
}

Ptr<SmbusVesh::VeshDesc> Writer::descriptor() {
  // Null comes back if the chosen tree has no descriptor of the drawn name.
  auto const& config = dice_.oneIn(4) ? trees_.spare : trees_.config;
  return config->veshDesc(name());
}

// Returns null half the time, then offers each known entity of type T in turn at even odds, and
// creates one if none is taken. With two known, the odds are 1/2 for null, 1/4 and 1/8 for those
// two, and 1/8 for a new one.
template <class T>
Ptr<T> Writer::outsider() {
  if (dice_.oneIn(2)) return nullptr;
  for (auto const& known : outsiders_) {
    if (Ptr<T> shared = Kiv::entityCast<T>(known.get()); shared && dice_.oneIn(2)) return shared;
  }
  auto fresh = Kiv::create<T>(name());
  if (dice_.oneIn(2)) outsiders_.push_back(fresh);
  return fresh;
}

/// Removes a member, creates it, or does both; one that is in the way is replaced.
template <class Create, class Remove>
void Writer::createOrRemove(Create const& create, Remove const& remove) {
  // 0 only removes, 1 removes and then creates, and 2 to 4 only create.
  U32 const roll = dice_.below(5);
  if (roll < 2) linger(remove());
  if (roll == 0) return;
  try {
    create();
  } catch (Kiv::NameInUseException const&) {
    linger(remove());
    create();
  }
}

void Writer::linger(Ptr<Kiv::Entity> const& removed) {
  // Two in three removed entities are not kept. A kept one takes a random slot and releases what
  // was there, so at most four are held.
  if (dice_.oneIn(3)) lingering_[dice_.below(lingering_.size())] = removed;
}

}  // namespace Testing
