#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"

// The game server's side: the ticketed login, the role requests, entering the game and the
// scene, chat, and the answers to each.
namespace peer {

struct GameServerLoginRequest {
    std::string account;
    std::string ticket;
};
// Each reader answers null, with `fault` saying why, unless the request is exactly its record's
// size with terminated, zero-padded texts and zero padding.
std::optional<GameServerLoginRequest> ReadGameServerLogin(const ByteReader& request,
                                                          std::string* fault);  // 62 bytes

struct CreateRoleRequest {
    std::string name;
    uint8_t sex = 0;
    uint8_t camp = 0;
    uint8_t profession = 0;
    uint8_t hair = 0;
    uint8_t face = 0;
};
// Also null for a name with trailing spaces or outside 4 to 16 bytes, byte 39 other than the
// camp, or a choice out of range.
std::optional<CreateRoleRequest> ReadCreateRole(const ByteReader& request, std::string* fault);  // 42 bytes

struct DeleteRoleRequest {
    std::string account;
    std::string role;
};
std::optional<DeleteRoleRequest> ReadDeleteRole(const ByteReader& request, std::string* fault);  // 68 bytes

struct EnterGameRequest {
    std::string role;
    std::string ticket;
};
std::optional<EnterGameRequest> ReadEnterGame(const ByteReader& request, std::string* fault);  // 62 bytes

struct EnterSceneRequest {
    uint16_t playerIdLow = 0;
    std::string ticket;
};
std::optional<EnterSceneRequest> ReadEnterScene(const ByteReader& request);  // 32 bytes

struct TalkRequest {
    uint32_t speaker = 0;
    uint8_t channel = 0;
    uint8_t speakerNameLength = 0;
    uint8_t addresseeNameLength = 0;
    std::u16string text;
};
// Null unless the size is 16 plus the text's byte count rounded up to four, the text fits 256
// characters and ends with its terminator.
std::optional<TalkRequest> ReadTalk(const ByteReader& request);

struct RoleRecord {
    std::string name;
    uint8_t camp = 0;
    uint8_t profession = 0;
    uint8_t level = 1;
    uint8_t sex = 1;
    uint8_t hair = 0;
    uint8_t face = 0;
    std::array<int32_t, 15> equipment{};
};

// An item the role wears, as the player's own data lists it.
struct WornItem {
    int32_t itemId = 0;
    int8_t level = 1;
    int8_t appendLevel = 0;
};

// A role as it enters the world.
struct PlayerState {
    RoleRecord role;
    uint32_t roleId = 0;
    uint32_t serverId = 0;
    uint16_t mapIndex = 0;
    float x = 0, y = 0, z = 0;
    float speed = 0.18f;
    uint32_t maxHp = 100, maxMp = 100;
    uint32_t experience = 0;
    uint32_t nextExperience = 100;  // the level's threshold
    uint32_t money = 0;
    uint8_t duty = 0;
    bool firstEntry = true;
    // By equipment position (0 to 14); the items worn, in the message one entry per position.
    std::array<std::optional<WornItem>, 15> worn{};
};

// A level-up as MSG_UPGRADE tells it.
struct LevelUp {
    uint32_t playerId = 0;
    uint8_t level = 0;
    int32_t nextExperience = 0;
    int32_t experience = 0;
    int32_t hp = 0;
    int32_t mp = 0;
};

// A player's guild title as _MSG_CD_INFO tells it.
struct GuildTitle {
    uint32_t playerId = 0;
    std::string guildName;
    uint8_t guildTitleFlag = 0;
    uint8_t titleShown = 0;
    uint8_t duty = 0;
    uint32_t titleId = 0;
};

struct SceneObject {
    uint32_t id = 0;
    uint32_t kind = 0;  // 17 NPC, 18 monster
    uint16_t mapIndex = 0;
    float x = 0, y = 0, z = 0, facing = 0;
    std::string name;  // the definition name the client looks up
    uint32_t maxHp = 100, hp = 100;
    uint8_t faction = 0;
    uint8_t level = 1;
};

// The count byte is the number of roles (up to 255); records follow for the first four.
std::vector<uint8_t> RoleInfo(const std::vector<RoleRecord>& roles);
std::vector<uint8_t> ManageReturn(int32_t result);
// The worn items follow from byte 104, one 32-byte entry per position in the mask at 48.
std::vector<uint8_t> SelfInfo(const PlayerState& player);
std::vector<uint8_t> SelfProperty(const PlayerState& player);
// The 220 bytes of the game's parameters.
std::vector<uint8_t> Paramater(const std::array<uint8_t, 220>& block);
std::vector<uint8_t> Upgrade(const LevelUp& levelUp);
std::vector<uint8_t> Resune(uint32_t objectId, int32_t hp, int32_t mp);
std::vector<uint8_t> UpdateMp(uint32_t playerId, int32_t mp);
std::vector<uint8_t> CdInfo(const GuildTitle& title);
// The main player moved to a map and place.
std::vector<uint8_t> SceneChange(uint32_t playerId, uint16_t mapIndex, float x, float y, float z);
// One item of a bag page: its slot within the page (the mask bit) and the leading 32 bytes of
// its item description.
struct BagItem {
    int32_t pageSlot = 0;
    int32_t itemId = 0;
    int8_t level = 1;
    int32_t appends[5] = {-1, -1, -1, -1, -1};
    int8_t appendLevel = 1;
    uint8_t bind = 0;
    int8_t count = 1;
};
// The main player's bags: how many it owns and one page of a bag's contents, from firstSlot, with
// an entry for each item in mask order (pageSlot ascending).
std::vector<uint8_t> Kitbag(uint32_t bagCount, int8_t bag = 0, int8_t firstSlot = 0,
                            const std::vector<BagItem>& items = {});
// A bag was added: the new count and no contents.
std::vector<uint8_t> KitbagNewBag(uint32_t bagCount);
std::vector<uint8_t> ObjectInfo(const SceneObject& object);

}  // namespace peer
