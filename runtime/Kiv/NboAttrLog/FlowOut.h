#pragma once

#include <Kiv/PtrInterface.h>

#include <any>
#include <optional>
#include <vector>

namespace Kiv::NboAttrLog {

/// What one adapter still owes its stream: marks, never values. Each entity type adds its dirty bits and keys.
///
/// A lap sends what is marked, in attribute order, over as many passes as the buffer needs. The FlowOut is
/// dropped after a lap during which nothing more was held back.
class FlowOut : public PtrInterface {
 public:
  /// Start ids. A FlowOut is born owing every attribute from its start id on.
  static constexpr AttributeId everything = 0;
  static constexpr AttributeId nothing = 0x7fffffff;

  enum DataBit : U8 {
    waived = 0x4,    ///< Collections skip their full transfer.
    blocked = 0x10,  ///< An entity that had to be named has no id on the stream.
  };

  /// The attribute that a writer or a pass last dealt with. It is not where a lap resumes.
  AttributeId attrId() const { return attrId_; }
  void attrIdIs(AttributeId id) { attrId_ = id; }

  U8 kivDataBits() const { return dataBits_; }
  void kivDataBitsIs(U8 bits) { dataBits_ = bits; }
  bool has(DataBit bit) const { return (dataBits_ & bit) != 0; }
  void set(DataBit bit, bool on) { kivDataBitsIs(static_cast<U8>(on ? dataBits_ | bit : dataBits_ & ~bit)); }

  virtual bool hasDirtyAttributes() const { return !pendingAborts_.empty() || interruptedAttribute() != 0; }

  /// The attribute whose transfer stands at a bookmark or has a parked text; 0 when there is none.
  AttributeId interruptedAttribute() const { return bookmark_.has_value() ? bookmarkOwner_ : 0; }
  /// Whether the peer has received the beginning of the interrupted transfer.
  bool transferIsOpen() const;

  /// Stores where the transfer of attribute `id` resumes: the key of a collection, or the iterator of a text.
  template <class Place>
  void bookmarkIs(AttributeId id, Place place) {
    bookmarkOwner_ = id;
    bookmark_ = std::move(place);
  }
  /// Takes the bookmark out, if it is attribute `id`'s.
  template <class Place>
  std::optional<Place> bookmarkDeq(AttributeId id) {
    if (interruptedAttribute() != id) return std::nullopt;
    return std::any_cast<Place>(std::exchange(bookmark_, {}));
  }
  void bookmarkDel() { bookmark_.reset(); }

  /// The transfers that were given up and whose abort marker the next pass sends first.
  std::vector<AttributeId> const& pendingAborts() const { return pendingAborts_; }
  void pendingAbortIs(AttributeId id);
  void pendingAbortDel(AttributeId id) { std::erase(pendingAborts_, id); }

 private:
  friend class Scheduler;

  AttributeId attrId_ = 0;
  U8 dataBits_ = 0;
  bool lapOwed_ = true;       // something has been marked since the current lap began
  AttributeId resumeAt_ = 0;  // 0 between laps
  AttributeId bookmarkOwner_ = 0;
  std::optional<U64> wholeSince_;  // the stream's position when everything came to be owed
  std::any bookmark_;
  std::vector<AttributeId> pendingAborts_;
};

}  // namespace Kiv::NboAttrLog
