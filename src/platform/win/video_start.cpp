#include "platform/win/video_start.h"

#include <SDL.h>

namespace platform {

namespace {

// The server takes a connection again as soon as its reset is done, well within the pauses.
constexpr int kTries = 5;
constexpr Uint32 kFirstPauseMs = 20;

}  // namespace

bool StartVideo(std::string* error) {
    Uint32 pause = kFirstPauseMs;
    for (int tried = 1;; ++tried) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        if (tried == kTries) break;
        SDL_Delay(pause);
        pause *= 2;
    }
    if (error != nullptr)
        *error = std::string(SDL_GetError()) + " (tried " + std::to_string(kTries) + " times)";
    return false;
}

}  // namespace platform
