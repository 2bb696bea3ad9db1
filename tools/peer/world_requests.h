#pragma once
#include <optional>
#include <string>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"

// The requests a client sends once its role is in the world, read strictly: the peer's checks
// of the scene entry, the appearance flag, a talk to an NPC and a look at a stall.
namespace peer {

// MSG_ENTER_SCENE, 32 bytes: the player id's low 16 bits at 4, the ticket at 6 terminated and
// zero-padded inside its 25 bytes, and byte 31 zero. Null with `fault` saying why otherwise.
std::optional<EnterSceneRequest> ReadSceneEntry(const ByteReader& request, std::string* fault);

// MSG_APPEARANCE_SHOW, 12 bytes: bytes 4 to 7 zero and the flag at 8, 0 or 1. The flag, or null
// with `fault` saying why.
std::optional<uint32_t> ReadAppearanceShow(const ByteReader& request, std::string* fault);

// MSG_TALK_NPC, 48 bytes: the NPC's id at 4 and zeros from 8. The id, or null with `fault`
// saying why.
std::optional<uint32_t> ReadTalkNpc(const ByteReader& request, std::string* fault);

// A request for the goods of another player's stall.
struct StallViewRequest {
    uint32_t ownerId = 0;
    std::string ownerName;
};
// MSG_STALLITEM, 104 bytes: the owner's id at 4, the owner's name at 8 terminated and
// zero-padded inside its 32 bytes, and zeros from 40. Null with `fault` saying why otherwise.
std::optional<StallViewRequest> ReadStallView(const ByteReader& request, std::string* fault);

}  // namespace peer
