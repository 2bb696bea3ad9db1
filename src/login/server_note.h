#pragma once
#include <string>

class NetPacket;

// A server's note: the text from the payload's start to its first zero, at most 63 bytes of
// the system code page, cut on a whole character.
std::string DecodeServerNote(const NetPacket& packet);

// The note in the message box with the OK button: in the box already shown, else a new box.
void OnServerNote(const NetPacket& packet);
