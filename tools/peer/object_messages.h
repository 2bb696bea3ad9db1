#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/game_messages.h"

// The objects of the scene as the game server announces them and takes them away again.
namespace peer {

// Another player as it enters the main player's view.
struct ScenePlayer {
    uint32_t roleId = 0;
    uint32_t id = 0;
    uint16_t mapIndex = 0;
    float x = 0, y = 0, z = 0, facing = 0;
    std::string name;
    bool stallOpen = false;
    std::string stallName;
    std::string guildName;
    uint8_t guildTitleFlag = 0;
    uint8_t titleShown = 0;
    uint8_t duty = 0;
    uint32_t titleId = 0;
    uint32_t maxHp = 100, hp = 100;
    uint8_t sex = 1;
    uint8_t faction = 1;
    uint8_t appearance = 0;
    uint8_t playerClass = 1;
    uint8_t hair = 0;
    uint8_t face = 0;
    uint8_t level = 1;
    uint8_t aspectShown = 0;  // 1: others see the appearance item's look
    // By equipment position (0 to 14); one entry per worn position from 348, the mask at 344.
    std::array<std::optional<WornItem>, 15> worn{};
};

// MSG_OBJECTINFO for a player, 628 bytes. The mask names every worn position; the entries that
// do not fit the message (past the eighth) are left out.
std::vector<uint8_t> PlayerInfo(const ScenePlayer& player);
// The message cut (or padded with zeros) to `size` bytes, its size field saying so.
std::vector<uint8_t> CutTo(std::vector<uint8_t> message, uint16_t size);
// MSG_LEAVE (8 bytes).
std::vector<uint8_t> Leave(uint32_t id);
// MSG_COLONY_LEAVE: the ids from 8; the count at 4 is theirs unless `claimed` says otherwise.
std::vector<uint8_t> ColonyLeave(const std::vector<uint32_t>& ids,
                                 std::optional<uint16_t> claimed = std::nullopt);

// What the objects scenario announces after the scene entry of a player standing at (x, z) on
// `map`, in order: a player with an open stall, a guild and worn items; a monster of each of the
// two named kinds and an NPC; the player again with its stall closed (the same id replaces it);
// a monster that leaves with MSG_LEAVE and two that leave with one MSG_COLONY_LEAVE. What stays
// is the player, the two monsters and the NPC.
struct ObjectsScenario {
    std::string monsterName;
    std::string secondMonsterName;
    std::string npcName;
};
// "MONSTER,MONSTER,NPC": three definition names of at most 63 bytes; false for anything else.
bool ReadObjectsScenario(const std::string& text, ObjectsScenario* scenario);
std::vector<std::vector<uint8_t>> ObjectsAnnouncements(const ObjectsScenario& scenario, uint16_t map, float x,
                                                       float z);

// The ids the scenario gives.
inline constexpr uint32_t kScenarioPlayerId = 300;
inline constexpr uint32_t kScenarioMonsterId = 20010;
inline constexpr uint32_t kScenarioSecondMonsterId = 20011;
inline constexpr uint32_t kScenarioNpcId = 5010;
inline constexpr uint32_t kScenarioLeaverIds[3] = {20020, 20021, 20022};

}  // namespace peer
