#pragma once

class NetPacket;

// MSG_OBJECT_FLAG, in game: another object's flag byte; a flag of 0 also clears its target. The
// main player's flag is not the server's to set this way.
void OnObjectFlag(const NetPacket& packet);
