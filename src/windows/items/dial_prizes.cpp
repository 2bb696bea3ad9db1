/*
 * Turns an ini file into a map of prize records. The section count bounds the loop, each DialItem
 * section fills one record, and its comma-separated append text is split into the record's fixed
 * array. The map is keyed by ItemID, so of two sections with the same ItemID the later one stands.
 */
#include "windows/items/dial_prizes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sbase/ini.h"

namespace {

// Up to five comma-separated ids; the ones not given stay -1.
void ReadAppends(const char* text, int32_t (&appendIds)[5]) {
    if (text == nullptr) return;
    const std::string list(text);
    size_t start = 0;
    for (int32_t& id : appendIds) {
        const size_t end = list.find(',', start);
        const std::string part =
            list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part keeps the -1 already there: "5,,7" gives 5, -1, 7, -1, -1.
        if (!part.empty()) id = static_cast<int32_t>(std::strtol(part.c_str(), nullptr, 10));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

std::map<int32_t, DialPrize> ReadDialPrizes(const std::string& path) {
    std::map<int32_t, DialPrize> prizes;
    sbase::CIni ini(path.c_str(), false);
    const int64_t sections = static_cast<int64_t>(ini.SectionNames().size());
    // The count is clamped to the number of sections, so an oversized value adds no iterations;
    // zero or a negative count reads nothing.
    const int64_t count = std::min<int64_t>(ini.GetInt("ItemCount", "Count"), sections);
    for (int64_t n = 0; n < count; ++n) {
        char section[32];
        std::snprintf(section, sizeof section, "DialItem%lld", static_cast<long long>(n));
        if (!ini.HasSection(section)) continue;
        DialPrize prize;
        prize.itemId = ini.GetInt(section, "ItemID");
        prize.baseId = ini.GetInt(section, "BaseID");
        prize.level = ini.GetInt(section, "BaseLV");
        prize.appendLevel = ini.GetInt(section, "AppLV");
        prize.binding = ini.GetInt(section, "Binding");
        prize.count = ini.GetInt(section, "OverLap");
        ReadAppends(ini.FindString(section, "Append"), prize.appendIds);
        prizes[prize.itemId] = prize;
    }
    return prizes;
}
