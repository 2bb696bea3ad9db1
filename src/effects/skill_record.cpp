/*
 * Turns one section of the magic table, named by the skill's id in decimal, into a SkillRecord.
 * Texts are cut to their fixed buffers, pairs are scanned from one string, and some numbers are
 * read as floats and truncated to integers.
 */
#include "effects/skill_record.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sbase/ini.h"

namespace {

void CopySkillText(char* out, size_t size, const char* text) {
    // Zeroing the whole buffer supplies the terminator, which strncpy does not write when the text
    // fills the size - 1 bytes it may copy. A 32-byte name thus keeps at most 31 bytes, and a null
    // text becomes empty.
    std::memset(out, 0, size);
    if (text) std::strncpy(out, text, size - 1);
}

// "%d,%d" pairs; a number the text lacks stays 0.
void ReadSkillPair(sbase::CIni& table, const char* section, const char* key, int32_t (&out)[2]) {
    // Preset because sscanf may fill only part: "5" gives 5 and 0.
    int values[2] = {0, 0};
    std::sscanf(table.GetString(section, key), "%d,%d", &values[0], &values[1]);
    out[0] = values[0];
    out[1] = values[1];
}

}  // namespace

int32_t TruncateTableFloat(float value) {
    if (std::isnan(value)) return 0;
    // Casting a float outside the 32-bit range is undefined, so the limits are tested first. The
    // literal rounds to 2147483648 as a float, hence >=. For example, -2.9 gives -2 and 3e9 gives
    // INT32_MAX.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void ReadSkillRecord(sbase::CIni& table, int32_t id, bool full, SkillRecord& out) {
    char section[16];
    std::snprintf(section, sizeof section, "%d", id);
    CopySkillText(out.name, sizeof out.name, table.GetString(section, "Name"));
    out.style = table.GetInt(section, "Style");
    out.mp = table.GetInt(section, "MP");
    out.power = TruncateTableFloat(table.GetFloat(section, "Power"));
    out.distance = table.GetInt(section, "Distance");
    out.range = table.GetInt(section, "Range");
    out.priority = table.GetInt(section, "Priority");
    out.intonateTime = table.GetFloat(section, "IntonateTime");
    out.coolingTime = table.GetInt(section, "CoolingTime");
    out.target = table.GetInt(section, "Target");
    out.affectObj = table.GetInt(section, "AffectObj");
    out.effectTurn = table.GetInt(section, "EffectTurn");
    out.timeInterval = table.GetInt(section, "TimeInterval");
    out.property = table.GetInt(section, "Property");
    static const char* const kActionKeys[SkillRecord::kActionCount] = {"Action1", "Action2", "Action3"};
    for (int i = 0; i < SkillRecord::kActionCount; ++i)
        CopySkillText(out.actions[i], sizeof out.actions[i], table.GetString(section, kActionKeys[i]));
    CopySkillText(out.filePathName, sizeof out.filePathName, table.GetString(section, "FilePathName"));
    ReadSkillPair(table, section, "IconPos", out.iconPos);
    ReadSkillPair(table, section, "IconSize", out.iconSize);
    out.scale = table.GetFloat(section, "Scale");
    out.intonate = table.GetInt(section, "Intonate");
    out.equipFlag = table.GetInt(section, "EquipFlag");
    out.direction = table.GetFloat(section, "Direction");
    out.kind = TruncateTableFloat(table.GetFloat(section, "Kind"));
    // A short read leaves trackType and equipRequest as they were in `out`.
    if (!full) return;
    int trackType = -1;
    // Takes the first number only: "4,1" gives 4, and a text without a number keeps the -1.
    std::sscanf(table.GetString(section, "TrackType"), "%d", &trackType);
    out.trackType = trackType;
    out.equipRequest = TruncateTableFloat(table.GetFloat(section, "EquipRequest"));
}
