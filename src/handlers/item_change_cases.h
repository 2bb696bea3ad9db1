#pragma once

class NetPacket;

// The server's changes to single items of the main player.
// MSG_DELETE_ITEM: a slot of the first storage emptied.
void OnDeleteItem(const NetPacket& packet);
// MSG_TIME_ITEM: a worn item, a bag item or a storage item gets a new expiry.
void OnTimeItem(const NetPacket& packet);
// MSG_CHANGEITEM: a bag item's count, bind flag, level, append level or one append.
void OnChangeItem(const NetPacket& packet);
// MSG_BREAK_ITEM: a stack split between bag slots.
void OnBreakItem(const NetPacket& packet);
// MSG_SELL: the item offered to the shop is sold.
void OnSell(const NetPacket& packet);
