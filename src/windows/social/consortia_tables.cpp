// The guild data file: level-up costs, buildings, contribution costs, default values and the
// effects of each building level.
#include "windows/social/consortia_tables.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/win/code_page.h"
#include "ui/xml_base.h"

namespace {

// The file is outside input: a number past the 32-bit range is held at its edge, never wrapped.
int32_t ReadGuildInt(const char* text) {
    // A missing attribute value counts as 0, and so does text that does not start with a number.
    if (text == nullptr) return 0;
    // strtoll holds a number too long even for 64 bits at its own edge, so the two checks below
    // still see it on the right side. Text after the digits is ignored: "12abc" gives 12.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ReadGuildFloat(const char* text) { return text != nullptr ? std::strtof(text, nullptr) : 0.0f; }

// Every piece between commas counts, the one after the last comma as well: an empty list is one 0.
template <class T, class Read>
std::vector<T> ReadGuildList(const char* text, Read read) {
    // "1,2,,4" gives 1, 2, 0, 4 and "5," gives 5, 0. The result has at least one element, which
    // ReadBuildInfo relies on when it takes pos[0].
    std::vector<T> values;
    std::string_view rest = text != nullptr ? text : "";
    for (;;) {
        const size_t comma = rest.find(',');
        // Without a comma substr takes all that is left. The piece is copied into a string because
        // the readers need a terminating zero, which a view into the middle of the list lacks.
        values.push_back(read(std::string(rest.substr(0, comma)).c_str()));
        // Has to leave before the step below: npos + 1 wraps to 0, nothing would be removed and
        // the loop would never end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

std::wstring ReadGuildText(const char* text, size_t maxChars) {
    // The cut comes after the conversion, so the limit counts wide characters and not bytes of the
    // file's encoding.
    std::wstring wide = platform::AnsiToWideText(text != nullptr ? text : "");
    if (wide.size() > maxChars) wide.resize(maxChars);
    return wide;
}

bool GuildNamed(const TiXmlNode* node, const char* name) { return std::strcmp(node->Value(), name) == 0; }

// The file's root when it is the guild data file's.
TiXmlElement* GuildRoot(XMLBase& file, const std::string& path) {
    // The returned element is part of `file`, so the caller has to keep `file` alive while it
    // walks the tree, as the three loaders do.
    if (!file.Load(path.c_str())) return nullptr;
    TiXmlElement* root = file.RootElement();
    return root != nullptr && GuildNamed(root, "Consortia") ? root : nullptr;
}

// Each entry starts from zeros, so a left-out cost is 0 and not the previous level's. Two entries
// with the same level leave the later one.
void ReadLevelCost(const TiXmlElement* entry, std::map<int32_t, ConsortiaLevelCost>& table) {
    ConsortiaLevelCost cost;
    for (const TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
        if (std::strcmp(a->Name(), "Clevel") == 0) cost.level = ReadGuildInt(a->Value());
        if (std::strcmp(a->Name(), "found") == 0) cost.funds = ReadGuildInt(a->Value());
        if (std::strcmp(a->Name(), "bijou") == 0) cost.bijou = ReadGuildInt(a->Value());
    }
    table[cost.level] = cost;
}

// An attribute a building leaves out is the one of the building read before it.
void ReadBuildInfo(const TiXmlElement* entry, ConsortiaBuildInfo& info,
                   std::map<int32_t, ConsortiaBuildInfo>& table) {
    for (const TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
        if (std::strcmp(a->Name(), "ID") == 0) info.id = ReadGuildInt(a->Value());
        if (std::strcmp(a->Name(), "Name") == 0)
            info.name = ReadGuildText(a->Value(), ConsortiaBuildInfo::kNameChars);
        if (std::strcmp(a->Name(), "Description") == 0)
            info.description = ReadGuildText(a->Value(), ConsortiaBuildInfo::kDescriptionChars);
        if (std::strcmp(a->Name(), "ImagePos") == 0) {
            // "12,40" gives x 12 and y 40; a lone "12" sets y to 0 instead of keeping the previous
            // building's.
            const std::vector<float> pos = ReadGuildList<float>(a->Value(), ReadGuildFloat);
            info.imageX = pos[0];
            info.imageY = pos.size() > 1 ? pos[1] : 0.0f;
        }
    }
    // Stores a copy, since `info` lives on as the starting point of the next entry. An entry
    // without an ID therefore lands on the building read before it.
    table[info.id] = info;
}

// The caller owns `condition` and `cost`, so here too a left-out attribute keeps the value of the
// entry before.
void ReadContribution(const TiXmlElement* entry, int32_t& condition, ConsortiaContribution& cost,
                      std::map<int32_t, ConsortiaContribution>& table) {
    for (const TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
        if (std::strcmp(a->Name(), "Condition") == 0) condition = ReadGuildInt(a->Value());
        if (std::strcmp(a->Name(), "ContributePoint") == 0) cost.points = ReadGuildInt(a->Value());
        if (std::strcmp(a->Name(), "ConsumeValue") == 0) cost.consumeValue = ReadGuildInt(a->Value());
    }
    // The key is the entry's number, by which GetConsumeValue steps from 1 upward, not an amount
    // of points.
    table[condition] = cost;
}

// An absent list attribute leaves its vector empty, which gives no effect lines, while one present
// but empty reads as a single 0.
ConsortiaImpact ReadImpact(const TiXmlElement* entry) {
    ConsortiaImpact impact;
    for (const TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        if (std::strcmp(name, "Clevel") == 0) impact.level = ReadGuildInt(a->Value());
        if (std::strcmp(name, "WorshipImpactType") == 0)
            impact.worshipTypes = ReadGuildList<int32_t>(a->Value(), ReadGuildInt);
        if (std::strcmp(name, "WorshipImpactValue") == 0)
            impact.worshipValues = ReadGuildList<float>(a->Value(), ReadGuildFloat);
        if (std::strcmp(name, "ConsortiaImpactType") == 0)
            impact.guildTypes = ReadGuildList<int32_t>(a->Value(), ReadGuildInt);
        if (std::strcmp(name, "ConsortiaImpactValue") == 0)
            impact.guildValues = ReadGuildList<float>(a->Value(), ReadGuildFloat);
        if (std::strcmp(name, "found") == 0) impact.funds = ReadGuildInt(a->Value());
        if (std::strcmp(name, "bijou") == 0) impact.bijou = ReadGuildInt(a->Value());
    }
    return impact;
}

}  // namespace

bool ConsortiaTables::LoadBuildTables(const std::string& path) {
    XMLBase file;
    TiXmlElement* root = GuildRoot(file, path);
    if (root == nullptr) return false;
    // These three stand outside the loops so that their values carry from entry to entry; declared
    // inside, each left-out attribute would fall back to 0.
    ConsortiaBuildInfo info;
    int32_t condition = 0;
    ConsortiaContribution cost;
    for (TiXmlElement* group = root->FirstChildElement(); group; group = group->NextSiblingElement()) {
        for (TiXmlElement* entry = group->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            // The group's name decides the table, so one walk fills all three, and groups with
            // other names are passed over.
            if (GuildNamed(group, "ConsortiaLevelUp")) ReadLevelCost(entry, levelCosts);
            if (GuildNamed(group, "BuildInfo")) ReadBuildInfo(entry, info, buildInfo);
            if (GuildNamed(group, "BuildingConsume")) ReadContribution(entry, condition, cost, contributions);
        }
    }
    return true;
}

bool ConsortiaTables::LoadDefaultValues(const std::string& path) {
    XMLBase file;
    TiXmlElement* root = GuildRoot(file, path);
    if (root == nullptr) return false;
    for (TiXmlElement* group = root->FirstChildElement("CorsortiaDefaultValue"); group;
         group = group->NextSiblingElement("CorsortiaDefaultValue")) {
        for (TiXmlElement* entry = group->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            // Reset for each entry: nothing carries over here, unlike the building entries. A
            // repeated id keeps its last value.
            int32_t id = 0;
            float value = 0.0f;
            for (const TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
                if (std::strcmp(a->Name(), "ID") == 0) id = ReadGuildInt(a->Value());
                if (std::strcmp(a->Name(), "Value") == 0) value = ReadGuildFloat(a->Value());
            }
            defaults[id] = value;
        }
    }
    return true;
}

bool ConsortiaTables::LoadBuildingImpact(const std::string& path) {
    XMLBase file;
    TiXmlElement* root = GuildRoot(file, path);
    if (root == nullptr) return false;
    for (TiXmlElement* group = root->FirstChildElement("BuildingImpact"); group;
         group = group->NextSiblingElement("BuildingImpact")) {
        for (TiXmlElement* building = group->FirstChildElement(); building;
             building = building->NextSiblingElement()) {
            // The building's id is its first attribute, whatever that is called, so the order of
            // attributes in the file matters here.
            const TiXmlAttribute* first = building->FirstAttribute();
            std::vector<ConsortiaImpact>& levels =
                impacts[first != nullptr ? ReadGuildInt(first->Value()) : 0];
            // A building listed again, or a second load, replaces its levels. Appending would
            // raise the highest level ComposeBuildingInfo works out from the count.
            levels.clear();
            // Levels keep the file's order, and ComposeBuildingInfo goes by that position and not
            // by the level attribute, so the file has to list them from level 1 upward.
            for (TiXmlElement* level = building->FirstChildElement(); level;
                 level = level->NextSiblingElement())
                levels.push_back(ReadImpact(level));
        }
    }
    return true;
}

// Picks the first entry whose points reach the offerings. With entries of 100, 500 and 1000 points
// costing 10, 40 and 70, 300 offerings give 40, 50 give 10 and 2000 give 70. This needs points
// that rise with the entry number.
int32_t ConsortiaTables::GetConsumeValue(int32_t points) const {
    // Looks up with find because operator[] would insert and cannot be used in a const method. A
    // number without an entry reads as 0 points and value 0, which also makes an empty table
    // answer 0.
    const auto entry = [this](int32_t number) {
        const auto found = contributions.find(number);
        return found != contributions.end() ? found->second : ConsortiaContribution{};
    };
    // The count serves as the last entry's number, which holds only when the entries are numbered
    // 1 to count without a gap.
    const int32_t count = static_cast<int32_t>(contributions.size());
    if (points <= entry(1).points) return entry(1).consumeValue;
    if (points >= entry(count).points) return entry(count).consumeValue;
    // Entry 1 was settled above, so the search starts at 2.
    for (int32_t number = 2; number <= count; ++number) {
        if (entry(number).points >= points) return entry(number).consumeValue;
    }
    return 0;
}

float ConsortiaTables::DefaultValue(int32_t id) const {
    const auto found = defaults.find(id);
    return found != defaults.end() ? found->second : 0.0f;
}
