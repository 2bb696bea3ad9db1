#pragma once

#include "state/role_entry.h"

class NetPacket;

// MSG_SELFINFO: the main player's own data on entering the game. Its values, position, map and
// worn equipment become the main player's, the camera goes over it, and the login stage ends.
void OnSelfInfo(const NetPacket& packet);
