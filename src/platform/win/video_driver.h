#pragma once
#include <string>

namespace platform {

// Chooses the video driver the game window will use. With SDL_VIDEODRIVER set, the driver it
// names (the tests ask for "offscreen"); otherwise only a windowing one, x11 or wayland in SDL's
// order of preference, so that the client never runs invisibly on a driver without a screen.
// Each driver is started as StartVideo starts it; false with the reason when none reaches a
// display. The chosen driver's video stays up, so that the display keeps the client's
// connection until the game window holds video itself: an X server that lost its last client
// resets, and drops the connections that arrive meanwhile, the window's among them.
// ReleaseChosenVideo lets go of it once the window is made, or when the start-up ends without
// one; choosing again lets go of the earlier choice first.
bool ChooseVideoDriver(std::string* reason);
void ReleaseChosenVideo();

}  // namespace platform
