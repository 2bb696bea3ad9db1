#pragma once

class NetPacket;

// MSG_KITBAG: the main player's bags. The client keeps no bags yet, so the message is claimed
// and logged, and its contents are left alone.
void OnKitbag(const NetPacket& packet);
