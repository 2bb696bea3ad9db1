/*
 * Loads a map in two steps: the file is read whole into a byte vector, then one cursor parses it
 * section by section in file order. The header, angle and record lists are copied out, but
 * walkGrid and ground point into the caller's bytes, which must stay alive and unmoved while those
 * are used. The first failed check ends parsing, leaving the sections read so far in `out`.
 */
#include "scene/map_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/win/data_file.h"
#include "sbase/byte_cursor.h"

namespace {

bool UsableCellSize(float size) { return std::isfinite(size) && size > 0.0f; }

}  // namespace

std::string FieldText(const char* field, size_t size) {
    return size == 0 ? std::string() : std::string(field, strnlen(field, size - 1));
}

bool ReadMapFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    std::FILE* file = platform::OpenDataFile(path, "rb");
    if (file == nullptr) return false;
    // One read of the file's size: a map is several MiB, and growing the buffer as the reads
    // come in costs more than the reads.
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // A failed seek or ftell gives -1, which the next line turns into failure before the cast to
    // size_t.
    const long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

bool ParseMapFile(std::span<const uint8_t> bytes, bool withGround, MapFileContents& out, std::string& error) {
    sbase::ByteCursor cursor(bytes);
    out = MapFileContents{};
    if (!cursor.Copy(&out.header, sizeof out.header)) {
        error = "short header";
        return false;
    }
    const MapHeader& header = out.header;
    if (header.width == 0 || header.height == 0 || header.width > kMapMaxCells ||
        header.height > kMapMaxCells) {
        error = "map size " + std::to_string(header.width) + " x " + std::to_string(header.height);
        return false;
    }
    if (!UsableCellSize(header.cellSizeX) || !UsableCellSize(header.cellSizeZ)) {
        error = "cell size";
        return false;
    }
    uint8_t unused[16];
    if (!cursor.Copy(&out.angle, sizeof out.angle) || !std::isfinite(out.angle)) {
        error = "terrain angle";
        return false;
    }
    if (!cursor.Records(out.materials)) {
        error = "materials";
        return false;
    }
    if (!cursor.Copy(unused, sizeof unused) || !cursor.Records(out.nodes)) {
        error = "scene nodes";
        return false;
    }
    // The largest map gives 128 * 128 * 16 * 16 = 4194304 bytes, exactly kWalkGridBytes.
    const size_t gridBytes =
        static_cast<size_t>(header.width) * header.height * kSubCellsPerCell * kSubCellsPerCell;
    if (!cursor.Take(gridBytes, out.walkGrid)) {
        error = "walk grid";
        return false;
    }
    if (!withGround) return true;
    // Dividing the bytes left avoids a product that could overflow 32 bits. A block takes 256 * 6
    // * 48 = 73728 bytes, so 100000 bytes left allow one block; a count that passes here always
    // fits the Take below.
    if (!cursor.Copy(&out.groundBlockCount, sizeof out.groundBlockCount) ||
        out.groundBlockCount > cursor.Left() / kBlockFileBytes) {
        error = "ground blocks";
        return false;
    }
    cursor.Take(static_cast<size_t>(out.groundBlockCount) * kBlockFileBytes, out.ground);
    return true;
}
