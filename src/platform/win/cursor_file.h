#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The cursor and icon files the game ships (.cur and .ico): a directory of images, each a PNG
// or a 32-bit device-independent bitmap with its AND mask behind it.
namespace platform {

struct CursorImage {
    int width = 0;
    int height = 0;
    // The pixel that points: a cursor file's directory entry gives it, an icon's is its centre.
    int hotX = 0;
    int hotY = 0;
    // 0xAARRGGBB, top row first, alpha not premultiplied.
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Decodes the image of the file nearest the system's cursor size (32 x 32) among those we read.
// False, with the reason in `error`, for a file that is not a cursor or icon, ends early, or
// holds no readable image.
bool DecodeCursorFile(const uint8_t* bytes, size_t size, CursorImage& out, std::string* error = nullptr);

}  // namespace platform
