// Prints any tree, and follows its changes, through the generic interface alone: no model type is named here.
#pragma once

#include <Kiv/Observer.h>

#include <iostream>
#include <map>
#include <set>
#include <string>

using Generic = Kiv::Ptr<Kiv::GenericIf>;
using Key = Kiv::Ptr<Kiv::GenericIf const>;

/// The text form of a value. A long one is cut short, and its hash stands for the rest.
inline std::string show(Key const& value) {
  Kiv::String8 const text = value ? value->strRep() : "null";
  if (text.size() <= 40) return text.c_str();
  return Kiv::format("%.24s...' (%zu KiB, hash %08x)", text.c_str(), text.size() / 1024, text.hash()).c_str();
}

/// `name`, or `name[key]`.
inline std::string label(Kiv::KivAttr const& attribute, Key const& key) {
  return attribute.name().c_str() + (key ? "[" + show(key) + "]" : "");
}

inline Generic get(Generic const& entity, Kiv::KivAttr const& attribute, Key const& key = nullptr) {
  return entity->attributeOp({attribute.id(), Kiv::GenericIf::AttributeOp::opGet}, key, nullptr);
}

/// Calls `visit(attribute, key, value)` for each single attribute, and for each entry of each collection.
template <class Visit>
void forEachValue(Generic const& entity, Visit const& visit) {
  for (auto const& attribute : entity->type()->attributeQ()) {
    if (attribute->name() == "fwkKey" || attribute->name() == "kivHasAttrLogInterface") continue;  // bookkeeping
    if (attribute->isCollection()) {
      for (auto at = entity->attributeIterator(attribute->id()); at; ++at) visit(*attribute, at.key(), at.obj());
    } else if (!attribute->isComputed()) {
      visit(*attribute, nullptr, get(entity, *attribute));
    }
  }
}

/// The entity's values, other than 0, false, null and '', and then its members.
inline std::string describe(Generic const& entity, std::string const& title, std::string const& indent) {
  std::string text = indent + title + ": " + entity->type()->name().c_str() + "\n";
  std::string line;
  std::set<std::string> members;  // a collection's own order is that of its hashes
  auto const endLine = [&] { text += line.empty() ? "" : indent + std::exchange(line, "") + "\n"; };
  forEachValue(entity, [&](Kiv::KivAttr const& attribute, Key const& key, Generic const& value) {
    std::string const shown = show(value);
    if (value && attribute.isInstantiating()) {
      members.insert(describe(value, label(attribute, key), indent + "  "));
    } else if (key || (shown != "0" && shown != "false" && shown != "null" && shown != "''")) {
      std::string const entry = "  " + label(attribute, key) + "=" + shown;
      if (indent.size() + line.size() + entry.size() > 100) endLine();
      line += entry;
    }
  });
  endLine();
  for (auto const& member : members) text += member;
  return text;
}

/// Prints a line for each change to an entity, or to any member below it.
class Watcher : public Kiv::GenericIf::Observer {
 public:
  Watcher(Generic const& entity, std::string path) : entity_(entity), path_(std::move(path)) {
    notifierIs(entity);
    forEachValue(entity, [&](Kiv::KivAttr const& attribute, Key const& key, Generic const& value) {
      if (attribute.isInstantiating()) follow(path_ + "." + label(attribute, key), value);
    });
  }

  void onAttribute(Kiv::AttributeId id, Key const& key) override {
    Kiv::KivAttr const& attribute = *entity_->type()->type_Attr().attr(entity_->attributeString(id));
    std::string const path = path_ + "." + label(attribute, key);
    Generic const value = get(entity_, attribute, key);
    if (attribute.isInstantiating()) {
      std::cout << "  " << path << (value ? " is new\n" : " is gone\n");
      follow(path, value);
    } else {
      std::cout << "  " << path << " = " << show(value) << '\n';
    }
  }

 private:
  void follow(std::string const& path, Generic const& member) {
    members_.erase(path);
    if (member) members_[path] = Kiv::create<Watcher>(member, path);
  }

  Generic entity_;  // an observer does not keep its interface alive
  std::string path_;
  std::map<std::string, Kiv::Ptr<Watcher>> members_;
};
