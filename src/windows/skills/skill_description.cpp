/*
 * Turns a skill's description template into the text to show. One pass makes each doubled percent
 * sign single; a second cuts the text at each '<' and expands the pieces by their first letter. M
 * pieces read the magic table under the skill's id, S pieces read the state table under a section
 * they name, and others are copied. The result is held to kSkillDescriptionChars.
 */
#include "windows/skills/skill_description.h"

#include <string>
#include <string_view>

#include "platform/win/code_page.h"
#include "sbase/ini.h"

namespace {

// The ini reader's answer for a missing key, which the tooltip shows as written.
constexpr const char* kDescriptionMissing = "NULL";

std::wstring DescriptionValue(sbase::CIni* table, const std::string& section, const std::string& key) {
    // A missing table reads the same as a missing key.
    if (!table) return platform::AnsiToWideText(kDescriptionMissing);
    return platform::AnsiToWideText(table->GetString(section.c_str(), key.c_str()));
}

std::wstring MagicPiece(std::wstring_view piece, int32_t skillId, sbase::CIni* magicTable) {
    // The second character is a separator the table's writers chose freely.
    if (piece.size() < 3) return std::wstring(piece);
    // The key starts at the third character: "M,Power1" gives "Power1".
    const std::string key = platform::WideToAnsiText(piece.substr(2));
    const std::string section = std::to_string(skillId);
    if (key != "Power1") return DescriptionValue(magicTable, section, key);
    const float power = magicTable ? magicTable->GetFloat(section.c_str(), key.c_str()) : 0.0f;
    // Power1 is a share on top of the whole: 0.25 shows as 125%, and 0, also used without a table,
    // as 100%. The cast drops any fraction.
    return std::to_wstring(static_cast<int32_t>((power + 1.0f) * 100.0f)) + L"%";
}

std::wstring StatePiece(std::wstring_view piece, sbase::CIni* stateTable) {
    const std::wstring_view rest = piece.substr(1);
    const size_t comma = rest.find(L',');
    // "S12,Name" reads key "Name" in section "12"; without a comma the piece is shown as written.
    if (comma == std::wstring_view::npos) return std::wstring(piece);
    return DescriptionValue(stateTable, platform::WideToAnsiText(rest.substr(0, comma)),
                            platform::WideToAnsiText(rest.substr(comma + 1)));
}

std::wstring ExpandPiece(std::wstring_view piece, int32_t skillId, sbase::CIni* magicTable,
                         sbase::CIni* stateTable) {
    if (piece.empty()) return std::wstring();
    switch (piece.front()) {
        case L'M':
        case L'm':
            return MagicPiece(piece, skillId, magicTable);
        case L'S':
        case L's':
            return StatePiece(piece, stateTable);
        default:
            return std::wstring(piece);
    }
}

}  // namespace

std::wstring ExpandSkillDescription(const std::wstring& text, int32_t skillId, sbase::CIni* magicTable,
                                    sbase::CIni* stateTable) {
    std::wstring plain;
    plain.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        plain += text[at];
        // Skips the second sign of a pair, so "5%%" becomes "5%" and three signs become two.
        if (text[at] == L'%' && at + 1 < text.size() && text[at + 1] == L'%') ++at;
    }
    std::wstring out;
    // The pieces are views into `plain`, which must not change while the loop runs.
    std::wstring_view rest(plain);
    while (out.size() < kSkillDescriptionChars) {
        const size_t cut = rest.find(L'<');
        out += ExpandPiece(rest.substr(0, cut), skillId, magicTable, stateTable);
        // Has to come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and
        // the last piece would be added again.
        if (cut == std::wstring_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    // The loop tests the length only between pieces, so the last one may overshoot.
    if (out.size() > kSkillDescriptionChars) out.resize(kSkillDescriptionChars);
    return out;
}
