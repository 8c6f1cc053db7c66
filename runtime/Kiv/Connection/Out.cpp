#include <Kiv/Connection/Out.h>

#include <algorithm>
#include <limits>

namespace Kiv::Connection {
namespace {

/// The buffer size plus the records that usually overrun it.
std::size_t usualLimit(std::size_t bufferSize) {
  constexpr std::size_t overrun = 1024;
  return std::min(bufferSize, std::numeric_limits<std::size_t>::max() - overrun) + overrun;
}

}  // namespace

Out::Out(std::size_t bufferSize)
    : bufferSize_(bufferSize), writing_(usualLimit(bufferSize)), sending_(usualLimit(bufferSize)) {}

std::span<std::byte const> Out::output() {
  rollBack();
  // Moving the rest down only once it is the smaller half keeps small sends linear.
  if (sent_ >= sending_.size() - sent_) sending_.dropFront(std::exchange(sent_, 0));
  if (sending_.size() == 0) {
    std::swap(sending_, writing_);
  } else {
    sending_.append(writing_.from(0));
    writing_.dropFront(writing_.size());
  }
  committed_ = 0;
  return sending_.from(sent_);
}

void Out::outputSent(std::size_t count) {
  if (count > sending_.size() - sent_) throwRangeException("more bytes sent than were offered");
  sent_ += count;
}

void Out::discard() {
  writing_.dropFront(writing_.size());
  committed_ = 0;
}

}  // namespace Kiv::Connection
