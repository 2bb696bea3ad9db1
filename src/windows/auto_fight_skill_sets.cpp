/*
 * Reads the skill and scroll id lists of automatic fighting from an ini file, cutting each text at
 * its commas and turning every piece into a number.
 */
#include "windows/auto_fight_skill_sets.h"

#include <climits>
#include <cstdlib>

#include "sbase/ini.h"

namespace {

// strtoll stops at the first non-digit and itself saturates. Plain narrowing would turn 4294967301
// into 5.
int32_t AutoFightListPiece(const std::string& piece) {
    const long long value = std::strtoll(piece.c_str(), nullptr, 10);
    // An id out of range is no skill of ours; it clamps rather than wraps onto one.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

std::set<int32_t> ReadIdList(const std::string& text) {
    std::set<int32_t> ids;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // After the last comma the count is huge and substr stops at the end of the text. "12,,x7"
        // gives {0, 12}.
        ids.insert(AutoFightListPiece(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

void AutoFightSkillSets::Read(const std::string& path) {
    sbase::CIni file(path.c_str(), false);
    // Each assignment replaces the whole set, so reading again does not accumulate ids.
    targetSkills = ReadIdList(file.GetString("Magic", "target_ak"));
    groundSkills = ReadIdList(file.GetString("Magic", "ground_ak"));
    selfSkills = ReadIdList(file.GetString("Magic", "add_self"));
    returnSkills = ReadIdList(file.GetString("Magic", "backhaul_magic"));
    returnScrolls = ReadIdList(file.GetString("Magic", "backhaul_scroll"));
}
