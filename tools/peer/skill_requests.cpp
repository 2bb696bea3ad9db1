/*
 * Decodes a learning request into its four fields, or returns nothing before reading any of them
 * when the size or the zero gap is wrong.
 */
#include "peer/skill_requests.h"

#include "peer/record_io.h"

namespace peer {

std::optional<SkillUpgradeRequest> ReadSkillUpgradeRequest(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 24, fault) || !ZeroBetween(request, 16, 20, fault)) return std::nullopt;
    SkillUpgradeRequest upgrade;
    upgrade.owner = request.U32(4);
    upgrade.node = request.I32(8);
    upgrade.level = request.I32(12);
    upgrade.points = request.I32(20);
    return upgrade;
}

}  // namespace peer
