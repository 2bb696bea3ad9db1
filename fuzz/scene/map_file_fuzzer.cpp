// The map file reader over any bytes, with and without its ground section, then what the
// loader does with what it accepts short of the engine: the order of the scene nodes, the
// walk grid with its coarse grid, and the walk grid queries.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "scene/map_file.h"
#include "scene/scene_node_order.h"
#include "scene/terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One terrain for the run: it holds two large grids.
    static CTerrain terrain;
    const std::span<const uint8_t> bytes(data, size);
    for (bool withGround : {false, true}) {
        MapFileContents file;
        std::string error;
        if (!ParseMapFile(bytes, withGround, file, error)) continue;
        if (file.walkGrid.size() != static_cast<size_t>(file.header.width) * file.header.height * 256)
            __builtin_trap();
        if (withGround && file.ground.size() != static_cast<size_t>(file.groundBlockCount) * kBlockFileBytes)
            __builtin_trap();
        for (uint32_t index : SceneNodeCreationOrder(file.nodes)) {
            if (index >= file.nodes.size()) __builtin_trap();
        }
        terrain.ReadWalkGrid(file);
        terrain.IsBlocked(0.0f, 0.0f);
        int32_t column = 0, row = 0;
        terrain.WorldToCell(1.0e30f, -1.0e30f, column, row);
    }
    return 0;
}
