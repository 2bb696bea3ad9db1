#pragma once
#include <cstdint>

// A player's trade offer. Only its state is kept until trading itself is built: 0 none, 1 the
// offer changed, 3 complete, 4 cancelled; other values as the server sends them.
struct Trade {
    int32_t state = 0;
};
