// The whole road in one client session against the peer's full world, by clicks and keys only:
// a new role, a skill on the bar and the wolf fought with it and with attacks (the kill raises
// the level) and looted, a potion, the prize box opened and spun, the smith's quest taken, the
// wolf that comes back killed and the quest handed in for its reward, the smith's shop and
// warehouse, the Trader's stall bought out until he closes it, a trade with him, a line and a
// whisper, every window of a hot key or the system bar opened and closed each way it closes, the
// mall, a coach ride with the town guard to Athens and back (the player set down at the entry
// point each time, no window of the old place left open) with the wolf standing in each town
// felled on arrival, and the quit by closing the window.
// After every step the peer has the step's requests byte for byte and neither side has logged a
// fault; each window the player opens looks as its picture (the role pages, the questions the
// game asks and the target's menu among them).
#include <gtest/gtest.h>

#include "e2e/play_road.h"

namespace {

class PlayThroughTest : public e2e::PlayRoad {};

TEST_F(PlayThroughTest, TheWholeRoadInOneSession) { Play(Steps()); }

}  // namespace
