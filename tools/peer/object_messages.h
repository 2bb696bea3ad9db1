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

// What the objects scenario announces after the scene entry of a player of `camp` standing at
// (x, z) on `map`, in order: a player with an open stall, a guild and worn items; a monster of
// each of the two named kinds and an NPC; the player again with its stall closed (the same id
// replaces it); a monster that leaves with MSG_LEAVE and two that leave with one
// MSG_COLONY_LEAVE. What stays is the player, the two monsters and the NPC. Without
// `withMonsters` the two monsters are left out: the fight announces them as they stand. With
// `keptStallOpen` (a stall the Trader keeps) the player is announced once, its stall open or
// closed as it stands.
//
// With the map marker objects (--map-markers), a marker of every kind follows at the offsets of
// kMarkerObjects: an NPC, a player of the own camp (also a team member on this map) and one of
// the other camp, and a monster of each camp, the neutral one at (0, 10); then the other camp's
// monster leaves and is announced again under its id, and a team refresh lists the member on
// this map and one on the next map.
struct ObjectsScenario {
    std::string monsterName;
    std::string secondMonsterName;
    std::string npcName;
    // The HP the two monsters are announced with (most and current).
    uint32_t monsterHp = 100;
    uint32_t secondMonsterHp = 100;
    bool mapMarkers = false;
    bool withMonsters = true;
    std::optional<bool> keptStallOpen = std::nullopt;
};
// "MONSTER,MONSTER,NPC": three definition names of at most 63 bytes; false for anything else.
bool ReadObjectsScenario(const std::string& text, ObjectsScenario* scenario);
std::vector<std::vector<uint8_t>> ObjectsAnnouncements(const ObjectsScenario& scenario, uint16_t map, float x,
                                                       float z, uint8_t camp);
// The two monsters that stay in the scene, as the announcements give them.
std::vector<SceneObject> ObjectsMonsters(const ObjectsScenario& scenario, uint16_t map, float x, float z);

// The map marker objects: server id, kind of marker and offset from the player.
enum class MarkerObject {
    kNpc,
    kSameCampPlayer,
    kOtherCampPlayer,
    kNeutralMonster,
    kSameCampMonster,
    kOtherCampMonster
};
struct MarkerObjectPlace {
    uint32_t id;
    MarkerObject kind;
    float dx, dz;
};
inline constexpr MarkerObjectPlace kMarkerObjects[] = {
    {5011, MarkerObject::kNpc, -20.0f, 15.0f},
    {310, MarkerObject::kSameCampPlayer, 12.0f, -6.0f},
    {311, MarkerObject::kOtherCampPlayer, -12.0f, -6.0f},
    {20030, MarkerObject::kNeutralMonster, 0.0f, 10.0f},
    {20031, MarkerObject::kSameCampMonster, 10.0f, 0.0f},
    {20032, MarkerObject::kOtherCampMonster, -10.0f, 0.0f},
};
// The team member on the next map, at this offset there.
inline constexpr uint32_t kFarMemberId = 312;
inline constexpr float kFarMemberOffset = 30.0f;

// The monsters automatic fighting chooses among (--skills), placed off the player when it enters
// the scene: one of the other camp at 10, the one to choose; one of the other camp at exactly 18,
// out of its reach; one of the player's own camp, nearer than both and never chosen.
struct AutoFightFoePlace {
    uint32_t id;
    bool ownCamp;
    float dx, dz;
};
inline constexpr AutoFightFoePlace kAutoFightFoes[] = {
    {20040, false, 10.0f, 0.0f},
    {20041, false, 0.0f, -18.0f},
    {20042, true, 3.0f, -1.0f},
};
std::vector<std::vector<uint8_t>> AutoFightFoes(const std::string& monsterName, uint16_t map, float x,
                                                float z, uint8_t camp);

// The ids the scenario gives.
inline constexpr uint32_t kScenarioPlayerId = 300;
inline constexpr const char* kScenarioPlayerName = "Trader";
inline constexpr const char* kScenarioStallName = "Fine Wares";
inline constexpr uint32_t kScenarioMonsterId = 20010;
inline constexpr uint32_t kScenarioSecondMonsterId = 20011;
inline constexpr uint32_t kScenarioNpcId = 5010;
inline constexpr uint32_t kScenarioLeaverIds[3] = {20020, 20021, 20022};

}  // namespace peer
