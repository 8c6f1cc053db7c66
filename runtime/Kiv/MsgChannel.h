#pragma once

#include <Kiv/Entity.h>

namespace Kiv::MsgChannel {

struct Constrainer {
  /// The message channel that an adapter shares with the adapters of its members. It notes what came last.
  class KivEntry : public PtrInterface {
   public:
    enum class Mode : U32 { idle = 0, updated = 1, syncModeChanged = 3 };

    Mode mode() const { return mode_; }
    void modeIs(Mode mode) { mode_ = mode; }

   private:
    Mode mode_ = Mode::idle;
  };
};

/// Stands around the creation of a received member. It checks the member's id beforehand, because the id is
/// bound inside a notification pass, from which no error could reach the stream.
class DeserializingEidAnchor {
 public:
  /// Throws MalformedStreamException unless the peer may give `id` to a member of `parent`'s entity.
  DeserializingEidAnchor(EntityId id, Entity::KivNboAttrLogSa const& parent);
  DeserializingEidAnchor(DeserializingEidAnchor const&) = delete;
  DeserializingEidAnchor& operator=(DeserializingEidAnchor const&) = delete;
};

}  // namespace Kiv::MsgChannel
