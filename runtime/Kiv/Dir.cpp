/*
 * Keeps the name map and the parent pointers of its entities in step, and resolves slash-separated
 * paths from one root directory.
 */
#include <Kiv/Dir.h>
#include <Kiv/Strep.h>

#include <algorithm>

namespace Kiv {

Dir::~Dir() {
  // Other references may keep an entity alive, and its raw parent pointer would dangle.
  for (auto const& [name, entry] : entries_) entry.entity()->parentIs(nullptr);
}

Dir& Dir::root() {
  static Dir* const root = new Dir(Name());
  return *root;
}

Ptr<Entity> Dir::lookup(std::string_view path) {
  if (!path.starts_with('/')) return nullptr;
  Entity* at = &root();
  while (at && !path.empty()) {
    // Searching from 1 skips the leading slash: "/a/b" gives end 2, looks up "a" and leaves "/b".
    std::size_t const end = std::min(path.find('/', 1), path.size());
    auto* const dir = dynamic_cast<Dir*>(at);
    Entry const* const entry = dir ? dir->entry(path.substr(1, end - 1)) : nullptr;
    at = entry ? entry->entity().get() : nullptr;
    path.remove_prefix(end);
  }
  return at;
}

Dir::Entry* Dir::entry(Name const& name) {
  auto const found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

void Dir::entryIs(Ptr<Entity> const& entity) {
  // Both failures leave the map and the entity's parent unchanged.
  if (entity->parent() || !entries_.emplace(entity->name(), entity).second) {
    throwNameInUseException("directory cannot take " + valueToStrep(entity->fullName()));
  }
  entity->parentIs(this);
}

Ptr<Entity> Dir::entryDel(Name const& name) {
  // The extracted node keeps the entity alive until the result holds it.
  auto const removed = entries_.extract(name);
  if (!removed) return nullptr;
  removed.mapped().entity()->parentIs(nullptr);
  return removed.mapped().entity();
}

}  // namespace Kiv
