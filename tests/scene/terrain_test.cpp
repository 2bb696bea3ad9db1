/*
 * Drives CTerrain inside the null-engine fixture: map files are built in memory or taken from the
 * sample content, loaded, and then read back through scene entries, walk grids, ground buffers and
 * composite textures. MapBuilder serialises a map, the fixture's Load writes it to disk and loads
 * it, and the tests compare what the terrain holds with what went in. The ground tests set
 * g_nMapTerrain to 1 before they load, and TearDown sets it back to 0. Several tests load twice on
 * one terrain, so what an earlier map leaves behind is checked as well.
 */
#include "scene/terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device/device_control.h"
#include "scene/water_mesh_manager.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "v3d/core/null_engine.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/render_parameter.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace {

namespace fs = std::filesystem;

// Pads the field with zeros and cuts longer text at its size. Text that fills the field exactly
// leaves no terminator.
void SetText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size));
}

// Builds a material whose fields are mostly distinct numbers, so that a value read back from a
// render pass shows which field it came from. Depth write is the caller's choice and tells two
// materials of one name apart.
MapMaterial Material(const std::string& name, uint8_t depthWrite) {
    MapMaterial material{};
    SetText(material.name, sizeof material.name, name);
    material.depthTest = 1;
    material.depthWrite = depthWrite;
    material.alphaFunction = 5;
    material.alphaReference = 9;
    material.cullingMode = -4;  // its signed remainder, -1, is kept
    material.sourceBlend = 4;
    material.destinationBlend = 5;
    material.colourOperation = 10;
    material.colourBlendKind = 0;
    material.colourSource1 = 1;
    material.colourSource2 = 2;
    material.offsetU = 0.25f;
    material.offsetV = 0.5f;
    material.rotation = 1.5f;
    return material;
}

// Positions are given in map space even for a node with a parent; the terrain turns them into
// offsets from the parent. The orientation has only its fourth component set, which is the
// identity turn, and the scale is 2 on each axis.
MapNodeRecord Node(const std::string& name, const std::string& parent, v3d::Vector3 position,
                   const std::string& mesh = "./Map/props/static.tms",
                   const std::string& texture = "./Map/props/wood.rvo") {
    MapNodeRecord record{};
    record.position[0] = position.x;
    record.position[1] = position.y;
    record.position[2] = position.z;
    record.scale[0] = record.scale[1] = record.scale[2] = 2.0f;
    record.orientation[3] = 1.0f;
    SetText(record.texturePath, sizeof record.texturePath, texture);
    SetText(record.meshPath, sizeof record.meshPath, mesh);
    SetText(record.name, sizeof record.name, name);
    SetText(record.parentName, sizeof record.parentName, parent);
    return record;
}

// A map file built field by field, with its counts open to tampering.
struct MapBuilder {
    MapHeader header{};
    float angle = 0.0f;
    std::vector<MapMaterial> materials;
    std::vector<MapNodeRecord> nodes;
    std::vector<uint8_t> grid;
    std::vector<uint8_t> ground;  // the ground section, count included; empty for none
    int64_t materialCount = -1;   // -1: the true count
    int64_t nodeCount = -1;

    explicit MapBuilder(uint16_t cells = 16) {
        header.width = header.height = cells;
        header.cellSizeX = header.cellSizeZ = 4.0f;
        SetText(header.folderPath, sizeof header.folderPath, "./Map/test/");
        // Each cell has 16 by 16 sub-cells of one byte, hence 256 bytes a cell. The default of 16
        // cells a side gives 65536 bytes, all free.
        grid.assign(static_cast<size_t>(cells) * cells * 256, 0);
    }
    template <class T>
    static void Append(std::vector<uint8_t>& out, const T& value) {
        // Copies the value's bytes as they lie in memory, so the layout of the record structs is
        // the file layout. It suits only trivially copyable types.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        out.insert(out.end(), bytes, bytes + sizeof value);
    }
    // Writes the sections in the order the loader reads them: header, angle, materials, 16 zero
    // bytes, nodes, walk grid, ground. Overridden counts change only the number written, not the
    // records that follow, which is how a count can claim more than the file holds. An empty
    // ground vector adds nothing, not even a count.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        Append(out, header);
        Append(out, angle);
        Append(out, static_cast<uint32_t>(materialCount >= 0 ? materialCount : materials.size()));
        for (const auto& m : materials) Append(out, m);
        out.insert(out.end(), 16, 0);
        Append(out, static_cast<uint32_t>(nodeCount >= 0 ? nodeCount : nodes.size()));
        for (const auto& n : nodes) Append(out, n);
        out.insert(out.end(), grid.begin(), grid.end());
        out.insert(out.end(), ground.begin(), ground.end());
        return out;
    }
};

// A ground section of `count` blocks whose every float tells block, cell, vertex and field.
std::vector<uint8_t> Ground(uint32_t count, uint32_t blocksStored) {
    std::vector<uint8_t> out;
    // The stated count and the number of blocks stored are separate, so a section can promise more
    // blocks than it carries.
    MapBuilder::Append(out, count);
    for (uint32_t block = 0; block < blocksStored; ++block) {
        for (uint32_t i = 0; i < kBlockCells * kFileVerticesPerCell; ++i) {
            GroundVertex vertex{};
            // A block has 1536 file vertices, fewer than the step of 10000, so no two blocks share
            // a tag. Vertex 2 of cell 137 in block 1 gets 10000 + 137 * 6 + 2 = 10824. Numbers of
            // this size are exact in a float and can be compared with plain equality.
            const float tag = static_cast<float>(block * 10000 + i);
            vertex.position[0] = tag;
            vertex.position[1] = 0.5f;
            vertex.position[2] = -tag;
            vertex.colour = 0xFF000000u | (block * 10000 + i);
            for (int layer = 0; layer < 4; ++layer) vertex.uv[layer][0] = vertex.uv[layer][1] = tag + layer;
            MapBuilder::Append(out, vertex);
        }
    }
    return out;
}

class TerrainTest : public enginetest::NullEngineTest {
protected:
    // Brings up the engine first, then the scene manager with its render system, then the terrain,
    // since each step uses the one before. The sample content is linked into the test folder, so
    // maps written by Load and the sample maps are found side by side under Map.
    void SetUp() override {
        NullEngineTest::SetUp();
        ASSERT_TRUE(v3d::initialise_engine(&params_));
        scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_render_system(v3d::get_root()->get_render_system());
        g_pSceneManager = scene;
        const fs::path content = fs::absolute(testsupport::ContentDir() / "Map");
        fs::create_directories(dir_.path() / "Map" / "test");
        for (const char* name : {"props", "Surface", "Athens", "Athens.hmp", "Sparta", "Sparta.hmp"})
            fs::create_symlink(content / name, dir_.path() / "Map" / name);
        terrain = std::make_unique<CTerrain>();
        terrain->LoadDefaultSurfaces(scene->get_root_node());
    }
    void TearDown() override {
        // The terrain goes first, while the scene manager and the engine it works with still
        // exist. The globals are cleared before the base class takes the engine down, so the next
        // test does not start with this one's settings.
        terrain.reset();
        CWaterMeshManager::Release();
        g_nMapTerrain = 0;
        g_pSceneManager = nullptr;
        NullEngineTest::TearDown();
    }

    // Drops the last `cut` bytes to make a short file. Each call overwrites the same test.hmp, so
    // a second load in one test replaces the map under the same name.
    bool Load(const MapBuilder& map, size_t cut = 0) {
        std::vector<uint8_t> bytes = map.Bytes();
        bytes.resize(bytes.size() - cut);
        dir_.Write("Map/test.hmp", std::string(bytes.begin(), bytes.end()));
        return terrain->LoadMap("test.hmp");
    }
    std::set<std::string> EntryNames() const {
        std::set<std::string> names;
        for (const auto& [name, entry] : terrain->GetSceneEntries()) names.insert(name);
        return names;
    }
    // Tells whether both grids are in the state that stands for no map: no zero byte in the walk
    // grid, and exactly 1 in each coarse cell.
    bool AllBlocked() const {
        for (uint32_t i = 0; i < kWalkGridBytes; ++i)
            if (terrain->GetWalkGrid()[i] == 0) return false;
        for (uint32_t i = 0; i < kCoarseGridBytes; ++i)
            if (terrain->GetCoarseWalkGrid()[i] != 1) return false;
        return true;
    }
    v3d::OctreeSceneNode* RootChild(const std::string& name) const {
        return scene->get_root_node()->get_child(name);
    }

    static std::vector<uint32_t> Texels(v3d::Texture* texture, int32_t top, int32_t rows) {
        // Reads whole rows of the top mip level as 32-bit texels. If the lock fails the result is
        // empty.
        std::vector<uint32_t> out;
        D3DLOCKED_RECT locked{};
        IDirect3DTexture9* native = texture->get_d3d_texture();
        if (FAILED(native->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return out;
        for (int32_t y = top; y < top + rows; ++y) {
            // Rows are found by the pitch, which may be larger than the width in bytes; stepping
            // by width would drift into the padding.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                static_cast<size_t>(y) * locked.Pitch);
            out.insert(out.end(), row, row + texture->get_width());
        }
        native->UnlockRect(0);
        return out;
    }

    v3d::OctreeSceneManager* scene = nullptr;
    std::unique_ptr<CTerrain> terrain;
};

TEST_F(TerrainTest, MapFilesLoadOrAreRefusedWithNothingLeftOfThePreviousMap) {
    struct Case {
        const char* label;
        std::function<void(MapBuilder&)> change;
        size_t cut;
        bool loads;
        std::set<std::string> entries;
    };
    const v3d::Vector3 at(8.0f, 0.0f, 4.0f);
    const Case cases[] = {
        {"empty sections", [](MapBuilder&) {}, 0, true, {"root"}},
        {"short file", [](MapBuilder&) {}, 1, false, {}},
        {"W 129", [](MapBuilder& m) { m.header.width = 129; }, 0, false, {}},
        {"H 0", [](MapBuilder& m) { m.header.height = 0; }, 0, false, {}},
        {"cell size 0", [](MapBuilder& m) { m.header.cellSizeZ = 0.0f; }, 0, false, {}},
        {"material count past the end",
         [](MapBuilder& m) {
             m.materials = {Material("a", 1)};
             // One material is stored while the count claims 0x7FFFFFFF, so the loader has to
             // weigh the count against the bytes left before it reads records.
             m.materialCount = 0x7FFFFFFF;
         },
         0,
         false,
         {}},
        {"node count past the end",
         [&](MapBuilder& m) {
             m.nodes = {Node("a", "root", at)};
             // The override is 64 bits wide, so 0xFFFFFFFF stays positive and is written as it is,
             // instead of meaning the true count as -1 does.
             m.nodeCount = 0xFFFFFFFF;
         },
         0,
         false,
         {}},
        {"duplicate names, the later one made",
         [&](MapBuilder& m) {
             m.nodes = {Node("a", "root", at), Node("a", "root", at.scale(2.0f))};
         },
         0,
         true,
         {"root", "a"}},
        {"a late and a missing parent",
         [&](MapBuilder& m) {
             // The chimney comes before its house in the file and must still be made. The
             // lantern's post does not exist, so the lantern is left out while the load succeeds.
             m.nodes = {Node("chimney", "house", at), Node("house", "root", at), Node("lantern", "post", at)};
         },
         0,
         true,
         {"root", "chimney", "house"}},
        {"names taken by the root and the ground left out",
         [&](MapBuilder& m) {
             // The root's name and the ground blocks' names are reserved, so records using them
             // are dropped. Node c names a ground block as its parent, which is no scene entry,
             // and is dropped with them; only b remains.
             m.nodes = {Node("root", "root", at), Node("b", "root", at), Node("_terrain_0000", "root", at),
                        Node("c", "_terrain_0000", at)};
         },
         0,
         true,
         {"root", "b"}},
    };
    // Loaded before each case so that there is something to clear away: a node, a blocked sub-cell
    // and a different size from the map that follows.
    MapBuilder previous(16);
    previous.nodes = {Node("old", "root", at)};
    previous.grid[5] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Load(previous));
        MapBuilder map(32);
        // A value of 2 makes the grid differ from the previous map's and must come back unchanged
        // in the byte comparison below.
        map.grid[33] = 2;
        c.change(map);
        // Taken after the previous map has loaded, so the comparison covers the load under test
        // alone.
        const size_t boxes = boxes_.boxes.size();
        EXPECT_EQ(Load(map, c.cut), c.loads);
        // The terrain only answers; the loading screen tells the player.
        EXPECT_EQ(boxes_.boxes.size(), boxes);
        EXPECT_EQ(EntryNames(), c.entries);
        EXPECT_EQ(RootChild("old"), nullptr);
        EXPECT_EQ(RootChild("root"), nullptr);
        // A refused file does not bring the previous map back: the header is empty, both grids are
        // blocked and even the map's centre cannot be walked.
        if (!c.loads) {
            EXPECT_EQ(terrain->GetHeader().width, 0);
            EXPECT_TRUE(AllBlocked());
            EXPECT_TRUE(terrain->IsBlocked(0.0f, 0.0f));
            continue;
        }
        EXPECT_EQ(terrain->GetHeader().width, 32);
        EXPECT_EQ(std::memcmp(terrain->GetWalkGrid(), map.grid.data(), map.grid.size()), 0);
        EXPECT_FALSE(terrain->IsBlocked(0.0f, 0.0f));
    }
}

TEST_F(TerrainTest, SceneObjectsTakeTheirParentTheFirstMaterialOfTheirNameAndASharedPass) {
    MapBuilder map(16);
    // Two materials share the name house and differ in depth write, 0 in the first and 1 in the
    // second, so the pass shows which one was taken. No material is named chimney.
    map.materials = {Material("house", 0), Material("tree", 1), Material("house", 1)};
    // The chimney is listed before its parent, and house and chimney use the same texture, which
    // is what makes them share a pass.
    map.nodes = {Node("chimney", "house", {10.0f, 6.0f, 4.0f}), Node("house", "root", {8.0f, 1.0f, 4.0f}),
                 Node("tree", "root", {-8.0f, 0.0f, 4.0f}, "./Map/props/rigid.tms", "./Map/props/stone.rvo"),
                 Node("bad", "root", {0.0f, 0.0f, 0.0f}, "./Map/props/missing.tms", "./Map/props/stone.rvo")};
    const size_t boxes = boxes_.boxes.size();
    ASSERT_TRUE(Load(map));

    const auto& entries = terrain->GetSceneEntries();
    const SceneEntry& house = *entries.at("house");
    const SceneEntry& chimney = *entries.at("chimney");
    EXPECT_EQ(house.parentName, "");
    EXPECT_EQ(house.node->get_parent(), scene->get_root_node());
    EXPECT_EQ(chimney.parentName, "house");
    EXPECT_EQ(chimney.node->get_parent(), house.node);
    // The local position is the plain difference of the map positions: (10, 6, 4) less the house's
    // (8, 1, 4) gives (2, 5, 0). The house's scale of 2 does not divide it.
    EXPECT_FLOAT_EQ(chimney.position.x, 2.0f);
    EXPECT_FLOAT_EQ(chimney.position.y, 5.0f);
    EXPECT_FLOAT_EQ(chimney.position.z, 0.0f);
    EXPECT_TRUE(house.node->is_visible());
    EXPECT_TRUE(chimney.node->is_visible());

    EXPECT_EQ(house.materialKey, 0) << "the first material of the name";
    EXPECT_EQ(chimney.materialKey, -1);
    EXPECT_EQ(entries.at("tree")->materialKey, 1);
    // One pass per texture: the house's material, applied last of the wood objects, holds for all.
    v3d::RenderPass* wood = terrain->GetTexturePasses().at("./Map/props/wood.rvo").pass.get();
    EXPECT_EQ(house.entity->get_render_pass(), wood);
    EXPECT_EQ(chimney.entity->get_render_pass(), wood);
    // Depth write 0 comes from the first house material; the second would have left 1.
    EXPECT_EQ(wood->depth_write, 0);
    EXPECT_EQ(wood->culling_mode, -1);
    EXPECT_EQ(wood->alpha_function, 5);
    EXPECT_EQ(wood->alpha_reference, 9);
    EXPECT_EQ(wood->destination_blend, 5);
    const v3d::TextureState* state = wood->texture_states[0];
    EXPECT_EQ(state->colour_blend.operation, 10);
    EXPECT_EQ(state->colour_blend.source2, 2);
    EXPECT_FLOAT_EQ(state->v_offset, 0.5f);
    EXPECT_FLOAT_EQ(state->rotation_angle, 1.5f);

    // The animated prop starts at a whole second below 100.
    v3d::Skeleton* skeleton = entries.at("tree")->entity->get_skeleton();
    ASSERT_NE(skeleton, nullptr);
    // Equal to its own floor means the start time has no fraction, whichever second was picked.
    EXPECT_EQ(skeleton->get_time(), std::floor(skeleton->get_time()));
    EXPECT_LT(skeleton->get_time(), 100.0f);

    // A missing mesh: its box, and the node stands without an entity.
    ASSERT_GT(boxes_.boxes.size(), boxes);
    EXPECT_EQ(boxes_.boxes.back().caption, "Scene Ent Error");
    EXPECT_EQ(boxes_.boxes.back().text, "bad");
    EXPECT_EQ(entries.at("bad")->entity, nullptr);
    EXPECT_NE(entries.at("bad")->node, nullptr);
}

TEST_F(TerrainTest, TheCoarseGridMarksCellsHoldingExactlyOneWithTheMapsOwnRowLength) {
    MapBuilder map(32);
    // Sub-cells in one row of this map, 512. The stored grid is packed with the map's own width,
    // not with that of the largest map.
    const size_t row = 32 * 16;
    // Gives the byte of sub-cell (r, c) inside a map cell. For cell row 0, column 31 and sub-cell
    // (15, 15) the index is 15 * 512 + 31 * 16 + 15 = 8191, the last byte of the first cell row.
    auto sub = [&](int cellRow, int cellColumn, int r, int c) -> uint8_t& {
        return map.grid[(cellRow * 16 + r) * row + cellColumn * 16 + c];
    };
    // Ones sit at the corners and edges of their cells, where a wrong row length or an off-by-one
    // would move them into a neighbour. The values 2 and 255 are not zero and still must not mark
    // the coarse cell.
    sub(0, 0, 0, 0) = 1;
    sub(0, 31, 15, 15) = 1;
    sub(1, 2, 7, 3) = 2;
    sub(2, 1, 4, 4) = 255;
    sub(31, 5, 15, 0) = 1;
    sub(31, 6, 0, 0) = 2;
    ASSERT_TRUE(Load(map));
    const uint8_t* coarse = terrain->GetCoarseWalkGrid();
    for (uint32_t r = 0; r < kMapMaxCells; ++r) {
        for (uint32_t c = 0; c < kMapMaxCells; ++c) {
            const bool one = (r == 0 && c == 0) || (r == 0 && c == 31) || (r == 31 && c == 5);
            // The coarse grid keeps its full size for a smaller map, and the cells beyond the
            // map's 32 by 32 are blocked.
            const bool offMap = r >= 32 || c >= 32;
            EXPECT_EQ(coarse[r * kMapMaxCells + c], one || offMap ? 1 : 0) << r << ", " << c;
        }
    }
}

TEST_F(TerrainTest, AGroundBlockKeepsFourVerticesAndTwoTrianglesOfEachCell) {
    g_nMapTerrain = 1;
    MapBuilder map(32);  // four blocks made
    // The map has room for four blocks of 16 by 16 cells, but the section holds two, so the count
    // below must be two.
    map.ground = Ground(2, 2);
    ASSERT_TRUE(Load(map));
    EXPECT_EQ(terrain->GetGroundBlockCount(), 2u) << "the smaller of the file's count and the blocks made";

    const GroundBlock& block = terrain->GetGroundBlock(1);
    ASSERT_NE(block.submesh, nullptr);
    EXPECT_EQ(block.node->get_name(), "_terrain_0001");
    EXPECT_EQ(block.node->get_tag(), -2);
    v3d::Quaternion turn;
    block.node->get_orientation(turn);
    EXPECT_EQ(turn.w, 1.0f) << "angle 0 leaves the blocks unturned";
    // A block has 256 cells, so 4 vertices each make 1024 and 6 indices each make 1536.
    std::vector<GroundVertex> vertices(1024);
    block.submesh->get_vertex_buffer(0)->read(0, 1024 * sizeof(GroundVertex), vertices.data());
    std::vector<uint16_t> indices(1536);
    block.submesh->get_index_buffer()->read(0, 1536 * 2, indices.data());
    // For each kept vertex, its place among the six the file stores per cell. Vertex 2 of cell 137
    // in the buffer comes from file vertex 5, so its tag is 10000 + 822 + 5 = 10827.
    const uint32_t fileVertex[4] = {2, 1, 5, 0};
    // The first two cells show the step from one cell to the next, 137 is an inner cell, and 255
    // is the last of the block.
    for (uint32_t cell : {0u, 1u, 137u, 255u}) {
        for (uint32_t k = 0; k < 4; ++k) {
            const float tag = 10000.0f + static_cast<float>(cell * 6 + fileVertex[k]);
            EXPECT_EQ(vertices[cell * 4 + k].position[0], tag) << cell << ", " << k;
            EXPECT_EQ(vertices[cell * 4 + k].uv[3][1], tag + 3);
        }
        // The two triangles share the edge between vertices 0 and 3. For cell 137 the base is 548
        // and the indices are 549, 551, 548, 548, 551, 550.
        const uint16_t base = static_cast<uint16_t>(cell * 4);
        const std::vector<uint16_t> expected = {
            static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3), base, base,
            static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 2)};
        EXPECT_EQ(std::vector<uint16_t>(indices.begin() + cell * 6, indices.begin() + cell * 6 + 6),
                  expected);
    }
    v3d::AxisBox box = block.entity->get_local_box();
    // The largest x belongs to the last cell's file vertex 5: 255 * 6 + 5 = 1535, above block 1's
    // 10000.
    EXPECT_FLOAT_EQ(box.maximum().x, 10000.0f + 1535.0f) << "the box of the written vertices";

    // The device binds the block's declaration and draws it.
    v3d::RenderParameter parameter;
    block.submesh->fill_render_parameter(parameter);
    // The counter runs on over the life of the device, so the test compares with its value before
    // the draw.
    const uint64_t drawn = platform::d3d9::GetDeviceStats(Device())->drawCalls;
    ASSERT_EQ(Device()->BeginScene(), D3D_OK);
    EXPECT_EQ(v3d::get_root()->get_render_system()->render(&parameter), D3D_OK);
    EXPECT_EQ(Device()->EndScene(), D3D_OK);
    EXPECT_EQ(platform::d3d9::GetDeviceStats(Device())->drawCalls, drawn + 1);

    // Names restart on the next load; a count the bytes left cannot hold is refused.
    map.ground = Ground(1, 1);
    ASSERT_TRUE(Load(map));
    EXPECT_EQ(terrain->GetGroundBlock(0).node->get_name(), "_terrain_0000");
    // The count says three blocks and the bytes hold two. The load fails, and the block of the
    // load before it must be gone from the scene too.
    map.ground = Ground(3, 2);
    EXPECT_FALSE(Load(map));
    EXPECT_EQ(RootChild("_terrain_0000"), nullptr);
}

TEST_F(TerrainTest, ATurnedMapTurnsEachBlockThreeTimesAndSwapsTheBoxesOfMirroredBlocks) {
    g_nMapTerrain = 1;
    MapBuilder map(32);
    map.ground = Ground(4, 4);
    ASSERT_TRUE(Load(map));
    // The boxes are copied from a load with angle 0, because the second load replaces the blocks
    // they come from.
    std::vector<v3d::AxisBox> unturned;
    for (uint32_t i = 0; i < 4; ++i) unturned.push_back(terrain->GetGroundBlock(i).entity->get_local_box());

    map.angle = 0.25f;
    ASSERT_TRUE(Load(map));
    // Three turns of 0.25 about the vertical axis add up to one of 0.75.
    const v3d::Quaternion expected(0.75f, v3d::Vector3(0.0f, 1.0f, 0.0f));
    for (uint32_t i = 0; i < 4; ++i) {
        v3d::Quaternion turn;
        terrain->GetGroundBlock(i).node->get_orientation(turn);
        EXPECT_NEAR(turn.w, expected.w, 1e-5f);
        EXPECT_NEAR(turn.y, expected.y, 1e-5f);
    }
    // Block 0's box is the one block 3 had after its own turns, and the other way round.
    const v3d::AxisBox first = terrain->GetGroundBlock(0).entity->get_local_box();
    const v3d::AxisBox last = terrain->GetGroundBlock(3).entity->get_local_box();
    // Unturned, block 0 spans x from 0 to 1535 and block 3 from 30000 to 31535. With so wide a
    // gap, a box that stayed with its own block could not pass for a swapped one.
    EXPECT_GT(first.minimum().x, unturned[0].maximum().x) << "block 3's vertices lie far east of block 0's";
    EXPECT_LT(last.maximum().x, unturned[3].minimum().x);
}

TEST_F(TerrainTest, CompositeHalvesHoldTheSurfaceImagesAndTheSurfacesAreReleased) {
    g_nMapTerrain = 1;
    ASSERT_TRUE(terrain->LoadMap("Athens.hmp"));
    EXPECT_EQ(terrain->GetGroundBlockCount(), 64u);
    // One row for each composite: the surface in its upper half, then the one in its lower half.
    const char* halves[4][2] = {{"surface0", "ExtendSurface"},
                                {"surface1", "surface2"},
                                {"surface3", "surface4"},
                                {"surface5", "surface6"}};
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    for (int composite = 0; composite < 4; ++composite) {
        for (int lower = 0; lower < 2; ++lower) {
            const std::string path = terrain->GetSurfacePath(halves[composite][lower]);
            SCOPED_TRACE(path);
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(textures->get_texture(path), nullptr) << "released after the copy";
            // The image is loaded again under a name of its own to compare against, and removed at
            // the end of each round so that the name is free for the next surface.
            v3d::Texture* image = textures->load_texture("expected", path, 0, false);
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->get_height(), 256u);
            // Each image is 256 rows high, so the lower half of a composite starts at row 256.
            EXPECT_EQ(Texels(terrain->GetComposite(composite), lower * 256, 256), Texels(image, 0, 256));
            textures->remove_2d_texture("expected");
        }
    }
    EXPECT_EQ(terrain->GetSurfacePath("surface7"), "");
}

// The texels a linear sample at coordinate c of an edge of `size` texels reads with a weight
// above 0, clamped to the edge as the ground's addressing does: the first and the last.
std::pair<int32_t, int32_t> LinearFootprint(float c, int32_t size) {
    // Texel centres lie at half steps. On an edge of 512, coordinate 0.5 gives 255.5 and reads
    // texels 255 and 256, one from each half; 256.5 / 512 gives exactly 256 and reads that texel
    // alone. Coordinate 0 gives -0.5, and both ends clamp to texel 0.
    const float texel = c * static_cast<float>(size) - 0.5f;
    const int32_t first = static_cast<int32_t>(std::floor(texel));
    const int32_t last = texel > static_cast<float>(first) ? first + 1 : first;
    return {std::clamp(first, 0, size - 1), std::clamp(last, 0, size - 1)};
}

// Each layer draws one half of its composite; the ground's pass scales the colour by the alpha
// of layer 0 (source factor source alpha, destination zero). So wherever the sample maps' ground
// is drawn, a layer's linear sample stays within the half its block's vertices lie in (a texel
// of the other surface would show as a seam along the block's edge), and what layer 0 reads is
// opaque (anything less would darken the ground, to black where the alpha is 0).
TEST_F(TerrainTest, TheSampleGroundsReadOneHalfOfEachCompositeAndAnOpaqueFirstLayer) {
    g_nMapTerrain = 1;
    constexpr int32_t kSize = 512, kHalf = kSize / 2;
    for (const char* map : {"Athens.hmp", "Sparta.hmp"}) {
        SCOPED_TRACE(map);
        ASSERT_TRUE(terrain->LoadMap(map));
        ASSERT_EQ(terrain->GetGroundBlockCount(), 64u);
        // The bounds start inverted, so the first vertex sets them, and they stay inverted if
        // nothing was read.
        int32_t top = kSize, bottom = -1, left = kSize, right = -1;
        int32_t straddling = 0;
        for (uint32_t slot = 0; slot < terrain->GetGroundBlockCount(); ++slot) {
            std::vector<GroundVertex> vertices(kBlockCells * 4);
            terrain->GetGroundBlock(slot).submesh->get_vertex_buffer(0)->read(
                0, static_cast<uint32_t>(vertices.size() * sizeof(GroundVertex)), vertices.data());
            // The half each layer uses in this block, -1 until its first vertex is seen. It starts
            // afresh for each block, since neighbouring blocks may draw different surfaces.
            int32_t half[4] = {-1, -1, -1, -1};
            for (const GroundVertex& vertex : vertices) {
                for (int layer = 0; layer < 4; ++layer) {
                    const auto [first, last] = LinearFootprint(vertex.uv[layer][1], kSize);
                    // Counts a sample that spans rows 255 and 256 by itself, and also a vertex
                    // whose half differs from that of the vertex before it, because the triangle
                    // between them would cross the boundary.
                    if (first / kHalf != last / kHalf || (half[layer] >= 0 && half[layer] != first / kHalf))
                        ++straddling;
                    half[layer] = first / kHalf;
                    // Only layer 0 supplies the alpha that scales the colour, so the rectangle of
                    // texels read is gathered for that layer alone.
                    if (layer != 0) continue;
                    const auto [west, east] = LinearFootprint(vertex.uv[0][0], kSize);
                    top = std::min(top, first), bottom = std::max(bottom, last);
                    left = std::min(left, west), right = std::max(right, east);
                }
            }
        }
        EXPECT_EQ(straddling, 0) << "samples reaching the other surface of a composite";
        // The row count passed to Texels below is positive only if some vertex was seen.
        ASSERT_LE(top, bottom);
        const std::vector<uint32_t> texels = Texels(terrain->GetComposite(0), top, bottom - top + 1);
        int32_t seeThrough = 0, firstRow = -1;
        for (size_t i = 0; i < texels.size(); ++i) {
            const int32_t column = static_cast<int32_t>(i % kSize);
            // Texels holds whole rows, so columns outside the range read are skipped here. The top
            // byte of a texel is its alpha, and 0xFF is opaque.
            if (column < left || column > right || texels[i] >> 24 == 0xFF) continue;
            if (seeThrough++ == 0) firstRow = top + static_cast<int32_t>(i / kSize);
        }
        EXPECT_EQ(seeThrough, 0) << "texels of layer 0 that are not opaque, the first in row " << firstRow
                                 << " of rows " << top << " to " << bottom;
    }
}

TEST_F(TerrainTest, ClearMapLeavesNoMapObjectMeshOrTexture) {
    g_nMapTerrain = 1;
    ASSERT_TRUE(terrain->LoadMap("Athens.hmp"));
    const std::set<std::string> expected = {"root",   "chimney", "house",  "mill",   "tree00", "tree01",
                                            "tree02", "tree03",  "tree04", "tree05", "tree06", "tree07"};
    EXPECT_EQ(EntryNames(), expected);
    // The names are fetched before ClearMap, so that each can be looked up in its manager
    // afterwards.
    const std::vector<std::string> meshes = terrain->GetUsedMeshes();
    const std::vector<std::string> used = terrain->GetUsedTextures();
    EXPECT_EQ(meshes.size(), 4u) << "house, chimney, tree and mill";
    EXPECT_EQ(used.size(), 2u);
    terrain->ClearMap();

    EXPECT_TRUE(scene->get_root_node()->get_children().empty());
    // Entities are registered in the scene manager by name, apart from the node tree, so an empty
    // root does not prove that they are gone.
    for (const std::string& name : expected) EXPECT_EQ(scene->get_entity(name), nullptr) << name;
    EXPECT_EQ(scene->get_entity("_terrain_0000"), nullptr);
    for (const std::string& name : meshes)
        EXPECT_EQ(v3d::MeshManager::get_singleton()->get_mesh(name), nullptr);
    for (const std::string& name : used)
        EXPECT_EQ(v3d::TextureManager::get_singleton()->get_texture(name), nullptr);
    // What outlives the map: the composites, and the ground meshes reused by name.
    EXPECT_NE(v3d::TextureManager::get_singleton()->get_texture(CTerrain::kCompositeNames[0]), nullptr);
    EXPECT_NE(v3d::MeshManager::get_singleton()->get_mesh("_terrain_0063"), nullptr);
    EXPECT_TRUE(AllBlocked());
}

TEST_F(TerrainTest, WorldToCellAndIsBlockedAtTheMapsEdges) {
    MapBuilder map(128);  // half extent 256, 2048 sub-cells a row
    // 128 cells of 16 sub-cells each; a sub-cell is 4 / 16 = 0.25 units wide.
    const size_t row = 2048;
    // Walls on the west column and the north row; the east column and south row are free.
    for (size_t r = 0; r < 2048; ++r) map.grid[r * row] = 1;
    // Grid row 0 is the north edge, where z is +256, so rows grow as z falls.
    for (size_t c = 0; c < 2048; ++c) map.grid[c] = 1;
    ASSERT_TRUE(Load(map));

    struct Cell {
        float x, z;
        int32_t column, row;
    };
    // The expected cells follow truncation toward zero. At x = -259.5 the offset is -3.5 / 4 =
    // -0.875, which still gives column 0, while -260.5 gives -1.125 and column -1. Results are not
    // clamped: 256 gives 128, one past the last column, so callers must check the range
    // themselves.
    const Cell cells[] = {
        {0.0f, 0.0f, 64, 64},    {-256.0f, 256.0f, 0, 0},     {-259.5f, 259.5f, 0, 0},
        {-260.5f, 0.0f, -1, 64}, {255.9f, -255.9f, 127, 127}, {256.0f, -256.0f, 128, 128},
        {-250.0f, 253.9f, 1, 0},
    };
    for (const Cell& c : cells) {
        int32_t column = 0, cellRow = 0;
        terrain->WorldToCell(c.x, c.z, column, cellRow);
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(cellRow, c.row) << c.z;
    }

    // The nearest float below 256. Adding the half extent of 256 in float rounds the sum to 512,
    // which is sub-cell 2048, one past the last of the row.
    const float justInsideEast = std::nextafter(256.0f, 0.0f);
    const float justInsideSouth = std::nextafter(-256.0f, 0.0f);
    struct Point {
        float x, z;
        bool blocked;
    };
    // The walls lie on the west and north edges alone, so a blocked answer in the east or south
    // can only mean off the map, and a free one there shows that the last sub-cell was read.
    const Point points[] = {
        {-256.0f, 0.0f, true},                     // the west edge reads column 0
        {-255.75f, 0.0f, false},                   // column 1
        {256.0f, 0.0f, true},                      // the east edge is off the map
        {justInsideEast, 0.0f, false},             // rounds onto sub-cell 2048: kept on 2047
        {0.0f, justInsideSouth, false},            // likewise the last row
        {justInsideEast, justInsideSouth, false},  // the south-east corner
        {0.0f, -256.0f, true},                     // the south edge is off the map
        {0.0f, 256.0f, true},                      // the north edge reads row 0
        {0.0f, 256.5f, true},                      // off the map to the north
        {NAN, 0.0f, true},
    };
    for (const Point& p : points) EXPECT_EQ(terrain->IsBlocked(p.x, p.z), p.blocked) << p.x << ", " << p.z;
}

}  // namespace
