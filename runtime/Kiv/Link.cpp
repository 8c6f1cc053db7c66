/*
 * Forwards each call to the demuxer, which holds the stream's state, its roots and its output; the
 * link itself only builds and detaches it.
 */
#include <Kiv/Link.h>

namespace Kiv {

Link::Link() : Link(Options()) {}

Link::Link(Options options)
    : demuxer_(create<NboAttrLog::Demuxer>(
          create<NboAttrLog::Out>(std::move(options.peerName), options.bufferSize, options.flowControlled))) {}

// Detaches explicitly, since the demuxer is reference-counted and dropping this Ptr does not end
// it while someone else holds one.
Link::~Link() { demuxer_->detach(); }

void Link::publish(Ptr<Entity> const& root, Access access) { demuxer_->roots().publish(root, access); }

void Link::adopt(Ptr<Entity> const& root) { demuxer_->roots().adopt(root); }

Ptr<Entity> Link::mirror(KivType const* type, Name const& name) const { return demuxer_->roots().mirror(type, name); }

std::span<std::byte const> Link::output() { return demuxer_->output(); }

void Link::outputSent(std::size_t count) { demuxer_->out()->outputSent(count); }

void Link::input(std::span<std::byte const> bytes) { demuxer_->input(bytes); }

bool Link::closed() const { return demuxer_->closed(); }

String8 Link::lastError() const { return demuxer_->lastError(); }

}  // namespace Kiv
