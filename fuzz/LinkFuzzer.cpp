// Feeds Kiv::Link::input. An input is a Setup and then the bytes of a stream.

#include <fuzz/Victim.h>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size < Fuzz::Setup::size) return 0;
  Fuzz::Victim victim({data[0], data[1]});
  victim.suffer(std::as_bytes(std::span(data, size)).subspan(Fuzz::Setup::size));
  return 0;
}
