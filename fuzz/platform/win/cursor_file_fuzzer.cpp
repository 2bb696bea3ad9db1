// Cursor and icon files over any bytes: a decoded image is never larger than its directory
// allows, holds one pixel per position and points inside itself.
#include <cstddef>
#include <cstdint>

#include "platform/win/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::CursorImage image;
    if (!platform::DecodeCursorFile(data, size, image)) return 0;
    if (image.width < 1 || image.height < 1 || image.width > 256 || image.height > 256) __builtin_trap();
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        __builtin_trap();
    if (image.hotX < 0 || image.hotY < 0 || image.hotX >= image.width || image.hotY >= image.height)
        __builtin_trap();
    return 0;
}
