#pragma once

// The camera's glide over the login scene towards the role page, as the game server takes the
// player: 30 steps of 10 ms from (3.771, 6, -27) to (-1, 5, -12), each looking at (-0.8, 1, 0)
// and rendered through one engine update. It holds the thread for the glide's 0.3 s.
void GlideLoginCamera();
