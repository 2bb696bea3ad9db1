#pragma once

class NetPacket;

// The in-game messages that change one listed object's values. Each acts only while the main
// module is current and ignores an id nobody in the scene has.

// MSG_UPGRADE: a player's level-up.
void OnUpgrade(const NetPacket& packet);
// MSG_RESUNE: an object's HP and MP.
void OnResune(const NetPacket& packet);
// MSG_UPDATE_MP: a player's MP.
void OnUpdateMp(const NetPacket& packet);
// _MSG_CD_INFO: a player's guild duty, guild title and title shown over its head.
void OnCdInfo(const NetPacket& packet);
