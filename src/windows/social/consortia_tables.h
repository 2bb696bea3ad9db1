#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A guild building as the guild data file describes it.
struct ConsortiaBuildInfo {
    // The name keeps at most this many characters; the description at most kDescriptionChars.
    static constexpr size_t kNameChars = 31;
    static constexpr size_t kDescriptionChars = 1023;

    int32_t id = 0;
    std::wstring name;
    std::wstring description;
    float imageX = 0.0f;
    float imageY = 0.0f;
};

// What one level of a building gives: the effects on each worshipper and on the guild (types and
// values pair up by position) and what reaching the level costs.
struct ConsortiaImpact {
    int32_t level = 0;
    std::vector<int32_t> worshipTypes;
    std::vector<float> worshipValues;
    std::vector<int32_t> guildTypes;
    std::vector<float> guildValues;
    int32_t funds = 0;
    int32_t bijou = 0;
};

struct ConsortiaLevelCost {
    int32_t level = 0;
    int32_t funds = 0;
    int32_t bijou = 0;
};

struct ConsortiaContribution {
    int32_t points = 0;
    int32_t consumeValue = 0;
};

// The guild data file's static tables, read once and never changed.
struct ConsortiaTables {
    // The default values the building page reads: the offerings that make a full share, and the
    // share at or above which the bonus is capped.
    static constexpr int32_t kOfferingShare = 9;
    static constexpr int32_t kShareCap = 10;

    std::map<int32_t, ConsortiaBuildInfo> buildInfo;
    std::map<int32_t, ConsortiaLevelCost> levelCosts;
    std::map<int32_t, ConsortiaContribution> contributions;
    std::map<int32_t, std::vector<ConsortiaImpact>> impacts;
    std::map<int32_t, float> defaults;

    // Each reads the file at `path` (whose root must be "Consortia") into its tables; false when
    // it cannot be read or its root is another.
    bool LoadBuildTables(const std::string& path);
    bool LoadDefaultValues(const std::string& path);
    bool LoadBuildingImpact(const std::string& path);

    // The consume value for `points` offerings, over the contribution entries numbered from 1.
    int32_t GetConsumeValue(int32_t points) const;
    // The default value of an id, 0 when the file has none.
    float DefaultValue(int32_t id) const;
};

// A building of the guild as the building page shows it.
struct ConsortiaBuildingState {
    int32_t id = 0;
    int32_t level = 0;
    // The player's own offerings to it.
    int32_t offerings = 0;
    // The guild's bonus to every worshipper's share.
    float worshipBonus = 0.0f;
};

// The building page's text, line by line: the description, the level, the current and the next
// level's effects and costs, and what the player's offerings give.
std::vector<std::wstring> ComposeBuildingInfo(const ConsortiaTables& tables,
                                              const ConsortiaBuildingState& building);
