/*
 * Checks water from its files to the scene: parsing, the surfaces built from them, frame stepping
 * and clearing on a map change. Most tests write a pond map, its settings, water files and packs
 * into a temporary directory, load the map through the terrain, then inspect the water manager,
 * the scene graph and the log. Loading runs on an engine without real graphics and on a clock set
 * by hand, so vertex buffers can be read back and frame times are exact. The last two tests call
 * the parser and the folder helper directly and need no engine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "scene/terrain.h"
#include "scene/water_fixture.h"
#include "scene/water_mesh_manager.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "v3d/core/null_engine.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace {

namespace fs = std::filesystem;
using watertest::WaterFileBuilder;

// Holds an engine, a scene and a terrain for each test, with water switched on. The water manager
// and the globals outlive a test object, so TearDown has to put them back or one test's water
// would reach the next.
class WaterTest : public enginetest::NullEngineTest {
protected:
    // The base set-up comes first, then the engine, then the scene made from its root. The scene
    // global, log folder, clock and water switch are in place before the terrain is made and any
    // map is loaded.
    void SetUp() override {
        NullEngineTest::SetUp();
        ASSERT_TRUE(v3d::initialise_engine(&params_));
        scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_render_system(v3d::get_root()->get_render_system());
        g_pSceneManager = scene;
        fs::create_directory("Log");
        clock.Set(5000);
        platform::SetClockSource(&clock);
        g_nMapWater = 1;
        terrain = std::make_unique<CTerrain>();
        terrain->LoadDefaultSurfaces(scene->get_root_node());
    }
    // Undoes SetUp in reverse: the terrain and the water go while the scene and engine still
    // exist, and the base class ends last. The clock source is detached because the clock is a
    // member and dies with the test.
    void TearDown() override {
        terrain.reset();
        CWaterMeshManager::Release();
        g_nMapWater = 0;
        g_pSceneManager = nullptr;
        platform::SetClockSource(nullptr);
        NullEngineTest::TearDown();
    }

    // The pond map with its settings; every file path is written as given.
    void WritePond(const std::string& settings) const {
        dir_.Write("Map/pond.hmp", watertest::SmallMap("./Map/pond/"));
        dir_.Write("Map/pond/WaterSetting.ini", settings);
    }
    // The map is named relative to the Map folder. A test writes its files before this call, and
    // calling it again acts as a map change.
    bool LoadPond() const { return terrain->LoadMap("pond.hmp"); }
    static CWaterMeshManager& Water() { return *CWaterMeshManager::Instance(); }
    // The index is the number in the settings' FileN key, so a surface that was left out gives
    // null and the later ones keep their own numbers.
    static const CWaterMesh* Surface(int32_t index) {
        auto found = Water().GetSurfaces().find(index);
        return found == Water().GetSurfaces().end() ? nullptr : found->second.get();
    }
    // A missing name becomes "(none)" so that it can be told from an empty name, which a surface
    // without frames really shows.
    static std::string Shown(const CWaterMesh& surface) {
        const std::string* name = surface.GetTextureState()->get_current_texture_name();
        return name != nullptr ? *name : "(none)";
    }
    // Joins every file in the folder, so no log file name is assumed. The order of the files is
    // unspecified, so callers should only search the text for pieces.
    static std::string LogText() {
        std::string text;
        for (const auto& entry : fs::directory_iterator("Log")) {
            std::ifstream in(entry.path());
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return text;
    }
    // Reads the whole buffer back as values of T. The buffer's size has to be a multiple of
    // sizeof(T), because the count is rounded down while the read covers every byte.
    template <class T>
    static std::vector<T> BufferOf(v3d::BaseBuffer* buffer) {
        std::vector<T> out(buffer->get_size() / sizeof(T));
        buffer->read(0, buffer->get_size(), out.data());
        return out;
    }

    platform::ManualClock clock;
    v3d::OctreeSceneManager* scene = nullptr;
    // Reset in TearDown rather than left to the destructor, which would run only after the engine
    // had been shut down.
    std::unique_ptr<CTerrain> terrain;
};

// Follows one surface the whole way, from written bytes to scene node, render pass and vertex
// streams. Comparing against the builder's own quads catches a field read from the wrong offset or
// a stream filled in the wrong order.
TEST_F(WaterTest, ASurfaceIsBuiltFromItsFileAndPackWhereTheFileSaysAndShowsItsFirstFrame) {
    WaterFileBuilder file = WaterFileBuilder::TwoQuads("pool", {"pool_a", "pool_b"}, 42);
    // Not symmetric in its members: read w first, it would turn the node another way.
    file.placement = {{1.0f, 0.25f, -2.0f}, {2.0f, 1.0f, 3.0f}, {0.1f, 0.7f, 0.1f, 0.7f}};
    dir_.Write("Map/pond/pool.wat", file.Bytes());
    dir_.Write("Map/pond/pool.texture",
               watertest::Pack({watertest::Tga(0xFF336699), watertest::Tga(0x80102030)}));
    // The lines end in CRLF here and in a bare LF in the other tests, so both endings have to be
    // read; a carriage return left on the path would spoil the file name.
    WritePond("[Water]\r\nCount=1\r\nWaterSpeed=40\r\nFile0=./Map/pond/pool.wat\r\n");
    ASSERT_TRUE(LoadPond());

    EXPECT_EQ(Water().GetFolder(), "pond");
    EXPECT_EQ(Water().GetSpeed(), 40);
    const CWaterMesh* surface = Surface(0);
    ASSERT_NE(surface, nullptr);
    // The id is padded to six digits, and the same name is used for the surface, its node and its
    // entity, which is why ids have to be unique within a scene.
    EXPECT_EQ(surface->GetName(), "Scene_Water_000042");
    EXPECT_EQ(surface->GetPackName(), "pool");
    EXPECT_EQ(Shown(*surface), "pool_a");
    // With frame 0 on show the counter already stands at 1, so it gives the frame to come and not
    // the visible one.
    EXPECT_EQ(surface->GetCurrentFrame(), 1);
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    EXPECT_NE(textures->get_texture("pool_a"), nullptr);
    EXPECT_NE(textures->get_texture("pool_b"), nullptr);

    v3d::OctreeSceneNode* node = scene->get_root_node()->get_child("Scene_Water_000042");
    ASSERT_EQ(node, surface->GetNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->get_tag(), -3);
    EXPECT_EQ(node->get_attached_object("Scene_Water_000042"), surface->GetEntity());
    v3d::Vector3 position, scale;
    v3d::Quaternion turn;
    node->get_position(position);
    node->get_scale(scale);
    node->get_orientation(turn);
    EXPECT_EQ((std::vector<float>{position.x, position.y, position.z}),
              (std::vector<float>{1.0f, 0.25f, -2.0f}));
    EXPECT_EQ((std::vector<float>{scale.x, scale.y, scale.z}), (std::vector<float>{2.0f, 1.0f, 3.0f}));
    EXPECT_FLOAT_EQ(turn.x, 0.1f);
    EXPECT_FLOAT_EQ(turn.y, 0.7f);
    EXPECT_FLOAT_EQ(turn.z, 0.1f);
    EXPECT_FLOAT_EQ(turn.w, 0.7f);

    v3d::RenderPass* pass = surface->GetEntity()->get_render_pass();
    ASSERT_EQ(pass, surface->GetPass());
    EXPECT_EQ(pass->culling_mode, 0);
    EXPECT_EQ(pass->source_blend, 4);
    EXPECT_EQ(pass->destination_blend, 5);
    EXPECT_EQ(pass->texture_states, std::vector<v3d::TextureState*>{surface->GetTextureState()});

    // Each stream holds its field of the quads in quad order; the indices as stored.
    v3d::SubMesh* submesh = surface->GetEntity()->get_mesh()->get_submesh(0);
    ASSERT_NE(submesh, nullptr);
    EXPECT_EQ(submesh->get_primitive_type(), 3);
    // Two quads of 4 corners and 2 triangles make 8 vertices and 4 primitives. The streams below
    // follow from that: 8 x 3 position floats, 8 colours, 8 x 2 texture coordinates and 4 x 3
    // indices.
    EXPECT_EQ(submesh->get_vertex_count(), 8u);
    EXPECT_EQ(submesh->get_primitive_count(), 4u);
    const std::vector<float> positions = BufferOf<float>(submesh->get_vertex_buffer(0));
    const std::vector<uint32_t> colours = BufferOf<uint32_t>(submesh->get_vertex_buffer(1));
    const std::vector<float> uv = BufferOf<float>(submesh->get_vertex_buffer(2));
    const std::vector<uint16_t> indices = BufferOf<uint16_t>(submesh->get_index_buffer());
    ASSERT_EQ(positions.size(), 24u);
    ASSERT_EQ(colours.size(), 8u);
    ASSERT_EQ(uv.size(), 16u);
    ASSERT_EQ(indices.size(), 12u);
    for (uint32_t quad = 0; quad < 2; ++quad) {
        const WaterQuad& stored = file.quads[quad];
        for (uint32_t corner = 0; corner < 4; ++corner) {
            // Corner 1 of quad 1 is vertex 5, so its position starts at float 15 and its texture
            // coordinates at float 10.
            const uint32_t vertex = quad * 4 + corner;
            for (uint32_t axis = 0; axis < 3; ++axis)
                EXPECT_EQ(positions[vertex * 3 + axis], stored.positions[corner][axis]);
            EXPECT_EQ(colours[vertex], stored.colours[corner]);
            EXPECT_EQ(uv[vertex * 2], stored.uv[corner][0]);
            EXPECT_EQ(uv[vertex * 2 + 1], stored.uv[corner][1]);
        }
        // The second quad's stored indices already run from 4 to 7; adding a base of 4 again while
        // loading would point past the 8 vertices.
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(indices[quad * 6 + i], stored.indices[i]);
    }
}

// Drives two surfaces with one manager clock: one with three frames, one with none. The rows pin
// down the strict comparison with the speed, the single step per update and the wrap to the first
// frame.
TEST_F(WaterTest, FramesStepOnlyWhenMoreThanTheSpeedHasPassedInOrderAndWrappingAndAcrossTheClockWrap) {
    dir_.Write("Map/pond/three.wat", WaterFileBuilder::TwoQuads("three", {"w0", "w1", "w2"}, 1).Bytes());
    dir_.Write("Map/pond/three.texture",
               watertest::Pack(
                   {watertest::Tga(0xFF0000FF), watertest::Tga(0xFF00FF00), watertest::Tga(0xFFFF0000)}));
    // No frame names and an empty pack are still a valid surface, and stepping it must cope with a
    // frame count of 0.
    dir_.Write("Map/pond/bare.wat", WaterFileBuilder::TwoQuads("bare", {}, 2).Bytes());
    dir_.Write("Map/pond/bare.texture", "");
    WritePond("[Water]\nCount=2\nWaterSpeed=10\nFile0=./Map/pond/three.wat\nFile1=./Map/pond/bare.wat\n");
    // The clock wraps between the reference time and the steps.
    clock.Set(0xFFFFFFFFull - 4);
    ASSERT_TRUE(LoadPond());
    const CWaterMesh* three = Surface(0);
    const CWaterMesh* bare = Surface(1);
    ASSERT_NE(three, nullptr);
    ASSERT_NE(bare, nullptr);

    // Each row: milliseconds moved on before an Update, the frame shown after it.
    struct Step {
        uint32_t advance;
        const char* shown;
    };
    // At a speed of 10, exactly 10 ms keeps the frame and the 11th moves it on. A step takes the
    // current time as its new reference: after the 510 ms that the last 10 and 500 add up to, the
    // picture moves one frame only, and the next update with no time passed does not catch up.
    const Step steps[] = {
        {0, "w0"},  // the first Update only takes the time
        {10, "w0"}, {1, "w1"}, {10, "w1"}, {1, "w2"}, {11, "w0"}, {10, "w0"}, {500, "w1"}, {0, "w1"},
    };
    int stepsSeen = 0;
    for (const Step& step : steps) {
        clock.Advance(step.advance);
        Water().Update();
        // Names the failing row, since the same frame name is expected in several of them.
        SCOPED_TRACE(stepsSeen++);
        EXPECT_EQ(Shown(*three), step.shown);
        // A surface without frame names shows the empty name on each step.
        EXPECT_EQ(Shown(*bare), "");
    }
    // Proves that the rows really crossed the 32-bit limit; shorter advances could otherwise drop
    // that case unnoticed.
    EXPECT_GT(clock.NowMs(), 0xFFFFFFFFull);
}

// The map itself still has to load: absent settings count as zero surfaces and not as a failure.
TEST_F(WaterTest, NoSettingsFileMeansNoWater) {
    dir_.Write("Map/pond.hmp", watertest::SmallMap("./Map/pond/"));
    ASSERT_TRUE(LoadPond());
    EXPECT_EQ(Water().GetCount(), 0);
    EXPECT_EQ(Water().GetSpeed(), 0);
    EXPECT_TRUE(Water().GetSurfaces().empty());
}

// Loads the same map three times, the last with water off, and once more after the manager is
// released. Scene objects have to go on each change, while the mesh and the textures stay in their
// managers for reuse.
TEST_F(WaterTest, AMapChangeClearsTheWaterWhetherOrNotWaterIsOnAndTheSameWaterIsMadeAgain) {
    dir_.Write("Map/pond/pool.wat", WaterFileBuilder::TwoQuads("pool", {"pool_a"}, 7).Bytes());
    dir_.Write("Map/pond/pool.texture", watertest::Pack({watertest::Tga(0xFF336699)}));
    WritePond("[Water]\nCount=1\nFile0=./Map/pond/pool.wat\n");
    ASSERT_TRUE(LoadPond());
    ASSERT_NE(Surface(0), nullptr);
    // The mesh stays under its name and is built again, with one sub-mesh.
    ASSERT_TRUE(LoadPond());
    ASSERT_NE(Surface(0), nullptr);
    v3d::Mesh* mesh = v3d::MeshManager::get_singleton()->get_mesh("Scene_Water_000007");
    ASSERT_NE(mesh, nullptr);
    // Two sub-meshes here would mean that the second load added to the kept mesh without emptying
    // it first.
    EXPECT_EQ(mesh->get_submesh_count(), 1u);

    g_nMapWater = 0;
    ASSERT_TRUE(LoadPond());
    EXPECT_TRUE(Water().GetSurfaces().empty());
    // The settings file still lists one surface, so an empty list shows that switching water off
    // also drops what the last load had read.
    EXPECT_TRUE(Water().GetFiles().empty());
    EXPECT_EQ(scene->get_entity("Scene_Water_000007"), nullptr);
    EXPECT_EQ(scene->get_root_node()->get_child("Scene_Water_000007"), nullptr);
    // The mesh pointer from before the change is used again here, which works only because
    // clearing empties the mesh and leaves it registered.
    EXPECT_EQ(mesh->get_submesh_count(), 0u);
    EXPECT_NE(v3d::TextureManager::get_singleton()->get_texture("pool_a"), nullptr);

    // With no manager yet, a map change makes an empty one.
    CWaterMeshManager::Release();
    ASSERT_TRUE(LoadPond());
    EXPECT_TRUE(Water().GetSurfaces().empty());
}

// Each case spoils one thing in a good file or its pack, then loads it between two good surfaces.
// Only the middle one may be missing, and the log has to name both the file and the reason.
TEST_F(WaterTest, AnUnusableFileOrPackLeavesOnlyItsSurfaceOutLogged) {
    struct Case {
        const char* label;
        std::function<void(WaterFileBuilder&)> change;
        std::string pack;  // "-" for none
        const char* logged;
    };
    // Each image takes 4 length bytes and 82 image bytes, 172 in all. Dropping the last byte
    // leaves the second image short, and keeping 3 bytes leaves not even one whole length.
    const std::string goodPack = watertest::Pack({watertest::Tga(0xFF336699), watertest::Tga(0xFF996633)});
    // The counts differ from the truth by little or by a lot. The builder's two quads have 8
    // vertices and 4 triangles, so 7 and 5 are wrong and index 8 is one too far. 16384 quads would
    // give 65536 vertices, the most that 16-bit indices reach; one quad more gives 65540. The huge
    // counts have to be checked against the bytes left before anything is sized by them.
    const Case cases[] = {
        {"the pack missing", [](WaterFileBuilder&) {}, "-", "can't be read"},
        {"a pack image past the end", [](WaterFileBuilder&) {}, goodPack.substr(0, goodPack.size() - 1),
         "past the end"},
        {"a pack count past the end", [](WaterFileBuilder&) {}, goodPack.substr(0, 3), "past the end"},
        {"vertices not 4 per quad", [](WaterFileBuilder& f) { f.vertexCount = 7; }, goodPack, "7 vertices"},
        {"triangles not 2 per quad", [](WaterFileBuilder& f) { f.triangleCount = 5; }, goodPack,
         "5 triangles"},
        {"an index past the last vertex", [](WaterFileBuilder& f) { f.quads[1].indices[4] = 8; }, goodPack,
         "past the surface's last"},
        {"more vertices than 16 bits reach", [](WaterFileBuilder& f) { f.quads.resize(16385, f.quads[0]); },
         goodPack, "65540 vertices"},
        {"a quad count past the end", [](WaterFileBuilder& f) { f.quadCount = 0x7FFFFFFF; }, goodPack,
         "quad count 2147483647 past the end"},
        {"a frame count past the end", [](WaterFileBuilder& f) { f.frameCount = 0xFFFFFFFF; }, goodPack,
         "frame count 4294967295 past the end"},
        {"no placement", [](WaterFileBuilder& f) { f.cut = 1; }, goodPack, "short placement"},
        {"no quads", [](WaterFileBuilder& f) { f.quads.clear(); }, goodPack, "no quads"},
    };
    dir_.Write("Map/pond/good.wat", WaterFileBuilder::TwoQuads("good", {"good_a"}, 1).Bytes());
    dir_.Write("Map/pond/good.texture", watertest::Pack({watertest::Tga(0xFF00FF00)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WaterFileBuilder bad = WaterFileBuilder::TwoQuads("bad", {"bad_a", "bad_b"}, 2);
        c.change(bad);
        dir_.Write("Map/pond/bad.wat", bad.Bytes());
        // Clears the pack of the case before, or the "-" case would find one if it were moved down
        // the list. Removing a file that isn't there is no error.
        fs::remove("Map/pond/bad.texture");
        if (c.pack != "-") dir_.Write("Map/pond/bad.texture", c.pack);
        // The bad surface between two good ones, the second of which takes another id.
        dir_.Write("Map/pond/good3.wat", WaterFileBuilder::TwoQuads("good", {"good_a"}, 3).Bytes());
        WritePond(
            "[Water]\nCount=3\nFile0=./Map/pond/good.wat\nFile1=./Map/pond/bad.wat\n"
            "File2=./Map/pond/good3.wat\n");
        // Several cases expect the same words, such as "past the end", so a message left from an
        // earlier case could make a later one pass.
        fs::remove_all("Log");
        fs::create_directory("Log");
        ASSERT_TRUE(LoadPond());
        EXPECT_NE(Surface(0), nullptr);
        EXPECT_EQ(Surface(1), nullptr);
        EXPECT_NE(Surface(2), nullptr);
        // Nothing half-built may stay in the scene under the bad surface's name.
        EXPECT_EQ(scene->get_entity("Scene_Water_000002"), nullptr);
        EXPECT_EQ(scene->get_root_node()->get_child("Scene_Water_000002"), nullptr);
        const std::string log = LogText();
        EXPECT_NE(log.find("bad.wat"), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

// Count covers four entries: a good file, a file that doesn't exist, a key that isn't there and
// the first file again. The entries after a failed one still have to be tried, or the last would
// never log its clash.
TEST_F(WaterTest, AMissingWaterFileOrATakenIdLeavesThatSurfaceOut) {
    dir_.Write("Map/pond/a.wat", WaterFileBuilder::TwoQuads("a", {"a_0"}, 5).Bytes());
    dir_.Write("Map/pond/a.texture", watertest::Pack({watertest::Tga(0xFF00FF00)}));
    WritePond(
        "[Water]\nCount=4\nFile0=./Map/pond/a.wat\nFile1=./Map/pond/missing.wat\nFile3=./Map/pond/a.wat\n");
    ASSERT_TRUE(LoadPond());
    EXPECT_NE(Surface(0), nullptr);
    EXPECT_EQ(Surface(1), nullptr);
    EXPECT_EQ(Surface(2), nullptr) << "no File2 key: an empty path";
    EXPECT_EQ(Surface(3), nullptr) << "the id of surface 0 again";
    EXPECT_EQ(Water().GetSurfaces().size(), 1u);
    // Turning the duplicate away must not remove or replace the node that the first surface owns
    // under that name.
    EXPECT_EQ(Surface(0)->GetNode(), scene->get_root_node()->get_child("Scene_Water_000005"));
    const std::string log = LogText();
    EXPECT_NE(log.find("missing.wat"), std::string::npos) << log;
    EXPECT_NE(log.find("the name is taken"), std::string::npos) << log;
}

// Tries every length from 0 up to one byte short, so each field's bounds check is met at every
// offset. The same contents object is passed throughout, so the counts at the end also show that
// nothing from the failed reads is left in it.
TEST(WaterFileTest, EveryCutOfAGoodFileFailsAndTheWholeFileReads) {
    const std::string bytes = WaterFileBuilder::TwoQuads("pack", {"f0", "f1"}, 3).Bytes();
    WaterFileContents contents;
    std::string error;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ParseWaterFile(std::span(data, size), contents, error)) << size;
    ASSERT_TRUE(ParseWaterFile(std::span(data, bytes.size()), contents, error)) << error;
    EXPECT_EQ(contents.frameNames, (std::vector<std::string>{"f0", "f1"}));
    EXPECT_EQ(contents.quads.size(), 2u);
}

// Inner slashes are kept, so nested folders work; a path that ends at Map gives an empty folder,
// and one without Map is taken from its start.
TEST(WaterFolderTest, TheFolderIsThePathBetweenMapAndTheLastSlash) {
    EXPECT_EQ(CWaterMeshManager::FolderOfMapPath("./Map/Sparta/"), "Sparta");
    EXPECT_EQ(CWaterMeshManager::FolderOfMapPath("./Map/Sea/North/"), "Sea/North");
    EXPECT_EQ(CWaterMeshManager::FolderOfMapPath("./Map/"), "");
    EXPECT_EQ(CWaterMeshManager::FolderOfMapPath("Sparta/"), "Sparta");
}

}  // namespace
