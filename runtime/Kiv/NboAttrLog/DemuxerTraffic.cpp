// The Demuxer's traffic: delivering what comes in, sending what is owed, and closing on a failure.

#include <Kiv/NboAttrLog/Demuxer.h>
#include <Kiv/Strep.h>

#include <algorithm>

namespace Kiv::NboAttrLog {
namespace {

/// Reads the head of a create-entity record's next section, and returns its content.
In::Window nextSection(In& in, Out::PayloadSection expected) {
  if (in.nextU8() != static_cast<U8>(expected)) In::throwMalformed("create-entity record lacks a section");
  return in.nextBytes(in.nextU32());
}

/// The most derived type of the list that this process has loaded.
KivType const& firstKnownType(In& in) {
  Name const mostDerived = in.nextString();
  KivType const* type = KivType::typeNode(mostDerived);
  while (!type && in.available() != 0) type = KivType::typeNode(in.nextString());
  if (!type) {
    constexpr std::size_t shown = 200;
    throw MalformedStreamException("unknown type " + valueToStrep(String8(mostDerived.view().substr(0, shown))));
  }
  return *type;
}

}  // namespace

/// Refuses a nested `input` or `output`, and keeps the Demuxer alive should a reactor destroy its link.
class Demuxer::BusyScope {
 public:
  explicit BusyScope(Demuxer& demuxer) : demuxer_(&demuxer) {
    if (std::exchange(demuxer.busy_, true)) throwInternalException("input() or output() called from inside input()");
  }
  BusyScope(BusyScope const&) = delete;
  BusyScope& operator=(BusyScope const&) = delete;
  ~BusyScope() { demuxer_->busy_ = false; }

 private:
  Ptr<Demuxer> demuxer_;
};

Demuxer::State Demuxer::state() const {
  if (closed_) return State::closed;
  return out_->reverseLog()->isLive() ? State::open : State::opening;
}

void Demuxer::input(std::span<std::byte const> bytes) {
  BusyScope const busy(*this);
  In& in = *out_->reverseLog();
  try {
    while (!closed_ && !bytes.empty()) {
      std::size_t const chunk = std::min(bytes.size(), In::chunkSize);
      in.append(bytes.first(chunk));
      bytes = bytes.subspan(chunk);
      while (!closed_) {
        auto const header = in.nextRecord();
        if (!header) break;
        deliver(*header);
        if (!departures_.empty()) settle();
      }
    }
    in.append({});  // gives back what an outsized record took
  } catch (...) {
    close(currentExceptionText());
    throw;
  }
  if (closed_) throwInternalException("link is closed: " + lastError_);
}

void Demuxer::deliver(MsgHeader const& header) {
  In& in = *out_->reverseLog();
  if (header.entityId == EntityId::runtime()) {
    switch (header.attributeId) {
      case RecordId::createEntity:
        return createEntity();
      case RecordId::root:
        return roots_.receive(in);
      case RecordId::release:
        return release();
      default:
        In::throwMalformed("unknown record for the runtime");
    }
  }

  if (!lastAddressee_ || lastAddressee_->entityId() != header.entityId) lastAddressee_ = addressee(header.entityId);
  // A reactor may drop either of them while the record is being applied.
  Ptr<Adapter> const adapter = lastAddressee_;
  Ptr<Entity> const entity = adapter ? adapter->kivNotifierEntity() : nullptr;
  if (!entity) return;
  if (header.attributeId == RecordId::transactionMarker) return deliverMarker(*adapter);
  adapter->handleAttrDeserialization(header.attributeId, {header.kind}, static_cast<U32>(in.available()), nullptr);
}

void Demuxer::deliverMarker(Adapter& adapter) {
  In& in = *out_->reverseLog();
  AttributeId const id = in.nextint();
  U32 const type = in.nextU32();
  U32 const count = in.nextU32();
  if (type > static_cast<U32>(Adapter::AttrTransactionType::end)) In::throwMalformed("unknown transaction marker");
  // A begin and an end marker empty a collection, and the adapter asks no questions.
  adapter.checkPeerMayWrite(id);
  adapter.handleAttrTransaction(id, static_cast<Adapter::AttrTransactionType>(type), count);
}

void Demuxer::createEntity() {
  Ptr<In> const& in = out_->reverseLog();
  In::Window const types = nextSection(*in, Out::PayloadSection::types);
  In::Window const parameters = nextSection(*in, Out::PayloadSection::parameters);
  in->windowIs(nextSection(*in, Out::PayloadSection::entityId));
  EntityId const id = in->nextEntityId();
  if (!id.isAssigned() || !id.isThePeers() || id.serial() == 0) In::throwMalformed("new entity's id is not the peer's");

  in->windowIs(types);
  KivType const& type = firstKnownType(*in);
  in->windowIs(parameters);
  Flags const bits = Flag::weak | Flag::readOnlyProxy;
  Ptr<Entity> const entity = type.newEntity(in, bits, 1, nullptr);
  bind(*entity->kivNboAttrLogSaIs(bits, 1, out_, nullptr), id);
}

void Demuxer::release() {
  EntityId const id = out_->reverseLog()->nextEntityId();
  if (!id.isThePeers()) In::throwMalformed("released id is not the peer's");
  if (Adapter* const adapter = addressee(id)) letGo(*adapter);
}

std::span<std::byte const> Demuxer::output() {
  BusyScope const busy(*this);
  if (closed_) return {};
  try {
    bool caughtUp = sendReleases() && scheduler_.run();
    while (caughtUp && roots_.startResync()) caughtUp = scheduler_.run();
    out_->backloggedIs(!caughtUp);
  } catch (...) {
    close(currentExceptionText());
    throw;
  }
  return out_->output();
}

bool Demuxer::sendReleases() {
  for (; !releases_.empty() && out_->unsent() < out_->bufferSize(); releases_.pop_front()) {
    writeRecord(out_, MsgHeader::variable(EntityId::runtime(), RecordId::release), [&] { out_ << releases_.front(); });
  }
  return releases_.empty();
}

void Demuxer::writerFailed() {
  if (closed_ || !std::current_exception()) return;
  try {
    throw;
  } catch (ReadOnlyException const& exception) {
    lastError_ = exception.text();
  } catch (...) {
    close(currentExceptionText());
  }
}

void Demuxer::close(String8 const& error) {
  if (std::exchange(closed_, true)) return;
  lastError_ = error;
  // The adapters and what they hold stay until `detach`, so the mirrors keep their last good state.
  for (auto const& adapter : adapters_) {
    adapter->flags().set(Flag::silenced);
    adapter->flowIn_ = nullptr;
    scheduler_.forget(*adapter);
  }
  scheduler_.clear();
  releases_.clear();
  out_->discard();
  out_->reverseLog()->close();
}

}  // namespace Kiv::NboAttrLog
