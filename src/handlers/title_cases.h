#pragma once

class NetPacket;

// The server's messages about the main player's titles.

// _MSG_DESIGNATE_INFO: the whole title list and the current title; the title window is hidden,
// cleared and given the new types. A count the message does not hold is logged and dropped.
void OnDesignateInfo(const NetPacket& packet);
// _MSG_IDENTIFY_DESIG: a title newly identified, told by the title window.
void OnIdentifyDesig(const NetPacket& packet);
// _MSG_CHANGE_DESIG: the answer to a title change; the character sheet is refreshed in any module.
void OnChangeDesig(const NetPacket& packet);
