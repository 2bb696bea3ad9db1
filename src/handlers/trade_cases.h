#pragma once

class NetPacket;

// The server's side of a trade between two players. A player not in the scene, a name that is
// not the found player's, and a trade slot outside 0 to 11 leave every trade as it was.

// MSG_TRADE: the two players' trade states; opening shows the trade window, completing or
// cancelling closes it. A second player not in the scene clears the first's trade.
void OnTrade(const NetPacket& packet);
// MSG_TRADE_MONEY: a player's offered money and bijou (neither below zero); the offer must be
// confirmed again.
void OnTradeMoney(const NetPacket& packet);
// MSG_TRADE_ITEM: an item a player put into a trade slot; a count below one is refused.
void OnTradeItem(const NetPacket& packet);
// MSG_TRADE_REMOVEITEM: a player took the item of a trade slot back; only while a partner is set.
void OnTradeRemoveItem(const NetPacket& packet);
