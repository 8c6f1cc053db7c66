#pragma once

#include <Kiv/NboAttrLog/Demuxer.h>

#include <cstddef>
#include <span>

namespace Kiv {

/// One end of a replication stream. It owns no socket, thread or clock: the caller moves the bytes.
///
/// If one end at a time writes a tree, and turns change only while the link is quiet, then both ends hold equal
/// trees once the writes have stopped and the bytes have been carried. A stalled peer costs the buffer, plus one
/// mark for each changed attribute or key.
///
/// A hostile peer costs memory only in proportion to what it sends. Time is another matter: each marker walks its
/// collection, and keys or ids can be chosen to collide. Ration the bytes of a peer that is not trusted.
///
/// A reactor may write any entity from inside `input`. Calling `input` or `output` from there throws
/// InternalException. It may also destroy the link: `input` then applies no further record, and throws.
class Link {
 public:
  struct Options {
    /// Only for error texts.
    String8 peerName = {};
    /// The unsent bytes at which changes are held back, and merged; at least 256.
    std::size_t bufferSize = 256 * 1024;
    /// Which of the writers' two paths the adapters take. The peer cannot tell them apart.
    bool flowControlled = true;
  };
  using Access = Kiv::Access;

  Link();
  /// Throws RangeException for too small a buffer.
  explicit Link(Options options);
  Link(Link const&) = delete;
  Link& operator=(Link const&) = delete;
  /// Detaches every adapter. Mirrors that someone holds stay as they are, except that the peer no longer keeps
  /// them non-destructing.
  ~Link();

  /// Mirrors `root`, which may itself be another link's mirror, to the peer, and holds it. Entities outside the
  /// tree that its members were constructed with go along, read-only. A plain reference arrives once its target
  /// has been published too. Throws NameInUseException for a second root of one type and name.
  /// Publishing a root again changes its access at once, so a write that is on its way may then close the link.
  void publish(Ptr<Entity> const& root, Access access = Access::readOnly);
  /// Has the peer's root of this type and name synced into `root`, which then loses what the peer does not have.
  /// Throws InternalException when that root has arrived already.
  void adopt(Ptr<Entity> const& root);
  /// The peer's root of this type and name; null until it has arrived. Its content follows.
  template <class T>
  Ptr<T> mirror(Name const& name) const {
    return static_cast<T*>(mirror(T::_fwkType(), name).get());
  }

  /// Resends what was held back, and returns the bytes to send; empty when there are none.
  /// They stay valid until the next call.
  std::span<std::byte const> output();
  /// Says that a prefix of `output()` has gone. Throws RangeException for more than that.
  void outputSent(std::size_t count);
  /// Applies received bytes, which may be cut anywhere. A bad stream throws a Kiv::Exception and closes the link;
  /// the records before the bad one stay applied. A closed link throws.
  void input(std::span<std::byte const> bytes);

  /// True after a bad stream, or a change that could not be written: nothing more is read or written.
  bool closed() const;
  /// Why the link closed; or else the latest local write that a read-only mirror could not send; or else empty.
  String8 lastError() const;
  /// For its counters.
  NboAttrLog::Demuxer const& demuxer() const { return *demuxer_; }

 private:
  Ptr<Entity> mirror(KivType const* type, Name const& name) const;

  Ptr<NboAttrLog::Demuxer> demuxer_;
};

}  // namespace Kiv
