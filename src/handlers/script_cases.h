#pragma once
#include <string_view>

class NetPacket;

// The messages by which the server drives the interface, each in game.

// MSG_EVENT_INFO: the game event reminder for the notice window, then its script event.
void OnEventInfo(const NetPacket& packet);
// MSG_GM_FLAGS: flags 1 to 3 run the interface's Event_GMFlags with the flag.
void OnGmFlags(const NetPacket& packet);
// MSG_RUN_UI_FILE: runs a script or loads a layout of the interface's own folder "/UI/XML/".
void OnRunUiFile(const NetPacket& packet);

// Whether the server may name this file for MSG_RUN_UI_FILE: letters, digits, '_' and '-', one
// '.' and the extension "lua" or "xml". Nothing else, so that no name reaches outside the
// folder or names a file of any other kind.
bool IsPlainUiFileName(std::string_view name);
