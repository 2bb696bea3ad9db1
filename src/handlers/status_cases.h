#pragma once

class NetPacket;

// MSG_STATUS: an object's states and attribute block, in game. The main player's go to the
// state bar; every object's running status effect gives way to its new states' effects, and an
// object the new block holds stops where it stands. A count above 20 drops the message.
void OnStatus(const NetPacket& packet);
// MSG_TARGETINFO: the target window's state icons are refreshed; the payload is not read.
void OnTargetInfo(const NetPacket& packet);
