/*
 * Keeps the listed game servers in one static vector, searched from the front by server id.
 */
#include "login/game_server_list.h"

std::vector<GameServerEntry>& GetGameServerList() {
    static std::vector<GameServerEntry> list;
    return list;
}

// The pointer leads into the vector, so a later ListGameServer that appends can invalidate it.
const GameServerEntry* FindGameServer(uint8_t serverId) {
    for (const GameServerEntry& entry : GetGameServerList())
        if (entry.serverId == serverId) return &entry;
    return nullptr;
}

void ListGameServer(const GameServerEntry& entry) {
    for (GameServerEntry& listed : GetGameServerList()) {
        if (listed.serverId == entry.serverId) {
            // Only the status is taken; the listed key and name stay.
            listed.status = entry.status;
            return;
        }
    }
    GetGameServerList().push_back(entry);
}
