// The text of the guild window's building page.
#include <cmath>
#include <cstdio>
#include <string>

#include "data/text_table.h"
#include "windows/consortia_tables.h"

namespace {

std::wstring Text(const char* key) { return TextTable::Instance()->GetMessage(key); }

// Puts the type into the key format and looks the result up, so type 3 with "ImpactBuild%d" reads
// the text "ImpactBuild3". The buffer holds 47 characters; a longer key would be cut.
std::wstring KeyText(const char* format, int32_t type) {
    char key[48];
    std::snprintf(key, sizeof key, format, type);
    return Text(key);
}

std::wstring Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    // Widens byte by byte, which is enough because the formatted numbers are plain ASCII.
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

std::wstring Decimal(int64_t value) {
    const std::string text = std::to_string(value);
    return std::wstring(text.begin(), text.end());
}

// A file value or a product of one cut to a whole number; what no whole number holds is 0.
int32_t Whole(double value) {
    // The range is tested before the cast because converting a double that does not fit an int32_t
    // is undefined. The cast drops the fraction, so 2147483647.9 still passes and becomes
    // 2147483647.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0) return 0;
    return static_cast<int32_t>(value);
}

const std::wstring kValueColour = L"|cfffff334";
const std::wstring kPlainColour = L"|cffffffff";

// Below 1 a value is a share in percent, from 1 on a whole amount.
std::wstring EffectLine(float value, const std::wstring& name) {
    // 0.05 gives "+5.0%", 1.0 gives "+1" and 12.7 gives "+12", as whole amounts are cut and not
    // rounded.
    const std::wstring amount =
        value < 1.0f ? Number("+%0.1f%%", static_cast<double>(value) * 100.0) : L"+" + Decimal(Whole(value));
    return L"  " + kValueColour + amount + name + kPlainColour;
}

void AddEffects(std::vector<std::wstring>& lines, const std::vector<int32_t>& types,
                const std::vector<float>& values, const char* keyFormat) {
    // Types and values are parallel lists; the shorter one ends the loop, so a type without a
    // value gets no line.
    for (size_t i = 0; i < types.size() && i < values.size(); ++i)
        lines.push_back(EffectLine(values[i], KeyText(keyFormat, types[i])));
}

void AddLevelEffects(std::vector<std::wstring>& lines, const ConsortiaImpact& impact) {
    // The key is used exactly as spelled here, so a change of spelling has to be made in the text
    // table as well.
    AddEffects(lines, impact.guildTypes, impact.guildValues, "ImapctConsortia%d");
    AddEffects(lines, impact.worshipTypes, impact.worshipValues, "ImpactBuild%d");
}

// How much of each worship effect the player's offerings earn: offerings over the full share plus
// the guild's bonus, 1.5 once the cap is reached. Without a usable full share the offerings add
// nothing rather than dividing by it.
double OfferingFactor(const ConsortiaTables& tables, const ConsortiaBuildingState& building) {
    const double share = tables.DefaultValue(ConsortiaTables::kOfferingShare);
    // The tiny addition keeps a product that falls just short of a whole number from being cut one
    // too low: 29 offerings of a share of 100 on an effect of 100 come to 28.999999999999996,
    // which Whole would otherwise turn into 28.
    double factor = static_cast<double>(building.worshipBonus) + 0.0000001;
    if (share > 0.0) factor += building.offerings / share;
    // Reaching the cap exactly counts too. With a share of 1000, 500 offerings and a bonus of 0.2,
    // the factor is about 0.7; a cap of 0.7 turns it into 1.5, a cap of 1.2 leaves it.
    if (tables.DefaultValue(ConsortiaTables::kShareCap) <= factor) factor = 1.5;
    return factor;
}

void AddOfferings(std::vector<std::wstring>& lines, const ConsortiaTables& tables,
                  const ConsortiaBuildingState& building, const ConsortiaImpact& current) {
    lines.push_back(Text("CurOblation") + L":" + Decimal(building.offerings));
    const double factor = OfferingFactor(tables, building);
    for (size_t i = 0; i < current.worshipTypes.size() && i < current.worshipValues.size(); ++i) {
        // An effect of 20 at a factor of about 0.7 reads "+14". Unlike EffectLine there is no
        // percent form here, so a product below 1 shows as "+0".
        lines.push_back(L"  " + kValueColour + L"+" + Decimal(Whole(current.worshipValues[i] * factor)) +
                        KeyText("ImpactBuild%d", current.worshipTypes[i]) + kPlainColour);
    }
    if (building.offerings >= 1) {
        lines.push_back(L"  " + kValueColour + Text("BuildConsum") + L" " +
                        Decimal(tables.GetConsumeValue(building.offerings)) + L" " + Text("ContirbutePoint") +
                        kPlainColour);
    }
}

}  // namespace

// Composes the page from top to bottom: description, blank line, level, current effects, then the
// next level's effects and price or the notice that the top is reached, and last the offerings.
std::vector<std::wstring> ComposeBuildingInfo(const ConsortiaTables& tables,
                                              const ConsortiaBuildingState& building) {
    std::vector<std::wstring> lines;
    const auto info = tables.buildInfo.find(building.id);
    // An unknown building still gets an empty description line, which keeps the level line in
    // third place.
    lines.push_back(info != tables.buildInfo.end() ? info->second.description : std::wstring());
    lines.emplace_back();

    const auto found = tables.impacts.find(building.id);
    // Being a named vector, it lets the reference below bind to either list without a copy and
    // stay valid to the end of the function.
    const std::vector<ConsortiaImpact> none;
    const std::vector<ConsortiaImpact>& levels = found != tables.impacts.end() ? found->second : none;
    const int32_t highest = static_cast<int32_t>(levels.size());
    lines.push_back(Text("AltarLevel") + L": " + Decimal(building.level) + L"/" + Decimal(highest));
    // A level outside 1 to highest has no record; stopping here keeps the indexing below within
    // the list.
    if (building.level < 1 || building.level > highest) return lines;

    // Records start at level 1, so a building at level 3 of 5 reads index 2 for its own effects
    // and index 3 for the next level's.
    const ConsortiaImpact& current = levels[static_cast<size_t>(building.level - 1)];
    AddLevelEffects(lines, current);
    if (building.level < highest) {
        const ConsortiaImpact& next = levels[static_cast<size_t>(building.level)];
        lines.push_back(Text("NextLevel"));
        AddLevelEffects(lines, next);
        // The price of an upgrade stands in the record of the level it leads to.
        lines.push_back(Text("NeedConsume") + L" " + kValueColour + Decimal(next.bijou) +
                        Text("ConsortiaBijou") + L"  " + kPlainColour);
        lines.push_back(kValueColour + L"     " + Decimal(next.funds) + Text("ConsortiaMoney") +
                        kPlainColour);
    } else {
        lines.push_back(Text("MaxOblation"));
    }
    AddOfferings(lines, tables, building, current);
    return lines;
}
