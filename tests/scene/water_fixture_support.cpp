/*
 * Builds the test inputs as byte strings: water files, texture packs, Targa images and a small
 * map. Put and PutText append raw values and fixed-width names to one growing string, so the order
 * of the calls is the file layout. TwoQuads fills a builder with known values, and Bytes writes
 * them out, with the count overrides and the cut giving malformed variants.
 */
#include <cstring>

#include "scene/map_file.h"
#include "scene/water_fixture.h"

namespace watertest {

namespace {

// Copies the value's bytes as they lie in memory, so T has to be trivially copyable and numbers
// come out in the host's byte order.
template <class T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Shorter text is padded with zeros; text of `size` bytes or more fills the field with no
// terminator.
void PutText(std::string& out, const std::string& text, size_t size) {
    std::string field(size, '\0');
    std::memcpy(field.data(), text.data(), std::min(text.size(), size));
    out += field;
}

// A negative count gives way to the actual one. The 64-bit type lets a test ask for 0xFFFFFFFF
// without it being taken for -1.
uint32_t CountOr(int64_t count, size_t actual) {
    return static_cast<uint32_t>(count >= 0 ? count : static_cast<int64_t>(actual));
}

}  // namespace

WaterFileBuilder WaterFileBuilder::TwoQuads(const std::string& pack, const std::vector<std::string>& frames,
                                            uint32_t id) {
    WaterFileBuilder file;
    file.packName = pack;
    file.frameNames = frames;
    file.waterId = id;
    for (uint16_t q = 0; q < 2; ++q) {
        WaterQuad quad{};
        const float x0 = -4.0f + 4.0f * q;
        const float corners[4][2] = {{x0, 2.0f}, {x0 + 4.0f, 2.0f}, {x0 + 4.0f, -2.0f}, {x0, -2.0f}};
        for (int c = 0; c < 4; ++c) {
            quad.positions[c][0] = corners[c][0];
            quad.positions[c][1] = 0.01f * (q * 4 + c);
            quad.positions[c][2] = corners[c][1];
            // Vertex 0 gets 0xC0FFFFFF and vertex 7 0xC08F8F8F; the subtraction never borrows from
            // the alpha byte.
            quad.colours[c] = 0xC0FFFFFFu - static_cast<uint32_t>(q * 4 + c) * 0x00101010u;
            quad.uv[c][0] = (c == 1 || c == 2) ? 1.0f + q : 0.0f + q;
            quad.uv[c][1] = (c >= 2) ? 1.0f : 0.0f;
        }
        // Indices count through the whole surface, not per quad: the second quad gets 4, 5, 6, 4,
        // 6, 7.
        const uint16_t base = static_cast<uint16_t>(4 * q);
        const uint16_t triangles[6] = {
            base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
            base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        std::memcpy(quad.indices, triangles, sizeof triangles);
        file.quads.push_back(quad);
    }
    return file;
}

std::string WaterFileBuilder::Bytes() const {
    std::string out;
    Put(out, CountOr(frameCount, frameNames.size()));
    PutText(out, packName, kWaterPackNameBytes);
    for (const std::string& name : frameNames) PutText(out, name, kWaterFrameNameBytes);
    Put(out, waterId);
    Put(out, CountOr(triangleCount, 2 * quads.size()));
    Put(out, CountOr(vertexCount, 4 * quads.size()));
    Put(out, CountOr(quadCount, quads.size()));
    for (const WaterQuad& quad : quads) Put(out, quad);
    Put(out, uint32_t{0});
    Put(out, placement);
    // The placement is written last, so a cut of 1 already leaves it short. The cut must not
    // exceed the length, as the subtraction is unsigned.
    out.resize(out.size() - cut);
    return out;
}

std::string Pack(const std::vector<std::string>& images) {
    std::string out;
    // There is no image count in front: each image follows its own 32-bit length, and an empty
    // list gives an empty pack.
    for (const std::string& image : images) {
        Put(out, static_cast<uint32_t>(image.size()));
        out += image;
    }
    return out;
}

std::string Tga(uint32_t argb) {
    constexpr uint16_t kSide = 4;
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true colour
    std::memcpy(&out[12], &kSide, 2);
    std::memcpy(&out[14], &kSide, 2);
    out[16] = 32;
    out[17] = 0x28;                                          // top row first, 8 alpha bits
    for (int i = 0; i < kSide * kSide; ++i) Put(out, argb);  // B, G, R, A in memory
    return out;
}

std::string SmallMap(const std::string& folder) {
    MapHeader header{};
    header.width = header.height = 16;
    header.cellSizeX = header.cellSizeZ = 4.0f;
    // One byte less than the field is copied at most, so the zeroed header keeps a terminator.
    std::memcpy(header.folderPath, folder.data(), std::min(folder.size(), sizeof header.folderPath - 1));
    std::string out;
    Put(out, header);
    Put(out, 0.0f);                                        // terrain angle
    Put(out, uint32_t{0});                                 // materials
    out.append(16, '\0');                                  // unused
    Put(out, uint32_t{0});                                 // scene nodes
    out.append(static_cast<size_t>(16) * 16 * 256, '\0');  // open walk grid
    return out;
}

}  // namespace watertest
