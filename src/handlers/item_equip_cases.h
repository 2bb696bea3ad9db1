#pragma once

class NetPacket;

// MSG_USEOREQUIP_ITEM: a bag item used or worn, by the main player from its bags, by another
// player as the item the message describes; an item that sets the hair is used up instead.
void OnUseOrEquipItem(const NetPacket& packet);
// MSG_MOVE_ITEM: an item moved between bag slots and equipment positions, or another player's
// equipment position emptied or filled. Equipment positions outside 0 to 14 move nothing.
void OnMoveItem(const NetPacket& packet);
