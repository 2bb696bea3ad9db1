// A texture pack over any bytes, asked for the number of frames its first byte gives: the
// images it hands out follow one another inside the pack, each after its four-byte count.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scene/water_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t frames = data[0];
    const std::span<const uint8_t> pack(data + 1, size - 1);
    std::vector<std::span<const uint8_t>> images;
    std::string error;
    if (!ParseTexturePack(pack, frames, images, error)) {
        if (!images.empty() || error.empty()) __builtin_trap();
        return 0;
    }
    if (images.size() != frames) __builtin_trap();
    const uint8_t* next = pack.data();
    for (std::span<const uint8_t> image : images) {
        if (image.data() != next + 4 || image.data() + image.size() > pack.data() + pack.size())
            __builtin_trap();
        next = image.data() + image.size();
    }
    return 0;
}
