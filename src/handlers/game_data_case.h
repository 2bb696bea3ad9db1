#pragma once

class NetPacket;

// MSG_SYN_GAMEDATA: the periodic synchronisation of one object's data. In game with a main
// player: the property block at 8 (all but the position's x and z, and a monster's name) and the
// values from max HP at 124 become the object's; the main player's own also brings its skill
// points, and the windows showing it are refreshed.
void OnSynGameData(const NetPacket& packet);
