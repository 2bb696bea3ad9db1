#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scene/water_file.h"

// Water files, texture packs and a map to hang them on, built field by field for the water
// tests.
namespace watertest {

struct WaterFileBuilder {
    std::string packName;
    std::vector<std::string> frameNames;
    uint32_t waterId = 0;
    std::vector<WaterQuad> quads;
    WaterPlacement placement{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    // -1: the true count.
    int64_t frameCount = -1;
    int64_t quadCount = -1;
    int64_t vertexCount = -1;
    int64_t triangleCount = -1;
    size_t cut = 0;  // bytes cut off the end

    // Two quads side by side, 4 x 4 units each, on the x-z plane, whose fields all differ.
    static WaterFileBuilder TwoQuads(const std::string& pack, const std::vector<std::string>& frames,
                                     uint32_t id);
    std::string Bytes() const;
};

// A texture pack of the images in order.
std::string Pack(const std::vector<std::string>& images);
// A 4 x 4 uncompressed Targa image of one colour (0xAARRGGBB).
std::string Tga(uint32_t argb);
// A 16 x 16-cell map with no objects and an open walk grid, whose folder path is `folder`.
std::string SmallMap(const std::string& folder);

}  // namespace watertest
