/*
 * Runs one hostile stream against a link and aborts when a promise breaks. The constructor sets up
 * trees, links and perhaps a reactor from the setup byte. Then `suffer` flushes initial output,
 * feeds the stream in pieces, checks the trees for the victim's role, edits them and drains the
 * link again. A reactor may empty `link_` during any input or edit, so code that follows either of
 * them tests it before use.
 */
#include <fuzz/Victim.h>
#include <support/Links.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace Fuzz {
namespace {

using namespace Hardware::PowerSupply;

/// Far more than any input of the fuzzer's size can be worth.
constexpr std::size_t mostOutput = 4 << 20;
constexpr std::size_t trickle = 100;

// Arguments are evaluated even when the promise is kept, so a caller must not pass
// `link_->lastError()` while `link_` is empty.
void require(bool kept, std::string_view promise, std::string_view detail = {}) {
  if (kept) return;
  std::cerr << "Broken promise: " << promise << '\n' << detail << '\n';
  std::abort();
}

/// A peer that reads and never answers.
struct Sink {
  void input(std::span<std::byte const>) {}
};

/// A hostile source can make a reference name an entity that is in no tree, and what that shows onward is free.
std::string withoutReferences(std::string const& dump) {
  // Matched anywhere in a line: one with `x[1].veshDesc` is dropped, while one with `x.veshDesc`
  // stays, as it lacks the bracket.
  constexpr std::string_view references[] = {"].slotConfig",       "].veshDesc", "].pmbusStatus", "].powerSupplyEnv",
                                             "].receiverVeshDesc", "].device.",  "].config",      "].status."};
  std::string kept;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    auto const named = [&](std::string_view name) { return line.find(name) != std::string::npos; };
    if (std::ranges::none_of(references, named)) kept.append(line).append("\n");
  }
  return kept;
}

class Meddler : public Pmbus::Config::Notifiee {
 public:
  // Takes the optional rather than the link in it, so that a reaction can destroy the link while
  // its `input` is still running.
  Meddler(Pmbus::Config& config, std::optional<Kiv::Link>& link) : config_(config), link_(link) {}

  void onPowerSupply(Kiv::U32 slot) override {
    if (slot == 2) config_.powerSupplyDel(slot);
    if (slot == 3) config_.veshDescDelAll();
    if (slot == 4) link_.reset();
  }
  void onPowerFuseRelay(Kiv::Name) override { config_.powerSupplyDel(1); }

 private:
  Pmbus::Config& config_;
  std::optional<Kiv::Link>& link_;
};

}  // namespace

Kiv::Link::Options Setup::options() const {
  Kiv::Link::Options options{.flowControlled = !has(noFlowControl)};
  if (has(smallBuffer)) options.bufferSize = 256;
  return options;
}

Victim::Victim(Setup setup) : setup_(setup), link_(setup.options()), onward_(setup.options()) {
  // A mirror has no roots yet, so it gets no reactor even when the meddling bit is set;
  // `*trees_.config` below needs a root.
  if (setup.role() == Role::mirror) return;
  trees_ = Forest::sample();
  if (setup.role() == Role::relay) {
    for (auto const& root : trees_.roots()) link_->adopt(root);
    trees_.publishOn(onward_, Kiv::Access::readOnly);
  } else {
    trees_.publishOn(*link_, setup.role() == Role::writableOwner ? Kiv::Access::writable : Kiv::Access::readOnly);
  }
  if (!setup.has(Setup::meddling)) return;
  meddler_ = Kiv::create<Meddler>(*trees_.config, link_);
  meddler_->notifierIs(trees_.config);
  meddler_->isRegisteredNotifieeIs(true);
}

void Victim::suffer(std::span<std::byte const> stream) {
  Sink peer;
  // A busy victim gets a limit of 10 * 100 = 1000 here instead of 4 << 20 = 4194304, so output may
  // still be pending when the first piece arrives.
  std::size_t const headStart = setup_.has(Setup::busy) ? 10 * trickle : mostOutput;
  Testing::carry(*link_, peer, headStart);
  Testing::carry(onward_, reader_, headStart);

  while (!stream.empty() && link_ && !link_->closed()) {
    // With a cut of 200, a stream of 450 bytes comes as 200, 200 and 50.
    std::size_t const size = setup_.cut == 0 ? stream.size() : std::min<std::size_t>(setup_.cut, stream.size());
    feed(stream.first(size));
    stream = stream.subspan(size);
    if (link_) Testing::carry(*link_, peer, trickle);
    Testing::carry(onward_, reader_, trickle);
  }
  drain();

  // This must precede `edit`, which changes the trees itself.
  if (setup_.role() == Role::readOnlyOwner) {
    static std::string const untouched = Forest::sample().dump();
    std::string const now = trees_.dump();
    require(now == untouched, "a read-only peer changes nothing", now);
  }
  // `link_` cannot be empty here, because only the reactor resets it and a mirror has none.
  if (setup_.role() == Role::mirror) trees_ = Forest::mirroredBy(*link_);
  if (setup_.role() == Role::relay) checkReader();

  // Noted before the edits, since the stream may already have closed the link, and that is no
  // fault of local writes.
  bool const wasOpen = link_ && !link_->closed();
  trees_.edit();
  drain();
  if (wasOpen && link_) require(!link_->closed(), "local writes close no link", link_->lastError().view());
}

void Victim::feed(std::span<std::byte const> piece) {
  try {
    link_->input(piece);
    // A reactor that destroys the link must also make `input` throw: a normal return with an empty
    // `link_` breaks the promise.
    require(link_ && !link_->closed(), "a link closes with an exception");
  } catch (Kiv::Exception const& error) {
    require(!link_ || (link_->closed() && !link_->lastError().empty()), "a bad stream closes the link", error.what());
  }
}

void Victim::drain() {
  Sink peer;
  // Reaching the limit counts as output without end.
  if (link_) require(Testing::carry(*link_, peer, mostOutput) < mostOutput, "the link goes quiet");
}

void Victim::checkReader() {
  // Whatever is pending must reach the reader before the two dumps are compared.
  require(Testing::carry(onward_, reader_, mostOutput) < mostOutput, "the onward link goes quiet");
  require(!onward_.closed(), "the onward link stays open", onward_.lastError().view());
  require(reader_.output().empty() && reader_.lastError().empty(), "a passive mirror says nothing");
  std::string const here = withoutReferences(trees_.dump());
  std::string const there = withoutReferences(Forest::mirroredBy(reader_).dump());
  require(here == there, "the reader holds what the relay holds", here + "\n" + there);
}

}  // namespace Fuzz
