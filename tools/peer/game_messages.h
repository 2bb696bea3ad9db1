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

// A role as it enters the world.
struct PlayerState {
    RoleRecord role;
    uint32_t roleId = 0;
    uint32_t serverId = 0;
    uint16_t mapIndex = 0;
    float x = 0, y = 0, z = 0;
    uint32_t maxHp = 100, maxMp = 100;
    uint32_t money = 0;
    bool firstEntry = true;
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
std::vector<uint8_t> SelfInfo(const PlayerState& player);
std::vector<uint8_t> SelfProperty(const PlayerState& player);
std::vector<uint8_t> Kitbag(uint32_t bagCount);
std::vector<uint8_t> ObjectInfo(const SceneObject& object);

}  // namespace peer
