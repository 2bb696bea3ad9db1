#pragma once
#include <cstdint>

// How the role the player plays came into the game.

// 1 once the server created a role this client asked for: the new role's first entry into the
// game then writes its skill bar empty, over what an earlier role of the same id left.
extern int32_t NewRoleFlag;
// Set by MSG_SELFINFO when the server says the role enters the world for the first time.
extern bool g_bMainPlayerFirstEntry;
