#pragma once

// What OK and Cancel do for the game's own questions (the bag, team, guild, quest, dungeon,
// master and stall codes of MessageBoxAction). They reach their windows and the main player
// through Find and MainPlayer at the press, so a window or player that is gone is left alone;
// the box registers them for as long as it lives.
void RegisterGameBoxActions();
void UnregisterGameBoxActions();
