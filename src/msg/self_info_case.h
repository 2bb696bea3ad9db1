#pragma once

class NetPacket;

// Set by MSG_SELFINFO when the server says the role enters the world for the first time.
extern bool g_bMainPlayerFirstEntry;

// MSG_SELFINFO: the main player's own data on entering the game. Its values, position, map and
// worn equipment become the main player's, the camera goes over it, and the login stage ends.
void OnSelfInfo(const NetPacket& packet);
