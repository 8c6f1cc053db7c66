#pragma once

#include <Kiv/Entity.h>

#include <map>

namespace Kiv {

/// A directory: the parent and owner of root entities, by name. It is not replicated.
class Dir : public Entity {
 public:
  class Entry {
   public:
    /// `synced`: the entity's peer has declared its transfer complete.
    enum class Mode : U32 { local = 0, synced = 3 };

    explicit Entry(Ptr<Entity> entity) : entity_(std::move(entity)) {}

    Ptr<Entity> const& entity() const { return entity_; }
    Mode mode() const { return mode_; }
    void modeIs(Mode mode) { mode_ = mode; }

   private:
    Ptr<Entity> entity_;
    Mode mode_ = Mode::local;
  };

  using Entity::Entity;
  ~Dir() override;

  /// The directory in which the text form of an entity reference, such as `/chassis`, is looked up.
  static Dir& root();
  /// The entity that `path` names through the directories below `root()`, or null.
  static Ptr<Entity> lookup(std::string_view path);

  /// Null when there is none. Valid until that entry is deleted.
  Entry* entry(Name const& name);
  /// Enters `entity` under its name. Throws NameInUseException when it has a parent or the name is taken.
  void entryIs(Ptr<Entity> const& entity);
  /// Removes the entity of that name and returns it, or null when there is none.
  Ptr<Entity> entryDel(Name const& name);

 private:
  std::map<Name, Entry> entries_;
};

}  // namespace Kiv
