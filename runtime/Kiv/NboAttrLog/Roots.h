#pragma once

#include <Kiv/KivNboAttrLogSa.h>

#include <map>

namespace Kiv::NboAttrLog {

/// The trees on one stream: those that this end has published, and those of the peer. A root is known by its
/// type and name. Kiv::Link documents the operations.
class Roots {
 public:
  explicit Roots(Demuxer& demuxer) : demuxer_(demuxer) {}

  void publish(Ptr<Entity> const& root, Access access);
  void adopt(Ptr<Entity> const& root);
  /// The peer's root of that name whose type is `type` or derives from it; null when none has arrived.
  Ptr<Entity> mirror(KivType const* type, Name const& name) const;

  /// Applies the peer's record that makes one of its entities a root.
  void receive(In& in);

  /// The peer has replaced its copy of an entity that it may refer to. Sending the published trees again mends
  /// those references; it is put off until the stream has caught up, so that one round serves many entities.
  void oweResync() { resyncOwed_ = true; }
  /// Starts that round if it is owed, and tells whether it was.
  bool startResync();

  void clear();

 private:
  using Key = std::pair<Name, Name>;  // the root's name, and its type's

  static Key keyOf(Entity const& root) { return {root.name(), root.fwkType()->fullName()}; }

  Demuxer& demuxer_;
  std::map<Key, Ptr<Entity>> published_;
  std::map<Key, Ptr<Entity>> adopted_;
  std::map<Key, EntityId> arrived_;
  bool resyncOwed_ = false;
};

}  // namespace Kiv::NboAttrLog
