#pragma once
#include <optional>
#include <string>

#include "peer/byte_reader.h"
#include "peer/game_messages.h"

// The requests a client sends once its role is in the world, read strictly: the peer's checks
// of the scene entry, the appearance flag and a talk to an NPC.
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

}  // namespace peer
