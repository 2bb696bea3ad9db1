#pragma once

class NetPacket;

// The server's side of the item mall and the association mall, handed to the mall window once
// their fields are within its bounds: a category 0 to 6, at most 16 goods a page, and no record
// counted past the message's end. Anything else is logged and dropped.

// MSG_MALL_ITEMDATA: one category page of the item mall.
void OnMallItemData(const NetPacket& packet);
// MSG_ASSOCIATION_ITEMDATA: the same for the association mall.
void OnAssociationItemData(const NetPacket& packet);
// MSG_MALL_SELL, in game: a purchase of the item mall granted.
void OnMallSell(const NetPacket& packet);
// MSG_ASSOCIATION_SELL, in game: a purchase of the association mall granted.
void OnAssociationSell(const NetPacket& packet);
// MSG_ASSOCIATIONDISCOUNT: the association mall's discounts.
void OnAssociationDiscount(const NetPacket& packet);
