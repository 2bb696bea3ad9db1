#pragma once

class NetPacket;

// MSG_LEAVE: one object leaves the main player's view. Its effects and marks go, the windows
// that show it let it go, and the registry pools it.
void OnLeave(const NetPacket& packet);
// MSG_COLONY_LEAVE: several objects leave at once. The count is bounded by the ids the message
// holds.
void OnColonyLeave(const NetPacket& packet);
