#pragma once

class NetPacket;

// Items the server gives the main player or takes away, each told in a notice.
// MSG_SYS_ADD_ITEM: an item into the bags.
void OnSysAddItem(const NetPacket& packet);
// MSG_SYS_DEL_ITEM, in game: a bag slot emptied.
void OnSysDelItem(const NetPacket& packet);
// MSG_SYS_UPDATE_ITEM, in game: units of an item taken over the bags.
void OnSysUpdateItem(const NetPacket& packet);
// _MSG_DEL_ITEM_OVERLAP, in game: units of one stack taken.
void OnDelItemOverlap(const NetPacket& packet);
