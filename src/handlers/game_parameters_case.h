#pragma once
#include <array>
#include <cstdint>

class NetPacket;

// The game's parameters as the server last sent them, kept whole for their readers.
extern std::array<uint8_t, 220> g_GameParameters;

// MSG_PARAMATER: the block from byte 4 is kept; nothing else happens.
void OnParamater(const NetPacket& packet);
