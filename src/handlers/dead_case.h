#pragma once

class NetPacket;

// MSG_DEAD, in game while the main player exists: an object died. The main player's death opens
// the revive window; a monster's clears its drops; a player killed by the main player may bring
// prestige. The experience, skill experience and skill points of up to five objects follow.
void OnDead(const NetPacket& packet);
