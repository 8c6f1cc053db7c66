#include <Kiv/NboAttrLog/Demuxer.h>
#include <Kiv/StreamAdapter.h>

namespace Kiv {
namespace {

constexpr Flags streamFlags = Flag::mayWrite | Flag::flowControlled;

}  // namespace

StreamAdapter::StreamAdapter(Flags bits, Ptr<NboAttrLog::Out> const& out, PtrInterface* channel)
    : msgChannel_(dynamic_cast<MsgChannel::Constrainer::KivEntry*>(channel)) {
  PtrInterface::hasNotificationActiveIs(false);  // NOLINT(bugprone-parent-virtual-call): nothing to unregister yet
  flags() = bits;
  nboAttrLogOutIs(out);
}

StreamAdapter::SyncMode StreamAdapter::SyncModeInstance(U32 number) {
  if (number > static_cast<U32>(SyncMode::syncing)) throwRangeException("SyncMode");
  return static_cast<SyncMode>(number);
}

void StreamAdapter::nboAttrLogOutIs(Ptr<NboAttrLog::Out> out) {
  out_ = std::move(out);
  if (!out_) return;
  flags().clear(streamFlags);
  flags().set(out_->adapterFlags());
}

void StreamAdapter::syncModeIs(SyncMode mode) { syncMode_ = mode; }

void StreamAdapter::freeResyncState(Ptr<NboAttrLog::FlowOut> const& flowOut) {
  if (flowOut->interruptedAttribute() == flowOut->attrId()) flowOut->bookmarkDel();
}

void StreamAdapter::doBaseKivNboAttrLogSaMsg(AttributeId, DeserializationOptions, U32, Ptr<NboAttrLog::In> const&) {
  if (auto* const demuxer = streamDemuxer()) demuxer->unknownRecordsInc(1);
}

void StreamAdapter::doThrowReadOnly(KivAttr const* attribute) const {
  throw ReadOnlyException("local write to a read-only mirror: " + kivNotifierEntity()->fullName() +
                          (attribute ? "." + attribute->name() : ""));
}

void StreamAdapter::doFixChildFlags(Ptr<StreamAdapter> const& child) const {
  for (Flag const flag : {Flag::mayWrite, Flag::flowControlled}) child->flags().set(flag, flags().has(flag));
}

}  // namespace Kiv
