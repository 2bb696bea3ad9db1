// A water file and its texture pack over any bytes (the two parts of an input): the file's
// counts must agree and every triangle name a vertex of the surface; the pack's images, one per
// frame name, must lie inside the pack.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scene/water_file.h"
#include "support/scratch_data_root.h"

namespace {

std::span<const uint8_t> WaterFuzzBytes(std::string_view part) {
    return {reinterpret_cast<const uint8_t*>(part.data()), part.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzzsupport::SplitInput(data, size, 2);
    WaterFileContents file;
    std::string error;
    if (!ParseWaterFile(WaterFuzzBytes(parts[0]), file, error)) return 0;
    if (file.vertexCount != 4 * file.quads.size() || file.triangleCount != 2 * file.quads.size() ||
        file.vertexCount > kWaterMaxVertices || file.packName.size() >= kWaterPackNameBytes)
        __builtin_trap();
    for (const WaterQuad& quad : file.quads) {
        for (uint16_t index : quad.indices) {
            if (index >= file.vertexCount) __builtin_trap();
        }
    }
    const std::span<const uint8_t> pack = WaterFuzzBytes(parts[1]);
    std::vector<std::span<const uint8_t>> images;
    if (!ParseTexturePack(pack, file.frameNames.size(), images, error)) return 0;
    if (images.size() != file.frameNames.size()) __builtin_trap();
    for (std::span<const uint8_t> image : images) {
        if (image.data() < pack.data() || image.data() + image.size() > pack.data() + pack.size())
            __builtin_trap();
    }
    return 0;
}
