#pragma once
#include <cstdint>

// A monster's walk has ended: its markers on the mini map and the world map move to where it
// stands, in the container of its camp as the main player sees it (the same camp, no camp for
// faction 2, another camp). Nothing for an id that is no listed monster.
void MoveMonsterMapMarkers(int32_t id);
