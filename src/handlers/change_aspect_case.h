#pragma once

class NetPacket;

// _MSG_CHANGE_ASPECT: a player's appearance item shown or hidden, with its ten part ids. A part
// id outside 0 to 10000 is logged and applied all the same.
void OnChangeAspect(const NetPacket& packet);
