#pragma once

class NetPacket;

// The in-game messages that only tell the player something through a notice.

// MSG_ADD_EXP: the experience gained.
void OnAddExp(const NetPacket& packet);
// MSG_CONSORTIA_MEMBER_ADD_MSG: the player joined a guild, or another member joined the
// player's.
void OnConsortiaMemberAdd(const NetPacket& packet);
