#pragma once

class NetPacket;

// MSG_PING: the server's answer to the mini map's ping, in any module: the mini map takes the
// round trip, and the next ping may go.
void OnPing(const NetPacket& packet);
