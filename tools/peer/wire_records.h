/*
 * Lays out login, server choice and role messages as packed structs whose memory matches the wire
 * byte for byte. Messages open with the four-byte WireHeader; the role structs without one are
 * parts nested in RoleInfoRecord. Gaps are spelled out as named fields because packing adds none,
 * and the assertions at the end pin sizes and key offsets, so an edit that shifts a field stops
 * the build.
 */
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

// The peer's own packed records of the login road and the role pages, written from their byte
// layouts apart from the client's, so that a slip on one side fails against the other instead of
// agreeing with itself. Every offset is checked here at compile time.
namespace peer {

// No field is byte-swapped: the 16-bit value 300 must lie in memory as 2C 01, which holds only on
// a little-endian machine.
static_assert(std::endian::native == std::endian::little, "records are copied in place as little-endian");

#pragma pack(push, 1)

struct WireHeader {
    uint16_t size;
    uint16_t type;
};

struct LoginRecord {
    WireHeader header;
    char account[32];
    char password[32];
    char hardwareAddress[64];
    uint32_t version;
};

// The three padding bytes after serverId carry the key from offset 37 to 40.
struct SelectServerRecord {
    WireHeader header;
    char account[32];
    uint8_t serverId;
    uint8_t padding[3];
    int32_t key;
};

struct LoginReturnInfoRecord {
    WireHeader header;
    uint8_t result;
    uint8_t padding[3];
};

struct GameServerInfoRecord {
    WireHeader header;
    uint8_t kept[36];
    uint8_t serverId;
    uint8_t padding[3];
    int32_t key;
    char name[32];
    uint8_t status;
    uint8_t keptAfter[3];
};

// The 35 address bytes run from 5 to 39, which puts the port at 40. The ticket starts at the odd
// offset 45, right after busy, and the tail fills the record to 72.
struct GameServerReadyRecord {
    WireHeader header;
    uint8_t serverId;
    char address[35];
    uint16_t port;
    uint8_t padding[2];
    uint8_t busy;
    char ticket[25];
    uint8_t tail[2];
};

struct LoginQueueRecord {
    WireHeader header;
    uint32_t position;
};

struct ServerNoteRecord {
    WireHeader header;
    char text[64];
};

// Has the same size and ticket offset as EnterGameRecord, with an account where that one has a
// role, so length alone cannot tell the two apart.
struct GameServerLoginRecord {
    WireHeader header;
    char account[32];
    char ticket[25];
    uint8_t padding;
};

// The six bytes every role carries after its name.
struct RoleLooks {
    uint8_t camp;
    uint8_t profession;
    uint8_t level;
    uint8_t sex;
    uint8_t hair;
    uint8_t face;
};

// The first role of the list leaves one spare byte before its equipment, the others two.
struct FirstRoleRecord {
    char name[32];
    RoleLooks looks;
    uint8_t spare;
    int32_t equipment[15];
};

// One byte longer than FirstRoleRecord, so the two cannot share an array or be copied over each
// other whole.
struct RoleRecordWire {
    char name[32];
    RoleLooks looks;
    uint8_t spare[2];
    int32_t equipment[15];
};

// The one-byte count pushes the first role to the odd offset 5. Its 99 bytes end at 104, where the
// three others of 100 bytes each begin, making 404 in all. The array is always full size, whatever
// count says.
struct RoleInfoRecord {
    WireHeader header;
    uint8_t count;
    FirstRoleRecord first;
    RoleRecordWire others[3];
};

// The order here is sex, camp, profession, camp again, hair, face. RoleLooks starts with camp and
// holds a level, so the looks must be copied field by field.
struct CreateRoleRecord {
    WireHeader header;
    char name[32];
    uint8_t sex;
    uint8_t camp;
    uint8_t profession;
    uint8_t campAgain;
    uint8_t hair;
    uint8_t face;
};

struct DeleteRoleRecord {
    WireHeader header;
    char account[32];
    char role[32];
};

struct EnterGameRecord {
    WireHeader header;
    char role[32];
    char ticket[25];
    uint8_t padding;
};

// The result is a 32-bit number at 8, behind four unused bytes, unlike the single byte at 4 in
// LoginReturnInfoRecord.
struct ManageReturnRecord {
    WireHeader header;
    uint8_t unused[4];
    int32_t result;
};

#pragma pack(pop)

static_assert(sizeof(WireHeader) == 4);
// Each offset is the sum of the fields before it: 4 + 32 = 36, + 32 = 68, + 64 = 132, and the
// version's four bytes end the record at 136.
static_assert(sizeof(LoginRecord) == 136 && offsetof(LoginRecord, password) == 36 &&
              offsetof(LoginRecord, hardwareAddress) == 68 && offsetof(LoginRecord, version) == 132);
static_assert(sizeof(SelectServerRecord) == 44 && offsetof(SelectServerRecord, serverId) == 36 &&
              offsetof(SelectServerRecord, key) == 40);
static_assert(sizeof(LoginReturnInfoRecord) == 8 && offsetof(LoginReturnInfoRecord, result) == 4);
static_assert(sizeof(GameServerInfoRecord) == 84 && offsetof(GameServerInfoRecord, serverId) == 40 &&
              offsetof(GameServerInfoRecord, key) == 44 && offsetof(GameServerInfoRecord, name) == 48 &&
              offsetof(GameServerInfoRecord, status) == 80);
static_assert(sizeof(GameServerReadyRecord) == 72 && offsetof(GameServerReadyRecord, address) == 5 &&
              offsetof(GameServerReadyRecord, port) == 40 && offsetof(GameServerReadyRecord, busy) == 44 &&
              offsetof(GameServerReadyRecord, ticket) == 45);
static_assert(sizeof(LoginQueueRecord) == 8 && offsetof(LoginQueueRecord, position) == 4);
static_assert(sizeof(ServerNoteRecord) == 68);
static_assert(sizeof(GameServerLoginRecord) == 62 && offsetof(GameServerLoginRecord, ticket) == 36 &&
              offsetof(GameServerLoginRecord, padding) == 61);
static_assert(sizeof(FirstRoleRecord) == 99 && sizeof(RoleRecordWire) == 100);
// Offsets inside the first role are added to its own start: looks at 5 + 32 = 37, equipment at 5 +
// 39 = 44.
static_assert(sizeof(RoleInfoRecord) == 404 && offsetof(RoleInfoRecord, first) == 5 &&
              offsetof(RoleInfoRecord, first) + offsetof(FirstRoleRecord, looks) == 37 &&
              offsetof(RoleInfoRecord, first) + offsetof(FirstRoleRecord, equipment) == 44 &&
              offsetof(RoleInfoRecord, others) == 104 && offsetof(RoleRecordWire, equipment) == 40);
static_assert(sizeof(CreateRoleRecord) == 42 && offsetof(CreateRoleRecord, sex) == 36 &&
              offsetof(CreateRoleRecord, camp) == 37 && offsetof(CreateRoleRecord, campAgain) == 39 &&
              offsetof(CreateRoleRecord, face) == 41);
static_assert(sizeof(DeleteRoleRecord) == 68 && offsetof(DeleteRoleRecord, role) == 36);
static_assert(sizeof(EnterGameRecord) == 62 && offsetof(EnterGameRecord, ticket) == 36 &&
              offsetof(EnterGameRecord, padding) == 61);
static_assert(sizeof(ManageReturnRecord) == 12 && offsetof(ManageReturnRecord, result) == 8);

}  // namespace peer
