#pragma once
#include <cstddef>
#include <cstdint>

class CGameObject;
class NetPacket;

#pragma pack(push, 1)
// The main player's property block as MSG_SELFPROPERTY carries it from byte 4: the player's
// fields from its name to its bijou. Bytes not named here belong to fields this client does
// not keep.
struct SelfPropertyBlock {
    char name[32];
    uint8_t sex;
    uint8_t unknown33;
    uint16_t mapIndex;
    float x;
    float y;
    float z;
    float speed;
    uint8_t unknown52[2];
    uint8_t faction;
    uint8_t unknown55[7];
    uint8_t duty;
    uint8_t unknown63[13];
    uint8_t playerClass;
    uint8_t unknown77[3];
    int32_t experience;
    uint8_t level;
    uint8_t unknown85[3];
    int32_t hp;
    int32_t mp;
    uint8_t unknown96[4];
    uint8_t hair;
    uint8_t unknown101[3];
    int32_t money;
    int32_t bijou;
};
#pragma pack(pop)

static_assert(sizeof(SelfPropertyBlock) == 112);
static_assert(offsetof(SelfPropertyBlock, sex) == 32);
static_assert(offsetof(SelfPropertyBlock, mapIndex) == 34);
static_assert(offsetof(SelfPropertyBlock, x) == 36);
static_assert(offsetof(SelfPropertyBlock, speed) == 48);
static_assert(offsetof(SelfPropertyBlock, faction) == 54);
static_assert(offsetof(SelfPropertyBlock, duty) == 62);
static_assert(offsetof(SelfPropertyBlock, playerClass) == 76);
static_assert(offsetof(SelfPropertyBlock, experience) == 80);
static_assert(offsetof(SelfPropertyBlock, level) == 84);
static_assert(offsetof(SelfPropertyBlock, hp) == 88);
static_assert(offsetof(SelfPropertyBlock, mp) == 92);
static_assert(offsetof(SelfPropertyBlock, hair) == 100);
static_assert(offsetof(SelfPropertyBlock, money) == 104);
static_assert(offsetof(SelfPropertyBlock, bijou) == 108);

// Whether a MSG_SELFPROPERTY has arrived in this process: the level-1 events go with the first
// one only.
extern bool g_bSelfPropertySeen;

// Where the block starts: MSG_SELFPROPERTY carries it from byte 4, MSG_SYN_GAMEDATA from byte 8.
constexpr size_t kSelfPropertyOffset = 4;
constexpr size_t kGameDataPropertyOffset = 8;

// The block at `offset` of a message, its name terminated; false (block zeroed) when the
// message is shorter than the block.
bool ReadSelfProperty(const NetPacket& packet, size_t offset, SelfPropertyBlock& block);

// The block's values an object keeps apart from its name, position and speed: sex, map,
// faction, level, HP, MP and money, and for a player its duty, class, experience, hair and
// bijou too.
void TakePropertyValues(const SelfPropertyBlock& block, CGameObject& object);
// The block's speed, at `offset` in the message, when it is a pace the world can hold; false
// (nothing taken) otherwise.
bool TakePropertySpeed(const NetPacket& packet, size_t offset, CGameObject& object);

// MSG_SELFPROPERTY: the block's values become the main player's; the first one of the process
// tells the scripts about a new level-1 player.
void OnSelfProperty(const NetPacket& packet);
