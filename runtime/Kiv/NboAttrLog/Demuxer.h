#pragma once

#include <Kiv/KivNboAttrLogSa.h>
#include <Kiv/NboAttrLog/Roots.h>
#include <Kiv/NboAttrLog/Scheduler.h>

namespace Kiv::NboAttrLog {

/// One end of a stream: it hands received records to the adapters by entity id, and decides how long they live.
///
/// It holds every adapter that has an id. Adapters are weak, so an entity of this end's dies when its owners
/// let it go, and the peer is then sent a release. An entity that goes by the peer's id is held until then.
class Demuxer : public PtrInterface {
 public:
  using Adapter = Entity::KivNboAttrLogSa;

  enum class State : U32 { opening = 0, open = 1, closed = 2 };

  /// Reads `out`'s reverse log.
  explicit Demuxer(Ptr<Out> out);
  ~Demuxer() override;

  Ptr<Out> const& out() const { return out_; }
  Roots& roots() { return roots_; }
  Scheduler& scheduler() { return scheduler_; }

  // Moving the bytes; Kiv::Link documents these.
  void input(std::span<std::byte const> bytes);
  std::span<std::byte const> output();

  State state() const;
  bool closed() const { return closed_; }
  String8 const& lastError() const { return lastError_; }
  /// From a catch block: notes a write to a read-only mirror, and closes the stream for anything else.
  void writerFailed();
  /// Closes the stream and lets every adapter and entity go.
  void detach();

  /// Received enumeration values that name no enumerator; they are applied as they are.
  U64 unknownEnums() const { return unknownEnums_; }
  void unknownEnumsInc(U32 count) { unknownEnums_ += count; }
  /// Received records of attributes that this end does not have; they are skipped.
  U64 unknownRecords() const { return unknownRecords_; }
  void unknownRecordsInc(U32 count) { unknownRecords_ += count; }

  /// The number of adapters, and so of ids in use.
  std::size_t reactors() const { return adapters_.size(); }
  /// Null when no adapter has that id.
  Adapter* reactor(EntityId id) const { return adapters_.find(id); }
  /// The same for an id that the peer has sent. Throws MalformedStreamException for one that nobody can have.
  Adapter* addressee(EntityId id) const;
  /// Forgets the adapter with that id and returns it, or null. It stays registered on its entity.
  Ptr<Adapter> reactorDel(EntityId id);

  /// Enters the adapter under a new id of this end's, unless it is entered already.
  void assignId(Adapter& adapter);
  /// Enters the adapter under an id that the peer has named. Its former id, and that id's former adapter, go.
  void bind(Adapter& adapter, EntityId id);
  /// Takes the adapter's id off the stream, and releases it if it is ours. The caller must hold the adapter.
  void forget(Adapter& adapter);
  /// Also takes the adapter off its entity and its output.
  void letGo(Adapter& adapter);
  /// Drops the entities that `forget` has given up. That runs their reactors, so it waits for a safe moment.
  void settle();

  /// Announces an entity ahead of the open record: as its parent's member if it can, or else alone.
  EntityId introduce(Entity& entity);
  /// Writes the create-entity record of an entity that the peer may only read.
  Ptr<Adapter> announceAlone(Entity& entity);
  /// Makes the whole tree read-only for the peer now. Member records would do it only as fast as the peer reads.
  void refuseWritesBelow(Entity const& root);
  /// True when `entity` is on the stream under another id than `id`: the peer has deleted it and made another.
  bool checkEphemeralEntityDeletion(Ptr<Entity> const& entity, EntityId id, bool) const;

  /// The adapter's FlowOut. If it has none, a new one that owes every attribute from `start` on.
  FlowOut& createFlowOut(Adapter& adapter, AttributeId start);
  /// Null when that entity is receiving no transfer.
  Ptr<FlowIn> flowIn(EntityId id) const;
  /// Finds or creates it. For an id that no adapter has, it is the caller's alone.
  Ptr<FlowIn> flowInIs(EntityId id);
  void flowInDel(EntityId id);

 private:
  class BusyScope;

  struct Departure {
    Ptr<Entity> entity;
    bool pinned;
  };

  void deliver(MsgHeader const& header);
  void deliverMarker(Adapter& adapter);
  void createEntity();
  void release();
  bool sendReleases();
  bool treeIsWritableHere(Entity const& entity) const;
  void close(String8 const& error);

  Ptr<Out> out_;
  HashMap<Adapter, EntityId, Adapter> adapters_;
  Adapter* lastAddressee_ = nullptr;  // records come in runs
  Scheduler scheduler_{*this};
  Roots roots_{*this};
  U64 lastSerial_ = 0;
  std::deque<EntityId> releases_;
  std::vector<Departure> departures_;
  String8 lastError_;
  U64 unknownEnums_ = 0;
  U64 unknownRecords_ = 0;
  bool busy_ = false;
  bool closed_ = false;
};

}  // namespace Kiv::NboAttrLog
