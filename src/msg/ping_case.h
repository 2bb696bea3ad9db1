#pragma once

class NetPacket;

// MSG_PING: the server's answer to the mini map's ping, in any module: the mini map takes the
// reply and its round trip.
void OnPing(const NetPacket& packet);
