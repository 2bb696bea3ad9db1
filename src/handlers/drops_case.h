#pragma once

class NetPacket;

// MSG_DROPS, in game: the items lying on a monster's corpse. A count past the monster's eight
// drop slots, or past the items the message holds, drops the message.
void OnDrops(const NetPacket& packet);
