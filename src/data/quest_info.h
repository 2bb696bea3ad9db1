#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "v3d/core/vector2.h"

// A place a quest asks the player to explore. The quest's info owns it; the player's quest
// record points at the same object, so marking it explored shows in both.
struct ExplorerPoint {
    int32_t mapId = 0;
    int32_t x = 0;
    int32_t spare = 0;  // carried for the record's shape; nothing reads it
    int32_t y = 0;
    uint8_t explored = 0;
};

// The static data of one quest, as the quest table gives it.
struct QuestInfo {
    static constexpr int kPositions = 4;

    int32_t nameColor = 0;  // index into ColorTable
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    int32_t classValue = -1;
    int32_t belief = -1;
    int32_t faction = -1;
    int32_t giverMap = -1;
    int32_t responderMap = -1;
    int32_t creatureMap = -1;
    int32_t itemMap = -1;
    v3d::Vector2 giver;
    v3d::Vector2 responder;
    std::string giverName;
    std::string responderName;
    v3d::Vector2 creatures[kPositions];
    v3d::Vector2 items[kPositions];
    std::vector<std::unique_ptr<ExplorerPoint>> explorerPoints;
    int32_t category = 0;  // which list of the quest log shows it
};
