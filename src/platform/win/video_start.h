#pragma once
#include <string>

namespace platform {

// Starts SDL's video subsystem, one more hold on it as SDL_InitSubSystem gives; the caller lets
// go with SDL_QuitSubSystem. An X server that resets when its last client leaves (Xvfb, an X
// server started bare) accepts a connection that arrives while it winds down and then drops it
// with the reset, which SDL reports as "x11 not available": the client's own start-up never
// leaves the server without it (ChooseVideoDriver), but another program leaving just before the
// client starts does. So a failed start is tried again a few times after a short pause; false
// with the last try's reason and the count of tries when none started.
bool StartVideo(std::string* error);

}  // namespace platform
