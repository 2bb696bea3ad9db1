// The text of the guild window's building page.
#include <cmath>
#include <cstdio>
#include <string>

#include "data/text_table.h"
#include "windows/social/consortia_tables.h"

namespace {

// Narrow keys go in and wide text comes out; each label on the page comes through here, so no
// wording stands in the code.
std::wstring BuildingText(const char* key) { return TextTable::Instance()->GetMessage(key); }

// The number becomes part of the key: type 3 with "ImpactBuild%d" looks up "ImpactBuild3".
// snprintf cuts a key at 47 characters.
std::wstring BuildingKeyText(const char* format, int32_t type) {
    char key[48];
    std::snprintf(key, sizeof key, format, type);
    return BuildingText(key);
}

// Widened one char at a time, which holds because the formatted output is plain ASCII.
std::wstring BuildingNumber(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

std::wstring BuildingDecimal(int64_t value) {
    const std::string text = std::to_string(value);
    return std::wstring(text.begin(), text.end());
}

// A file value or a product of one cut to a whole number; what no whole number holds is 0.
int32_t BuildingWhole(double value) {
    // The limits allow for the cut: 2147483647.9 still becomes 2147483647 and passes. Casting NaN,
    // an infinity or anything further out would be undefined behaviour.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return 0;
    return static_cast<int32_t>(value);
}

// Used as a pair: a line that switches to the value colour ends with the plain one, so later text
// does not inherit it.
const std::wstring kBuildingValueColour = L"|cfffff334";
const std::wstring kBuildingPlainColour = L"|cffffffff";

// Below 1 a value is a share in percent, from 1 on a whole amount.
std::wstring BuildingEffectLine(float value, const std::wstring& name) {
    // 0.05 gives "+5.0%", while 1.0 already takes the other branch and gives "+1"; 12.7 is cut to
    // "+12".
    const std::wstring amount = value < 1.0f ? BuildingNumber("+%0.1f%%", static_cast<double>(value) * 100.0)
                                             : L"+" + BuildingDecimal(BuildingWhole(value));
    return L"  " + kBuildingValueColour + amount + name + kBuildingPlainColour;
}

void AddBuildingEffects(std::vector<std::wstring>& lines, const std::vector<int32_t>& types,
                        const std::vector<float>& values, const char* keyFormat) {
    // The shorter list decides: three types with two values give two lines.
    for (size_t i = 0; i < types.size() && i < values.size(); ++i)
        lines.push_back(BuildingEffectLine(values[i], BuildingKeyText(keyFormat, types[i])));
}

void AddLevelEffects(std::vector<std::wstring>& lines, const ConsortiaImpact& impact) {
    // The key prefix keeps the two kinds of type apart: guild type 1 and worship type 1 have
    // different texts.
    AddBuildingEffects(lines, impact.guildTypes, impact.guildValues, "ImapctConsortia%d");
    AddBuildingEffects(lines, impact.worshipTypes, impact.worshipValues, "ImpactBuild%d");
}

// How much of each worship effect the player's offerings earn: offerings over the full share plus
// the guild's bonus, 1.5 once the cap is reached. Without a usable full share the offerings add
// nothing rather than dividing by it.
double OfferingFactor(const ConsortiaTables& tables, const ConsortiaBuildingState& building) {
    const double share = tables.DefaultValue(ConsortiaTables::kOfferingShare);
    // The tiny addition keeps a product from being cut one too low: 29 offerings of 100 times an
    // effect of 100 comes to 28.999999999999996 in doubles, but with it to just over 29.
    double factor = static_cast<double>(building.worshipBonus) + 0.0000001;
    if (share > 0.0) factor += building.offerings / share;
    // With a share of 100, a cap of 1, a bonus of 0.3 and 80 offerings the factor is about 1.1, so
    // 1.5 replaces it.
    if (tables.DefaultValue(ConsortiaTables::kShareCap) <= factor) factor = 1.5;
    return factor;
}

void AddOfferings(std::vector<std::wstring>& lines, const ConsortiaTables& tables,
                  const ConsortiaBuildingState& building, const ConsortiaImpact& current) {
    lines.push_back(BuildingText("CurOblation") + L":" + BuildingDecimal(building.offerings));
    const double factor = OfferingFactor(tables, building);
    for (size_t i = 0; i < current.worshipTypes.size() && i < current.worshipValues.size(); ++i) {
        // An effect of 20 at a factor of 0.5 shows as "+10".
        lines.push_back(L"  " + kBuildingValueColour + L"+" +
                        BuildingDecimal(BuildingWhole(current.worshipValues[i] * factor)) +
                        BuildingKeyText("ImpactBuild%d", current.worshipTypes[i]) + kBuildingPlainColour);
    }
    if (building.offerings >= 1) {
        lines.push_back(L"  " + kBuildingValueColour + BuildingText("BuildConsum") + L" " +
                        BuildingDecimal(tables.GetConsumeValue(building.offerings)) + L" " +
                        BuildingText("ContirbutePoint") + kBuildingPlainColour);
    }
}

}  // namespace

std::vector<std::wstring> ComposeBuildingInfo(const ConsortiaTables& tables,
                                              const ConsortiaBuildingState& building) {
    std::vector<std::wstring> lines;
    // An unknown id still adds an empty line, so the lines below keep their positions.
    const auto info = tables.buildInfo.find(building.id);
    lines.push_back(info != tables.buildInfo.end() ? info->second.description : std::wstring());
    lines.emplace_back();

    const auto found = tables.impacts.find(building.id);
    // Must live as long as `levels`, which may refer to it.
    const std::vector<ConsortiaImpact> none;
    const std::vector<ConsortiaImpact>& levels = found != tables.impacts.end() ? found->second : none;
    const int32_t highest = static_cast<int32_t>(levels.size());
    lines.push_back(BuildingText("AltarLevel") + L": " + BuildingDecimal(building.level) + L"/" +
                    BuildingDecimal(highest));
    // Level 0 or one past the table has no entry to index, so the text ends after the level line.
    if (building.level < 1 || building.level > highest) return lines;

    // Levels count from 1, the vector from 0: at level 3 the current entry is levels[2] and the
    // next levels[3].
    const ConsortiaImpact& current = levels[static_cast<size_t>(building.level - 1)];
    AddLevelEffects(lines, current);
    if (building.level < highest) {
        const ConsortiaImpact& next = levels[static_cast<size_t>(building.level)];
        lines.push_back(BuildingText("NextLevel"));
        AddLevelEffects(lines, next);
        lines.push_back(BuildingText("NeedConsume") + L" " + kBuildingValueColour +
                        BuildingDecimal(next.bijou) + BuildingText("ConsortiaBijou") + L"  " +
                        kBuildingPlainColour);
        lines.push_back(kBuildingValueColour + L"     " + BuildingDecimal(next.funds) +
                        BuildingText("ConsortiaMoney") + kBuildingPlainColour);
    } else {
        lines.push_back(BuildingText("MaxOblation"));
    }
    AddOfferings(lines, tables, building, current);
    return lines;
}
