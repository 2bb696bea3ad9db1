/*
 * Finds a video driver that really starts, and keeps one hold on SDL's video until
 * ReleaseChosenVideo. A driver named in the environment is the sole candidate; otherwise SDL's
 * drivers are walked in order and each failure is gathered into the reason. The reason is written
 * just on failure and must not be null then.
 */
#include "platform/win/video_driver.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/win/video_start.h"

namespace platform {

namespace {

// True while the hold taken here is outstanding, so that releasing twice cannot give up the
// window's own hold.
bool g_held = false;

bool TryVideo(std::string* error) {
    g_held = StartVideo(error);
    return g_held;
}

std::string Describe(const char* variable) {
    std::string text = variable;
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
        text += '=';
        text += value;
    } else {
        text += " is not set";
    }
    return text;
}

}  // namespace

bool ChooseVideoDriver(std::string* reason) {
    ReleaseChosenVideo();
    std::string error;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') {
        if (TryVideo(&error)) return true;
        *reason = "the video driver SDL_VIDEODRIVER asks for (";
        *reason += asked;
        *reason += ") cannot start: ";
        *reason += error;
        return false;
    }
    // Collects one piece per failed driver, in the form "; x11: error; wayland: error".
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (std::strcmp(name, "x11") != 0 && std::strcmp(name, "wayland") != 0) continue;
        // The hint stays, so that the window is made on the driver that answered.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
        if (TryVideo(&error)) return true;
        tried += "; ";
        tried += name;
        tried += ": ";
        tried += error;
    }
    // Without this, a later start would stay tied to the last driver that failed.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    *reason = "neither an X11 nor a Wayland display could be opened (";
    *reason += Describe("DISPLAY");
    *reason += ", ";
    *reason += Describe("WAYLAND_DISPLAY");
    *reason += tried;
    *reason += "): start the client in a graphical session";
    return false;
}

void ReleaseChosenVideo() {
    if (!g_held) return;
    g_held = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace platform
