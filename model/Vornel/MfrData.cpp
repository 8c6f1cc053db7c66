#include <model/Vornel/MfrData.h>
#include <model/Vornel/Module.h>

namespace Hardware::PowerSupply {

PATTERN_DEFINE_ENTITY(MfrData, kivInitVornel)

Kiv::Ptr<Hal::Buf> MfrData::bufIs(Kiv::U32 size) { return Kiv::Pattern::singleMemberIs<BufAttr>(*this, {size}); }

}  // namespace Hardware::PowerSupply
