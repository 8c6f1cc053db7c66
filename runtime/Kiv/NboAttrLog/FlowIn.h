#pragma once

#include <Kiv/PtrInterface.h>

namespace Kiv::NboAttrLog {

/// The one transfer, of a collection or a long text, that an entity is receiving on a stream. While it exists
/// the entity's writer of that attribute is silent and none of its laps run, so it ends with its transfer.
class FlowIn : public PtrInterface {
 public:
  AttributeId aid() const { return aid_; }
  /// Turning to another attribute drops the partial text.
  void aidIs(AttributeId aid) {
    if (std::exchange(aid_, aid) != aid) iter_ = {};
  }

  /// The part of a text that has arrived.
  String8::Iterator& iter() { return iter_; }
  void iterIs(String8::Iterator iter) { iter_ = std::move(iter); }

 private:
  AttributeId aid_ = 0;
  String8::Iterator iter_;
};

}  // namespace Kiv::NboAttrLog
