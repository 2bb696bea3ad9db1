#pragma once

class NetPacket;

// MSG_EQUPFORGE, in game: the forge's answer changes the item, with its notice.
void OnEquipForge(const NetPacket& packet);
// MSG_EQUPFORGE_ERROR: the server refused the forge's item; the item is marked unusable.
void OnEquipForgeError(const NetPacket& packet);
