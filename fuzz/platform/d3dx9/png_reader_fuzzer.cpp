// The reader of the game's kinds of PNG against stb over any bytes: whatever it decodes, stb
// must decode to the same pixels and the same presence of alpha (it only ever runs on data the
// reader found whole, which keeps stb from inflating without end). Any difference traps.
#include <stb/stb_image.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/d3dx9/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::d3dx9::ImageLevels image;
    if (size > INT_MAX ||
        platform::d3dx9::ReadPlainPng(data, size, 4096, &image) != platform::d3dx9::PngRead::Decoded)
        return 0;
    int width = 0, height = 0, components = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &components, 4);
    if (!rgba) __builtin_trap();
    const platform::d3dx9::ImageLevel& level = image.levels.front();
    const bool alpha = components == 2 || components == 4;
    if (static_cast<UINT>(width) != level.width || static_cast<UINT>(height) != level.height ||
        alpha != (image.format == D3DFMT_A8R8G8B8))
        __builtin_trap();
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const stbi_uc* p = rgba + i * 4;
        const uint8_t bgra[4] = {p[2], p[1], p[0], alpha ? p[3] : uint8_t{0xFF}};
        if (std::memcmp(level.bits.data() + i * 4, bgra, 4) != 0) __builtin_trap();
    }
    stbi_image_free(rgba);
    return 0;
}
