/*
 * Tallies out-of-range enumerators on the demuxer: with three names, 3 counts and 2 does not.
 */
#include <pattern/adapter/Wire.h>

namespace Kiv::Pattern {

void checkEnumerator(Enumeration const& enumeration, U32 value, NboAttrLog::Demuxer* demuxer) {
  if (value >= enumeration.names.size() && demuxer) demuxer->unknownEnumsInc(1);
}

}  // namespace Kiv::Pattern
