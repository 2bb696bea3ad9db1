#include "platform/win/cursor.h"

#include <SDL_mouse.h>
#include <SDL_surface.h>

#include <memory>
#include <vector>

#include "platform/win/data_file.h"
#include "platform/win/debug_output.h"

namespace platform {

namespace {

HCURSOR g_current = nullptr;

void Report(const std::string& path, const std::string& reason) {
    OutputDebugText(("cursor " + path + ": " + reason + "; the system arrow stays\n").c_str());
}

SDL_Cursor* MakeSdlCursor(CursorImage& image) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
    SDL_FreeSurface(surface);
    return cursor;
}

}  // namespace

HCURSOR LoadCursorFromFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!ReadDataFile(path, bytes)) {
        Report(path, "can't be read");
        return nullptr;
    }
    auto cursor = std::make_unique<CursorHandle>();
    std::string error;
    if (!DecodeCursorFile(bytes.data(), bytes.size(), cursor->image, &error)) {
        Report(path, error);
        return nullptr;
    }
    // A video driver that draws no cursor (the offscreen one) still gets the image, so that the
    // game's cursor choice stays the same whichever driver runs.
    cursor->sdl = MakeSdlCursor(cursor->image);
    return cursor.release();
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = g_current;
    g_current = cursor;
    if (cursor && cursor->sdl) {
        SDL_SetCursor(cursor->sdl);
    } else if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) {
        // A cursor that failed to load would hide the pointer where Windows set a null cursor;
        // the arrow keeps the player able to aim.
        SDL_SetCursor(arrow);
    }
    return previous;
}

HCURSOR GetCursor() { return g_current; }

void DestroyCursor(HCURSOR cursor) {
    if (!cursor) return;
    if (g_current == cursor) SetCursor(nullptr);
    if (cursor->sdl) SDL_FreeCursor(cursor->sdl);
    delete cursor;
}

}  // namespace platform
