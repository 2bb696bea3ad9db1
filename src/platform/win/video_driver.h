#pragma once
#include <string>

namespace platform {

// Chooses the video driver the game window will use. With SDL_VIDEODRIVER set, the driver it
// names (the tests ask for "offscreen"); otherwise only a windowing one, x11 or wayland in SDL's
// order of preference, so that the client never runs invisibly on a driver without a screen.
// The driver is tried once; false with the reason when none reaches a display.
bool ChooseVideoDriver(std::string* reason);

}  // namespace platform
