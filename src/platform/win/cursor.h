#pragma once
#include <string>

#include "platform/win/cursor_file.h"

struct SDL_Cursor;

// Mouse cursors the game loads from its data files and sets on the window.
namespace platform {

// A loaded cursor: the decoded image and the SDL colour cursor made from it (null where the
// video driver draws no cursor of its own).
struct CursorHandle {
    CursorImage image;
    SDL_Cursor* sdl = nullptr;
};
using HCURSOR = CursorHandle*;

// Reads a .cur or .ico file from the data tree. Null, logged, when the file is missing or
// not one we read; setting that null cursor keeps the system arrow.
HCURSOR LoadCursorFromFile(const std::string& path);
// Makes the cursor the one shown over the window; null shows the system arrow. Answers the
// cursor set before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Frees a loaded cursor; the system arrow takes over when it was the one shown.
void DestroyCursor(HCURSOR cursor);

}  // namespace platform
