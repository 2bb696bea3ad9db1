/*
 * Turns the raw bytes of a water file and of its texture pack into checked records for the mesh
 * code. Both readers move a cursor forward through the bytes, so the fields have to be read in
 * stored order. A count that sizes something is first held against the bytes left, and the first
 * failure stops the reading with a message. Names and quads are copied out, while the pack's
 * images stay views of the caller's bytes and are good only as long as those are.
 */
#include "scene/water_file.h"

#include <cstring>

#include "sbase/byte_cursor.h"
#include "scene/map_file.h"

namespace {

// `vertices` is one past the highest valid number: two quads have 8 vertices, so index 7 passes
// and 8 fails.
bool WaterQuadIndicesInRange(const std::vector<WaterQuad>& quads, uint32_t vertices) {
    for (const WaterQuad& quad : quads) {
        for (uint16_t index : quad.indices) {
            if (index >= vertices) return false;
        }
    }
    return true;
}

}  // namespace

bool ParseWaterFile(std::span<const uint8_t> bytes, WaterFileContents& out, std::string& error) {
    sbase::ByteCursor cursor(bytes);
    out = WaterFileContents{};
    uint32_t frames = 0;
    char packName[kWaterPackNameBytes];
    if (!cursor.Copy(&frames, sizeof frames) || !cursor.Copy(packName, sizeof packName)) {
        error = "short header";
        return false;
    }
    // Dividing the bytes left avoids a product that could overflow: with 130 bytes left, 130 / 64
    // allows 2 names and a count of 3 is refused. The name copies below then can't run short, so
    // their results aren't tested.
    if (frames > cursor.Left() / kWaterFrameNameBytes) {
        error = "frame count " + std::to_string(frames) + " past the end";
        return false;
    }
    out.packName = FieldText(packName, sizeof packName);
    out.frameNames.reserve(frames);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        char name[kWaterFrameNameBytes];
        cursor.Copy(name, sizeof name);
        out.frameNames.push_back(FieldText(name, sizeof name));
    }
    uint32_t quads = 0;
    if (!cursor.Copy(&out.waterId, sizeof out.waterId) ||
        !cursor.Copy(&out.triangleCount, sizeof out.triangleCount) ||
        !cursor.Copy(&out.vertexCount, sizeof out.vertexCount) || !cursor.Copy(&quads, sizeof quads)) {
        error = "short counts";
        return false;
    }
    if (quads > cursor.Left() / sizeof(WaterQuad)) {
        error = "quad count " + std::to_string(quads) + " past the end";
        return false;
    }
    const uint64_t vertices = 4ull * quads;
    if (out.vertexCount != vertices || out.triangleCount != 2ull * quads) {
        error = "counts " + std::to_string(out.vertexCount) + " vertices, " +
                std::to_string(out.triangleCount) + " triangles for " + std::to_string(quads) + " quads";
        return false;
    }
    // Exactly 65536 vertices, or 16384 quads, still pass, since the highest index is then 65535.
    if (vertices > kWaterMaxVertices) {
        error = std::to_string(vertices) + " vertices, more than 16-bit indices reach";
        return false;
    }
    out.quads.resize(quads);
    cursor.Copy(out.quads.data(), out.quads.size() * sizeof(WaterQuad));
    if (!WaterQuadIndicesInRange(out.quads, out.vertexCount)) {
        error = "a triangle names a vertex past the surface's last";
        return false;
    }
    if (!cursor.Copy(&out.unused, sizeof out.unused) || !cursor.Copy(&out.placement, sizeof out.placement)) {
        error = "short placement";
        return false;
    }
    return true;
}

bool ParseTexturePack(std::span<const uint8_t> bytes, size_t frames,
                      std::vector<std::span<const uint8_t>>& images, std::string& error) {
    sbase::ByteCursor cursor(bytes);
    images.clear();
    for (size_t frame = 0; frame < frames; ++frame) {
        uint32_t size = 0;
        std::span<const uint8_t> image;
        // Taken before the size is read, so that the message gives the offset of the frame's size
        // field.
        const size_t at = cursor.Offset();
        if (!cursor.Copy(&size, sizeof size) || !cursor.Take(size, image)) {
            error =
                "frame " + std::to_string(frame) + " at offset " + std::to_string(at) + " runs past the end";
            images.clear();
            return false;
        }
        images.push_back(image);
    }
    return true;
}
