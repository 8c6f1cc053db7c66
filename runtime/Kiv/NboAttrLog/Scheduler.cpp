/*
 * Sends held-back state in turns. Waking an adapter that has a FlowOut queues it; run() takes
 * adapters from the front while the stream has room. serve() makes one pass from where the last
 * one stopped and tells whether the adapter goes to the back of the queue, waits for the next run
 * or is done. References whose targets have no id yet stand aside in two maps that must change
 * together.
 */
#include <Kiv/NboAttrLog/Demuxer.h>
#include <Kiv/NboAttrLog/Scheduler.h>

namespace Kiv::NboAttrLog {
namespace {

class PassScope {
 public:
  explicit PassScope(Out& out) : out_(out) { out.inPassIs(true); }
  PassScope(PassScope const&) = delete;
  PassScope& operator=(PassScope const&) = delete;
  // Runs on an exception too; a flag left set would let later changes overtake a backlog.
  ~PassScope() { out_.inPassIs(false); }

 private:
  Out& out_;
};

}  // namespace

void Scheduler::oweLap(Adapter& adapter) {
  adapter.flowOut_->lapOwed_ = true;
  wake(adapter);
}

void Scheduler::oweWholeState(Adapter& adapter) {
  U64 const now = demuxer_.out()->bytesCommitted();
  // If nothing has been committed and no pass has begun since the last whole-state FlowOut was
  // made, a second one would owe the same.
  if (demuxer_.closed() || (adapter.flowOut_ && adapter.flowOut_->wholeSince_ == now)) return;

  Ptr<FlowOut> const former = std::exchange(adapter.flowOut_, nullptr);
  FlowOut& whole = demuxer_.createFlowOut(adapter, FlowOut::everything);
  whole.wholeSince_ = now;
  if (!former) return;
  whole.pendingAborts_ = std::move(former->pendingAborts_);
  if (former->transferIsOpen()) whole.pendingAbortIs(former->interruptedAttribute());
}

void Scheduler::wake(Adapter& adapter) {
  if (adapter.flowOut_ && !std::exchange(adapter.scheduled_, true)) queue_.emplace_back(&adapter);
}

void Scheduler::awaitEntityId(Adapter const& adapter, AttributeId id, Entity const& target) {
  // Without this, emplace() would keep an older target of the reference, and the two maps would
  // disagree.
  stopWaiting(adapter, id);
  Reference const reference{adapter.entityId(), id};
  targetOf_.emplace(reference, &target);
  waitingFor_.emplace(&target, reference);
}

void Scheduler::stopWaiting(EntityId waiter, AttributeId first, AttributeId last) {
  auto const end = targetOf_.upper_bound({waiter, last});
  for (auto at = targetOf_.lower_bound({waiter, first}); at != end; at = targetOf_.erase(at)) {
    waitingFor_.erase({at->second, at->first});
  }
}

void Scheduler::entityHasId(Entity const& target) {
  auto at = waitingFor_.lower_bound({&target, {}});
  for (; at != waitingFor_.end() && at->first == &target; at = waitingFor_.erase(at)) {
    auto const [waiter, id] = at->second;
    targetOf_.erase(at->second);
    if (Adapter* const adapter = demuxer_.reactor(waiter)) adapter->holdBackAttribute(id);
  }
}

void Scheduler::forget(Adapter& adapter) {
  stopWaiting(adapter.entityId(), FlowOut::everything, FlowOut::nothing);
  adapter.flowOut_ = nullptr;
  // An entry still in the queue stays there, and run() skips it by this flag.
  adapter.scheduled_ = false;
}

void Scheduler::clear() {
  queue_.clear();
  targetOf_.clear();
  waitingFor_.clear();
}

bool Scheduler::run() {
  Out& out = *demuxer_.out();
  std::vector<Ptr<Adapter>> later;
  {
    PassScope const pass(out);
    while (!queue_.empty() && out.hasRoomForPass()) {
      Ptr<Adapter> const adapter = std::move(queue_.front());
      queue_.pop_front();
      if (adapter->streamDemuxer() != &demuxer_ || !adapter->scheduled_) continue;

      Next next = Next::nothing;
      try {
        next = serve(*adapter);
      } catch (ReadOnlyException const&) {
        demuxer_.writerFailed();
        adapter->flowOut_ = nullptr;
      }
      // Set throughout the turn, so a wake() from within it queues nothing. It has to be cleared
      // before the wake() below can work.
      adapter->scheduled_ = false;
      if (next == Next::anotherTurn) wake(*adapter);
      if (next == Next::laterTurn) later.push_back(adapter);
    }
  }
  // Taken before the stuck adapters return to the queue, so they do not count as a backlog.
  // Requeued inside the loop, they could keep it turning without output.
  bool const caughtUp = queue_.empty();
  for (auto const& adapter : later) wake(*adapter);
  return caughtUp;
}

Scheduler::Next Scheduler::serve(Adapter& adapter) {
  Ptr<FlowOut> const owed = adapter.flowOut_;
  if (!owed) return Next::nothing;
  if (adapter.flowIn_) {
    // Its writers are silent until the incoming transfer ends, which wakes it. Should both ends be in the middle
    // of one, the end that did not give the id gives way, or each would wait for the other.
    if (adapter.hasUnifiedEntityId()) adapter.abortTransfer();
    return Next::nothing;
  }

  AttributeId const from = owed->resumeAt_;
  U64 const position = demuxer_.out()->bytesCommitted();
  // Cleared as a lap starts, so a mark made during it survives to the end and brings another lap.
  if (from == 0) owed->lapOwed_ = false;
  owed->wholeSince_.reset();
  AttributeId resumeAt = adapter.handleAttrFlowOut(from);
  if (adapter.flowOut_ != owed) return Next::anotherTurn;

  // A reference that waits for its target waits alone.
  if (owed->has(FlowOut::blocked) && targetOf_.contains({adapter.entityId(), resumeAt})) {
    resumeAt = adapter.attributeAfter(resumeAt);
  }
  owed->resumeAt_ = resumeAt;
  if (resumeAt == 0 && !owed->lapOwed_ && owed->interruptedAttribute() == 0) {
    adapter.flowOut_ = nullptr;
    return Next::nothing;
  }
  // A pass that starts and ends at attribute 12 with the count still at 4096 is stuck. Had it
  // committed 60 bytes there, the count would be 4156 and the adapter would get another turn.
  bool const stuck = resumeAt == from && demuxer_.out()->bytesCommitted() == position;
  return stuck ? Next::laterTurn : Next::anotherTurn;
}

}  // namespace Kiv::NboAttrLog
