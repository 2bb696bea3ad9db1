#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/net/message_header.h"
#include "world/dungeon_queue.h"

// The dungeon team (the "repetition" of the queue's messages): the members the server lists, the
// players invited but not yet confirmed, and the queue the team waits in.

#pragma pack(push, 1)
// One member as the dungeon-team messages carry it: the name, zero-terminated, and eight bytes
// the windows read, kept with it.
struct MemberEntry {
    char name[32];
    uint8_t extra[8];
};
#pragma pack(pop)
static_assert(sizeof(MemberEntry) == 40 && offsetof(MemberEntry, extra) == 32);

// The main player's dungeon-team data.
struct DungeonTeam {
    // The states the queue messages move through; 5 once in a dungeon team.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kQueued = 1;
    static constexpr int32_t kOffered = 2;
    static constexpr int32_t kInTeam = 5;
    static constexpr int32_t kResetting = 6;

    int32_t state = kNone;
    // The queue the team waits in: the dungeon id and the room the server gave with it.
    int32_t queueId = 0;
    int32_t room = 0;
    // No message or table tells how many a dungeon team holds; a party's five members (the five
    // team records) is the size a player already forms groups of, so a dungeon team takes as many.
    static constexpr int32_t kDefaultMaxMembers = 5;
    int32_t maxMembers = kDefaultMaxMembers;
    // The two further 16-bit values a reconnection's synchronisation carries.
    int16_t syncValues[2] = {};
    std::vector<MemberEntry> members;
    std::map<std::string, MemberEntry> invitees;
    uint8_t leader = 0;
    // The queue as its window shows it, apart from the state above.
    DungeonQueue queue;
};

// The requests of the dungeon queue and its team, as the server reads them: zero-filled, names
// zero-terminated in their fields.
#pragma pack(push, 1)
struct MsgRepetitionQuit {
    MessageHeader header;
    int32_t queueId;
};
struct MsgRepetitionApply {
    MessageHeader header;
    int32_t queueId;
    int32_t room;
    int32_t answer;
};
struct MsgRepetitionInvite {
    MessageHeader header;
    char name[32];
};
struct MsgRepetitionConfirm {
    MessageHeader header;
    int32_t queueId;
    int32_t room;
};
struct MsgRepetitionInviteOk {
    MessageHeader header;
    int32_t queueId;
    int32_t room;
    char name[32];
};
#pragma pack(pop)
static_assert(sizeof(MsgRepetitionQuit) == 8 && offsetof(MsgRepetitionQuit, queueId) == 4);
static_assert(sizeof(MsgRepetitionApply) == 16 && offsetof(MsgRepetitionApply, room) == 8 &&
              offsetof(MsgRepetitionApply, answer) == 12);
static_assert(sizeof(MsgRepetitionInvite) == 36 && offsetof(MsgRepetitionInvite, name) == 4);
static_assert(sizeof(MsgRepetitionConfirm) == 12 && offsetof(MsgRepetitionConfirm, room) == 8);
static_assert(sizeof(MsgRepetitionInviteOk) == 44 && offsetof(MsgRepetitionInviteOk, room) == 8 &&
              offsetof(MsgRepetitionInviteOk, name) == 12);
