#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The records of a water file and of a texture pack, little-endian and packed as they are
// stored, and the readers that check every count against the bytes the file holds.

#pragma pack(push, 1)

// Four corners of a water surface and its two triangles, as vertex numbers of the whole surface.
struct WaterQuad {
    float positions[4][3];
    uint32_t colours[4];  // the engine's packed colour
    float uv[4][2];
    uint16_t indices[6];
};
static_assert(sizeof(WaterQuad) == 108);
static_assert(offsetof(WaterQuad, colours) == 48);
static_assert(offsetof(WaterQuad, uv) == 64);
static_assert(offsetof(WaterQuad, indices) == 96);

// Where the surface's node stands; the quaternion in the engine's member order.
struct WaterPlacement {
    float position[3];
    float scale[3];
    float orientation[4];  // x, y, z, w
};
static_assert(sizeof(WaterPlacement) == 40);

#pragma pack(pop)

constexpr size_t kWaterPackNameBytes = 32;
constexpr size_t kWaterFrameNameBytes = 64;
// A surface's vertices are numbered by 16-bit indices.
constexpr uint32_t kWaterMaxVertices = 65536;

// One water file read whole.
struct WaterFileContents {
    std::string packName;
    std::vector<std::string> frameNames;  // in frame order
    uint32_t waterId = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexCount = 0;
    std::vector<WaterQuad> quads;
    uint32_t unused = 0;
    WaterPlacement placement{};
};

// Reads the sections in file order. False, with the reason in `error`, for a file that is short,
// whose frame or quad count asks for more bytes than are left, whose vertex and triangle counts
// are not four and two per quad, whose quads need more vertices than 16-bit indices reach, or
// whose triangles name a vertex past the surface's last.
bool ParseWaterFile(std::span<const uint8_t> bytes, WaterFileContents& out, std::string& error);

// The first `frames` images of a texture pack (each a u32 byte count and that many bytes),
// pointing into `bytes`. False, with the reason in `error`, when a count runs past the end.
bool ParseTexturePack(std::span<const uint8_t> bytes, size_t frames,
                      std::vector<std::span<const uint8_t>>& images, std::string& error);
