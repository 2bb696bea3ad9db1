#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/message_header.h"

// One role of the account as the role pages keep it, and as the game server lists it (roles 1
// to 3 of MSG_ROLE_INFO are these 100 bytes exactly).
// Four-byte aligned wherever it is kept, so that its equipment ids are read in place.
#pragma pack(push, 1)
struct alignas(4) RoleRecord {
    char name[32];  // system code page, zero-padded; the server may fill all 32 bytes
    uint8_t camp;   // 0 Sparta, 1 Athens
    uint8_t profession;
    uint8_t level;
    uint8_t sex;   // 1 male, 0 female
    uint8_t hair;  // hair style (tens) + hair colour
    uint8_t face;
    uint8_t unused[2];
    int32_t equipment[15];  // item id at each equipment position; -1 or 0: nothing
};
#pragma pack(pop)
static_assert(sizeof(RoleRecord) == 100 && alignof(RoleRecord) == 4);
static_assert(offsetof(RoleRecord, camp) == 32);
static_assert(offsetof(RoleRecord, equipment) == 40);

constexpr int kMaxRoles = 4;
// The part of MSG_ROLE_INFO the role page reads: the header, the count and four roles.
constexpr size_t kRoleInfoSize = 404;

// Equipment positions the role preview dresses.
enum RoleEquipPosition : int32_t {
    kEquipHead = 0,
    kEquipGlove = 2,
    kEquipBody = 3,
    kEquipCuff = 4,
    kEquipShoes = 6,
    kEquipLeggins = 7,
    kEquipMainHand = 10,
    kEquipOffHand = 11,
};

// The roles of MSG_ROLE_INFO. Role 0 is laid out one byte earlier than the others: its name
// follows the count at 5 and its six bytes at 37, one byte left before its equipment at 44;
// role k (1 to 3) is the 100 bytes at 4 + 100k.
struct RoleList {
    int claimed = 0;  // the count byte
    int count = 0;    // roles read: at most four, and only those wholly inside the message
    std::array<RoleRecord, kMaxRoles> roles{};
};

// Reads the list from the message's bytes (header included). A role that does not lie wholly
// inside the message is not read, nor any after it.
RoleList DecodeRoleList(const unsigned char* message, size_t size);

// The role's name as the list shows it: at most its 32 bytes, up to the first zero.
std::string_view RoleName(const RoleRecord& role);

// The appearance a preview can show: sex 0 or 1, hair 0 to 74, face 0 to 4.
bool IsShowableAppearance(uint8_t sex, uint8_t hair, uint8_t face);

// Requests of the role pages.
#pragma pack(push, 1)
struct MsgEnterGame {
    MessageHeader header;
    char roleName[32];
    char ticket[25];
    uint8_t padding;
};
struct MsgDeleteRole {
    MessageHeader header;
    char account[32];
    char roleName[32];
};
struct MsgCreateRole {
    MessageHeader header;
    char name[32];
    uint8_t sex;
    uint8_t camp;
    uint8_t profession;
    uint8_t campCopy;  // the camp again, set when the request is sent
    uint8_t hair;
    uint8_t face;
};
#pragma pack(pop)
static_assert(sizeof(MsgEnterGame) == 62);
static_assert(sizeof(MsgDeleteRole) == 68);
static_assert(sizeof(MsgCreateRole) == 42);
static_assert(offsetof(MsgCreateRole, campCopy) == 39);
