// The guild data file over any bytes: whatever it holds, the kept names and descriptions fit
// their fields, and every building's text and consume value come out without a fault.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/scratch_data_root.h"
#include "windows/social/consortia_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/Consortia.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    ConsortiaTables tables;
    tables.LoadBuildTables(path);
    tables.LoadDefaultValues(path);
    tables.LoadBuildingImpact(path);
    for (const auto& [id, info] : tables.buildInfo) {
        if (info.name.size() > ConsortiaBuildInfo::kNameChars ||
            info.description.size() > ConsortiaBuildInfo::kDescriptionChars)
            __builtin_trap();
    }
    for (const auto& [id, levels] : tables.impacts) {
        const int32_t top = static_cast<int32_t>(levels.size());
        for (int32_t level : {-1, 0, 1, 2, top - 1, top, top + 1}) {
            for (int32_t offerings : {0, 1, 1000, INT32_MAX})
                ComposeBuildingInfo(tables, ConsortiaBuildingState{id, level, offerings, 0.5f});
        }
    }
    for (int32_t points : {INT32_MIN, -1, 0, 5, 30, 500, INT32_MAX}) tables.GetConsumeValue(points);
    return 0;
}
