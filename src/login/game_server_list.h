#pragma once
#include <cstdint>
#include <vector>

#include "login/game_server_info.h"

// The game servers the login server listed, in arrival order, one entry per server id. The
// hand-over goes only to a listed id.
std::vector<GameServerEntry>& GetGameServerList();

// The listed entry with this id; null when there is none.
const GameServerEntry* FindGameServer(uint8_t serverId);
// The entry with this id takes the status; without one the entry is appended.
void ListGameServer(const GameServerEntry& entry);
