#pragma once

class NetPacket;

// MSG_GOLD_BOX_RETURN: the dial's spin, cancel, prize or resend, by the info byte at 4.
void OnGoldBoxReturn(const NetPacket& packet);
// MSG_GOLD_BOX_INDIAL: the dial's prizes; the dial opens.
void OnGoldBoxInDial(const NetPacket& packet);
// _MSG_DEL_ITEM_DELITEM, in game: units of a bag item the dial took.
void OnDelItemDelItem(const NetPacket& packet);
