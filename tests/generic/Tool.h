// What a generic tool does, by attribute name, and an observer that writes down what it hears.
#pragma once

#include <InvPmbus.h>
#include <Kiv/Observer.h>
#include <Vornel.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace Testing {

using namespace Hardware;
using namespace Hardware::PowerSupply;
using Kiv::create;
using Kiv::GenericIf;
using Kiv::Name;
using Kiv::Ptr;
using Kiv::String8;
using Kiv::U16;
using Kiv::U32;
using Kiv::U64;
using Kiv::U8;
using Kiv::unwrap;
using Kiv::wrap;
using Pmbus::PmbusDevice;
using enum GenericIf::AttributeOp::OpId;

using Generic = Ptr<GenericIf>;
using Generics = std::vector<Generic>;
using Kind = Kiv::GenericIfException::Kind;
using OpId = GenericIf::AttributeOp::OpId;
using Texts = std::vector<std::string>;

inline Generic list(Generics elements) { return wrap(GenericIf::List(std::move(elements))); }

inline Generic run(Generic const& tool, char const* name, OpId op, Generic const& index = nullptr,
                   Generic const& value = nullptr) {
  return tool->attributeOp({tool->attributeId(name), op}, index, value);
}

inline Generic set(Generic const& tool, char const* name, Generic const& value) {
  return run(tool, name, opSet, nullptr, value);
}

/// The value or entity behind a result; no entity for a null one.
template <class T>
T as(Ptr<GenericIf const> const& result) {
  if constexpr (Kiv::isPtr<T>) {
    if (!result) return nullptr;
  }
  return unwrap<T>(*Kiv::ValidPtr<GenericIf const>(result));
}

inline std::string text(Ptr<GenericIf const> const& generic) { return generic ? generic->strRep().c_str() : "null"; }

/// Matches a callable that throws the generic-interface exception of this kind, raised with this text.
inline auto refuses(Kind kind, char const* subject) {
  using Refusal = Kiv::GenericIfException;
  return testing::Throws<Refusal>(testing::AllOf(
      testing::Property("kind", &Refusal::kind, kind), testing::Property("subject", &Refusal::subject, subject),
      testing::Property("what", &Refusal::what, testing::HasSubstr(subject))));
}

inline Ptr<PmbusDevice> newSupply() { return create<PmbusDevice>(1U, 0U, 0U, nullptr, Fru::GenerationId(1), nullptr); }

/// The arguments of a `veshDesc` member. Neighbours differ, and none is a default but one of the two bools.
inline Generics descriptorArguments(Name const& name, Ptr<SmbusDevice> const& device, U8 busId = 4) {
  return {wrap(name),
          wrap(device),
          wrap(DovexAccelId(3)),
          wrap(SmbusId(busId)),
          wrap(SmbusDeviceId(5)),
          wrap(smbusAddrSizeTwoBytes),
          wrap(true),
          wrap(smbusDelay1ms),
          wrap(smbusDelay50ms),
          wrap(false),
          wrap(smbusTimeout100ms),
          wrap(DovexAgentId(6))};
}

class Recorder : public GenericIf::Observer {
 public:
  using Observer::Observer;

  /// What it has heard since the last call: `404` for a whole attribute, `403[5]` for one key.
  Texts heard() { return std::exchange(heard_, {}); }

  /// Runs after the next change has been written down, and only then.
  std::function<void()> once;

  void onAttribute(Kiv::AttributeId id, Ptr<GenericIf const> const& key) override {
    heard_.push_back(std::to_string(id) + (key ? "[" + text(key) + "]" : ""));
    if (once) std::exchange(once, nullptr)();
  }

 private:
  Texts heard_;
};

template <class Observer = Recorder>
Ptr<Observer> observe(Generic const& tool, Ptr<Kiv::ActivityConfig> const& activity = nullptr) {
  auto observer = create<Observer>(activity);
  observer->notifierIs(tool);
  return observer;
}

}  // namespace Testing
