// A host that knows only the runtime, and loads the model itself. A library loads once in a process, so each
// way of loading has its own program.
#pragma once

#include <Kiv/IntrospectionReactor.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Testing {

inline constexpr char const* typeNames[] = {
    "Hardware::PowerSupply::HwPmbusPowerStatusDir",
    "Hardware::PowerSupply::HwPmbusPowerStatus",
    "Hardware::PowerSupply::MfrData",
    "Hardware::PowerSupply::Pmbus::Config",
    "Hardware::PowerSupply::Pmbus::PowerFuseRelay",
    "Hardware::PowerSupply::Pmbus::PmbusDevice",
    "Hardware::PowerSupply::Pmbus::ValidRegisterValues",
    "Hardware::PowerSupply::Pmbus::PmbusEncoding",
    "Inventory::Pmbus::PowerFuseRelay",
};

inline void* load(char const* path) {
  void* const library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) throw std::runtime_error(dlerror());
  return library;
}

/// Becomes the target of the global reactor, and writes what it hears in the form of schema.txt.
class Transcript : public Kiv::IntrospectionReactor::Target {
 public:
  Transcript() { Kiv::IntrospectionReactor::global()->targetIs(this); }

  std::string text() const {
    std::string text;
    for (auto const& piece : pieces_) text += piece().view();
    return text;
  }

  void onNameSpace(char const* name) override { add(Kiv::format("namespace %s\n", name)); }
  void onScopeExit() override { add("end\n"); }
  void onAttrContextExit() override { add(" ;\n"); }

  void onType(Kiv::KivType const& type, Kiv::KivType const* base) override {
    base_ = base;
    pieces_.emplace_back([&type, base] {
      return "type " + type.fullName() + arguments(type.constructorArgNameQ(), type.constructorArgTypeQ()) +
             (base ? " : " + base->fullName() : Kiv::format(" size %zu flags %x", type.size(), type.typeFlags())) +
             (type.isEntity() ? " entity" : "") + (type.hasGenericIfSupport() ? " generic" : "") + "\n";
    });
  }

  void onNoninstantiatingAttr(Kiv::KivAttr const& attribute) override {
    addHead(attribute);
    add(Kiv::format(" %u\n", static_cast<unsigned>(attribute.details().introspectionFlags)));
  }

  void onAttr(Kiv::KivAttr const& attribute) override {
    if (base_->type_Attr().attr(attribute.name())) return add("  inherited " + attribute.name());
    auto const& details = attribute.details();
    addHead(attribute);
    add(Kiv::format(" kind %x", static_cast<unsigned>(details.kind)));
    if (!details.keyName.empty()) add(" key " + details.keyName + (details.keyAttr ? " found" : " absent"));
    add(" " + arguments(details.memberArgNames, details.memberArgTypes));
  }

 private:
  static Kiv::String8 arguments(std::vector<Kiv::Name> const& names, std::vector<Kiv::String8> const& types) {
    Kiv::String8 text;
    for (std::size_t i = 0; i < names.size(); ++i) text = text + (i ? ", " : "") + types.at(i) + " " + names[i];
    return "(" + text + ")";
  }

  void add(Kiv::String8 const& text) {
    pieces_.emplace_back([text] { return text; });
  }

  void addHead(Kiv::KivAttr const& attribute) {
    add(Kiv::format("  %d %s ", attribute.id(), attribute.name().c_str()));
    pieces_.emplace_back([value = attribute.type(), key = attribute.details().keyType] {
      return value->fullName() + (key ? "[" + key->fullName() + "]" : "");
    });
    add(Kiv::format(" %x/%x", attribute.flags().low, attribute.flags().high));
  }

  // Put into words only at the end, because a type gets its full name after it has been described.
  std::vector<std::function<Kiv::String8()>> pieces_;
  Kiv::KivType const* base_ = nullptr;
};

}  // namespace Testing
