#pragma once
#include <cstdint>

class NetPacket;

// How many players MSG_OBJECTINFO has brought since start (the equipment diagnostics name it).
extern int32_t g_nRecvObjectCount;

// MSG_OBJECTINFO: a player, NPC or monster enters the main player's view. An id already listed
// is replaced by the announced object; the main player's own id is never announced as another.
void OnObjectInfo(const NetPacket& packet);
