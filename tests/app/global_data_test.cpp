/*
 * Checks how the client's shared tables and scene objects are built, used and released: sound
 * effects and music, the shadow quad, the decals and effect meshes with their render passes, and
 * the map name and monster configuration lists. The tests drive free functions and read the
 * results back from globals, the scene and the mixer, so each fixture has to put that shared state
 * back afterwards. One fixture starts the engine on a null device and owns a scene, because the
 * meshes and entities need both; with it, sound must be installed before the global data is
 * created, or the sound table stays empty. The other fixture needs only a data root with small ini
 * files.
 */
#include "state/global_data.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/title_music.h"
#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"
#include "platform/audio/sound_stream_manager.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/client_config.h"
#include "state/global_sound.h"
#include "state/map_names.h"
#include "state/monster_configs.h"
#include "state/shadow_quad.h"
#include "support/wav_file.h"
#include "v3d/core/null_engine.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/d3d9/vertex_declaration.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "windows/status/system_setup_ui.h"

// SetUp points this at the fixture's scene before any test calls CreateGlobalData, which is how
// the entities end up where the tests look for them.
extern v3d::SceneManager* g_pSceneManager;

namespace {

std::filesystem::path ContentRoot() { return testsupport::ContentDir() / "Localization" / "zh_cn"; }

// The global data on the null device over the sample content, read through links from a data
// root and working directory of the test's own (the user's settings are written there); the
// sound files are the test's own.
class GlobalDataTest : public enginetest::NullEngineTest {
protected:
    void SetUp() override {
        NullEngineTest::SetUp();
        ASSERT_TRUE(v3d::initialise_engine(&params_));
        scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_render_system(v3d::get_root()->get_render_system());
        g_pSceneManager = scene;
        const std::filesystem::path root = dir_.path() / "root";
        // Settings is a real directory and only Sys inside it is a link, so Settings/User is
        // created in the temporary directory and writes there never reach the sample content.
        std::filesystem::create_directories(root / "Settings");
        std::filesystem::create_directory_symlink(ContentRoot() / "UI", root / "UI");
        std::filesystem::create_directory_symlink(ContentRoot() / "Settings" / "Sys",
                                                  root / "Settings" / "Sys");
        // BGM sits beside the data root, not in it, because the title music is opened relative to
        // the working directory.
        std::filesystem::create_directory_symlink(testsupport::ContentDir() / "BGM", dir_.path() / "BGM");
        sbase::SetLocalizationRoot(root.string());
        dir_.Write("sound/005.wav", testsupport::ToneWav(5.0));
        // The file exists but does not decode, so entry 7 must stay null just like an entry with
        // no file. Entry 10 has an upper-case extension to exercise the lookup of names.
        dir_.Write("sound/007.wav", "not a sound");
        dir_.Write("sound/010.WAV", testsupport::ToneWav(0.1));
        // InstallSound accepts no other value, so this has to be set before a test calls it. The
        // music volume of 0.5 is what the mixer later reports as 64 of 128.
        g_nSound = 1;
        g_dMusicVolume = 0.5;
    }
    // The order matters: the global data goes first, while the sound system, the scene and the
    // engine it refers to still exist, and the engine goes last. Some tests have already released
    // or uninstalled by themselves, so both calls must tolerate being made twice.
    void TearDown() override {
        ReleaseGlobalData();
        UninstallSound();
        g_nSound = 0;
        g_pSceneManager = nullptr;
        NullEngineTest::TearDown();
    }
    // Looks only among the direct children of the root node and gives null when the name is
    // absent, which the release checks rely on.
    v3d::OctreeSceneNode* node(const char* name) { return scene->get_root_node()->get_child(name); }

    v3d::OctreeSceneManager* scene = nullptr;
};

TEST_F(GlobalDataTest, SoundOnlyWhenTheConfigurationSaysExactlyOne) {
    // The values lie on both sides of 1, so a test for nonzero or for positive would let at least
    // one of them through. A refused install must leave no stream manager behind.
    for (int sound : {0, 2, -1}) {
        g_nSound = sound;
        EXPECT_FALSE(InstallSound(nullptr)) << sound;
        EXPECT_FALSE(g_bSoundEnabled);
        EXPECT_EQ(platform::SoundStreamManager::singleton(), nullptr);
    }
    // SOUND 2: nothing is made and nothing plays.
    CreateGlobalData();
    // With no sound installed the stream and the table stay null, and the three play calls that
    // follow must return without touching them or creating a manager on demand.
    EXPECT_EQ(g_pMusicStream, nullptr);
    EXPECT_EQ(g_pSoundTable[5], nullptr);
    PlaySoundByIndex(5);
    PlayMusic((testsupport::ContentDir() / "BGM" / "Nemea_2.ogg").c_str(), 1);
    PlayTitleMusic();
    EXPECT_EQ(platform::SoundStreamManager::singleton(), nullptr);

    // The earlier refusals must not block a later install in the same process.
    g_nSound = 1;
    EXPECT_TRUE(InstallSound(nullptr));
    EXPECT_TRUE(g_bSoundEnabled);
}

TEST_F(GlobalDataTest, SoundTablePlaysOnlyLoadedEntriesInRange) {
    ASSERT_TRUE(InstallSound(nullptr));
    CreateGlobalData();
    ASSERT_NE(g_pMusicStream, nullptr);
    int loaded = 0;
    // Each comparison adds 0 or 1, so the sum is the number of filled entries over the whole
    // table.
    for (platform::SoundObject* sound : g_pSoundTable) loaded += sound != nullptr;
    EXPECT_EQ(loaded, 2) << "only ./sound/005.wav and 010.WAV decode";
    ASSERT_NE(g_pSoundTable[5], nullptr);
    EXPECT_NE(g_pSoundTable[10], nullptr) << "names are found in any letter case";

    // Entry 6 has no file and 7 failed to decode; the others probe the edges and the outside of
    // the table. The lowest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    for (int index : {-1, 999, 1000, 6, 7, -2147483647 - 1}) {
        PlaySoundByIndex(index);
        EXPECT_EQ(Mix_Playing(-1), 0) << index;
    }
    // This comes after the silent indexes because Mix_Playing(-1) counts all channels: once this
    // sound runs, the zero expected above could no longer be seen.
    PlaySoundByIndex(5);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(GlobalDataTest, MusicPlaysAtTheSettingsVolumeAndStopsForAFileThatDoesNotOpen) {
    ASSERT_TRUE(InstallSound(nullptr));
    CreateGlobalData();
    const std::string title = (testsupport::ContentDir() / "BGM" / "Nemea_2.ogg").string();
    PlayMusic(title.c_str(), 1);
    EXPECT_TRUE(g_pMusicStream->is_playing());
    // An argument of -1 asks for the volume without changing it. The mixer's full scale is 128, so
    // 0.5 gives 64, and 0.25 further down gives 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);

    // A missing file stops what played; the next good one plays again.
    PlayMusic("./BGM/Nowhere.ogg", 1);
    EXPECT_FALSE(g_pMusicStream->is_playing());
    // The volume is read when music starts, so the new value shows after the next PlayMusic.
    g_dMusicVolume = 0.25;
    PlayMusic(title.c_str(), 0);
    EXPECT_TRUE(g_pMusicStream->is_playing());
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    // A null path is ignored and the current music goes on, unlike a path that fails to open,
    // which stops it.
    PlayMusic(nullptr, 0);
    EXPECT_TRUE(g_pMusicStream->is_playing());

    // The title music reads the user's volumes (a new file: both 1), gives the sound volume to
    // every loaded effect and plays once from the working directory's BGM folder.
    PlayMusic("./BGM/Nowhere.ogg", 1);
    // A value the title music must overwrite from the settings. If it were kept, the effect would
    // sit near 12 (0.1 of 128) and not at 128; likewise the music volume left at 0.25 would give
    // 32.
    g_dSoundVolume = 0.1;
    PlayTitleMusic();
    EXPECT_EQ(g_pSoundTable[5]->mixer_volume(), 128);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    // The missing file just before stopped the earlier music, so what plays now can only be the
    // title music.
    EXPECT_TRUE(g_pMusicStream->is_playing());
    // Reading the settings when there is no user file creates one, under the test's own root.
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "root/Settings/User/SystemSetup.xml"));

    // Shutdown hands everything back.
    UninstallSound();
    EXPECT_FALSE(g_bSoundEnabled);
    EXPECT_EQ(g_pMusicStream, nullptr);
    EXPECT_EQ(g_pSoundTable[5], nullptr);
    EXPECT_EQ(platform::SoundStreamManager::singleton(), nullptr);
    // Nothing is asserted here: the call only has to return with the table emptied and the mixer
    // gone.
    PlaySoundByIndex(5);
}

TEST_F(GlobalDataTest, ShadowQuadVerticesIndicesAndLayout) {
    v3d::Mesh* mesh = CreateShadowQuad();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(v3d::MeshManager::get_singleton()->get_mesh("shadow"), mesh);
    ASSERT_EQ(mesh->get_submesh_count(), 1u);
    v3d::SubMesh* quad = mesh->get_submesh(0);
    EXPECT_EQ(quad->get_vertex_count(), 4u);
    EXPECT_EQ(quad->get_primitive_count(), 2u);

    const auto& elements = quad->get_vertex_declaration()->get_elements();
    ASSERT_EQ(elements.size(), 3u);
    const uint8_t semantics[] = {v3d::VES_POSITION, v3d::VES_DIFFUSE, v3d::VES_TEXTURE_COORDINATES};
    // The position takes three floats, 12 bytes, and the colour 4 more, so the texture coordinates
    // start at 16 and a vertex is 24 bytes long. Four of them make the 96 bytes of the buffer
    // checked below.
    const uint16_t offsets[] = {0, 12, 16};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(elements[i]->semantic, semantics[i]);
        EXPECT_EQ(elements[i]->offset, offsets[i]);
        EXPECT_EQ(elements[i]->source, 0);
    }

    ShadowQuadVertex vertices[4];
    ASSERT_EQ(quad->get_vertex_buffer(0)->get_size(), sizeof vertices);
    quad->get_vertex_buffer(0)->read(0, sizeof vertices, vertices);
    // A square of side 1 centred on the origin, so the scale of a node is directly the side length
    // of its decal. The height of 0.01 keeps it just above the plane it lies on.
    const ShadowQuadVertex expected[4] = {
        {-0.5f, 0.01f, 0.5f, 0xAFFFFFFF, 0.0f, 0.0f},
        {0.5f, 0.01f, 0.5f, 0xAFFFFFFF, 1.0f, 0.0f},
        {-0.5f, 0.01f, -0.5f, 0xAFFFFFFF, 0.0f, 1.0f},
        {0.5f, 0.01f, -0.5f, 0xAFFFFFFF, 1.0f, 1.0f},
    };
    EXPECT_EQ(std::memcmp(vertices, expected, sizeof vertices), 0);

    v3d::IndexBuffer* indices = quad->get_index_buffer();
    ASSERT_NE(indices, nullptr);
    // The indices are read into 16-bit values below, so the width has to be settled before the
    // contents mean anything.
    EXPECT_FALSE(indices->is_32bit());
    ASSERT_EQ(indices->get_index_count(), 6u);
    uint16_t read[6];
    indices->read(0, sizeof read, read);
    const uint16_t order[6] = {0, 1, 3, 0, 3, 2};
    EXPECT_EQ(std::memcmp(read, order, sizeof read), 0);
    // Both triangles face up (clockwise seen from above, the way Direct3D culls).
    for (int t = 0; t < 2; ++t) {
        const ShadowQuadVertex& a = expected[read[3 * t]];
        const ShadowQuadVertex& b = expected[read[3 * t + 1]];
        const ShadowQuadVertex& c = expected[read[3 * t + 2]];
        // The y part of (b - a) x (c - a). For the first triangle 0, 1, 3 the first product is 0 *
        // 1 and the second 1 * -1, so the result is 0 - (-1) = 1. Reversing the order of the
        // corners would give -1, a face seen only from below.
        const float crossY = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
        EXPECT_GT(crossY, 0.0f) << t;
    }
}

TEST_F(GlobalDataTest, DecalsAndEffectMeshesAreHiddenWithTheirOwnPasses) {
    CreateGlobalData();
    v3d::Mesh* shadow = v3d::MeshManager::get_singleton()->get_mesh("shadow");
    ASSERT_NE(shadow, nullptr);
    // One row for each object: the entity and its node share the name, and onShadow marks the
    // decals that must use the single shadow quad and differ only in texture, place and size.
    const struct {
        const char* name;
        const char* texture;
        v3d::Vector3 position;
        float scale;
        int source, destination;
        uint8_t depthWrite;
        bool onShadow;
    } cases[] = {
        {"ui_shadow11a", "shadow.rvo", {0, -0.5f, 0}, 1.0f, 4, 5, 0, true},
        {"ui_target", "target.rvo", {0, -10, 0}, 2.5f, 4, 5, 0, true},
        {"ui_target_enemy", "target_enemy.rvo", {0, -10, 0}, 2.5f, 4, 5, 0, true},
        {"ui_mouseclick", "mouseclick.rvo", {100, 0.1f, 0}, 1.0f, 4, 5, 0, true},
        {"skill_rangeselect", "skillclick.rvo", {100, 0.1f, 0}, 1.0f, 4, 5, 0, true},
        {"quests1_effect", "quests1_texture", {}, 1.0f, 10, 11, 0, false},
        {"quests2_effect", "quests2_texture", {}, 1.0f, 10, 11, 0, false},
        {"quests3_effect", "quests3_texture", {}, 1.0f, 10, 11, 0, false},
        {"attack_effect", "attack_texture", {}, 1.0f, 1, 0, 1, false},
        {"corpse_effect", "corpse_texture", {}, 1.0f, 1, 0, 1, false},
        {"levelup_effect", "levelup_texture", {}, 1.0f, 1, 0, 1, false},
        {"sale_effect", "sale_texture", {}, 1.0f, 1, 0, 1, false},
        {"login_effect", "login_texture", {}, 1.0f, 1, 0, 1, false},
        {"login_effect_butterfly", "login_texture_butterfly", {6, -1, -7}, 1.0f, 1, 0, 1, false},
        {"login_cloud_effect", "login_cloud_texture", {}, 1.0f, 4, 5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        v3d::Entity* entity = scene->get_entity(c.name);
        ASSERT_NE(entity, nullptr);
        ASSERT_NE(entity->get_mesh(), nullptr);
        EXPECT_EQ(entity->get_mesh()->get_submesh_count(), 1u);
        if (c.onShadow) {
            EXPECT_EQ(entity->get_mesh(), shadow);
        }
        v3d::OctreeSceneNode* place = node(c.name);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->get_attached_object(c.name), entity);
        // Objects are created hidden; whatever needs one has to show it first.
        EXPECT_EQ(place->is_visible(), 0);
        v3d::Vector3 position, scale;
        place->get_position(position);
        place->get_scale(scale);
        EXPECT_FLOAT_EQ(position.x, c.position.x);
        EXPECT_FLOAT_EQ(position.y, c.position.y);
        EXPECT_FLOAT_EQ(position.z, c.position.z);
        // The quad is flat, so x and z decide its size: 2.5 turns the unit square into one of side
        // 2.5.
        EXPECT_FLOAT_EQ(scale.x, c.scale);
        EXPECT_FLOAT_EQ(scale.z, c.scale);

        v3d::RenderPass* pass = entity->get_render_pass();
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(GetGlobalRenderPass(c.name), pass);
        EXPECT_EQ(pass->source_blend, c.source);
        EXPECT_EQ(pass->destination_blend, c.destination);
        EXPECT_EQ(pass->depth_write, c.depthWrite);
        // The constant-colour blend of the quest marks ignores the texture's alpha: only their
        // alpha test keeps the marks' shapes.
        const bool questMark = c.source == 10;
        // A source blend of 10 occurs only in the three quest rows, so it serves here to pick
        // their alpha test settings.
        EXPECT_EQ(pass->alpha_function, questMark ? 4 : 7);
        EXPECT_EQ(pass->alpha_reference, questMark ? 15 : 0);
        ASSERT_EQ(pass->texture_states.size(), 1u);
        ASSERT_NE(pass->texture_states[0]->get_current_texture_name(), nullptr);
        EXPECT_EQ(*pass->texture_states[0]->get_current_texture_name(), c.texture);
        // The pass refers to its texture by name, so the name must also be known to the texture
        // manager.
        EXPECT_NE(v3d::TextureManager::get_singleton()->get_texture(c.texture), nullptr);
    }
    // Every pass is the entity's own.
    for (size_t i = 0; i < std::size(cases); ++i)
        for (size_t j = i + 1; j < std::size(cases); ++j)
            EXPECT_NE(GetGlobalRenderPass(cases[i].name), GetGlobalRenderPass(cases[j].name));
    // Passes are filed under entity names. "shadow" is the name of a mesh, so it finds none, and a
    // null name is answered with null.
    EXPECT_EQ(GetGlobalRenderPass("shadow"), nullptr);
    EXPECT_EQ(GetGlobalRenderPass(nullptr), nullptr);

    ReleaseGlobalData();
    // The decal's entity and node are destroyed on release, while the level-up entity and the
    // shared mesh remain, so the two kinds are checked differently.
    EXPECT_EQ(scene->get_entity("ui_shadow11a"), nullptr);
    EXPECT_EQ(node("ui_shadow11a"), nullptr);
    EXPECT_EQ(GetGlobalRenderPass("levelup_effect"), nullptr);
    // What stays with the scene keeps no pass that was freed.
    ASSERT_NE(scene->get_entity("levelup_effect"), nullptr);
    EXPECT_EQ(scene->get_entity("levelup_effect")->get_render_pass(), nullptr);
    EXPECT_NE(v3d::MeshManager::get_singleton()->get_mesh("shadow"), nullptr);
}

TEST_F(GlobalDataTest, SampleListsNameTheirMapAndMonsterConfiguration) {
    CreateGlobalData();
    // Twenty regions, the first two with maps of their own.
    ASSERT_EQ(g_vecMapNames.size(), 20u);
    EXPECT_EQ(g_vecMapNames[0], "Athens");
    EXPECT_EQ(g_vecMapNames[1], "Sparta");
    EXPECT_NE(g_pMonsterConfig[0], nullptr);
    EXPECT_NE(g_pMonsterConfig[1], nullptr);
    EXPECT_EQ(g_pMonsterConfig[2], nullptr);
    ReleaseGlobalData();
    // Release empties the configurations but leaves the names, so code that reads the table
    // afterwards must expect null entries.
    EXPECT_EQ(g_pMonsterConfig[0], nullptr);
    EXPECT_EQ(g_vecMapNames.size(), 20u) << "the map names stay";
}

// The two lists over files the test writes under a data root of its own.
class GlobalListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sbase::SetLocalizationRoot((dir.path() / "root").string());
        // The files differ in section and level, so a value read back tells which file an entry
        // came from: Wolf 3 for a.ini, Bear 9 for b.ini.
        dir.Write("root/Settings/Monster/a.ini", "[Wolf]\nLevel=3\n");
        dir.Write("root/Settings/Monster/b.ini", "[Bear]\nLevel=9\n");
    }
    void TearDown() override {
        ReleaseMonsterConfigs();
        // The names outlive a release of the global data, so they are cleared by hand to keep them
        // out of the next test.
        g_vecMapNames.clear();
    }
    void WriteMonsterList(const std::string& text) { dir.Write("root/Settings/Sys/MonsterConfig.ini", text); }
    int LoadedMonsterConfigs() const {
        int count = 0;
        // Walks the whole table and not just the listed count, so entries left over from an
        // earlier load are counted too.
        for (sbase::CIni* config : g_pMonsterConfig) count += config != nullptr;
        return count;
    }
    testsupport::ScopedTempDir dir;
};

TEST_F(GlobalListsTest, MonsterConfigurationsFollowTheirCountAndKeys) {
    WriteMonsterList(
        "[default]\ncount=3\n[config]\nMonsterCon0=/Settings/Monster/a.ini\nMonsterCon1=/Settings/Monster/"
        "b.ini\n"
        "MonsterCon2=/Settings/Monster/a.ini\nMonsterCon3=/Settings/Monster/b.ini\n");
    LoadMonsterConfigs();
    // The list has four keys but a count of 3, so MonsterCon3 is ignored. Entry 2 repeats the path
    // of entry 0 and is loaded all the same.
    ASSERT_EQ(LoadedMonsterConfigs(), 3);
    EXPECT_EQ(g_pMonsterConfig[0]->GetInt("Wolf", "Level"), 3);
    EXPECT_EQ(g_pMonsterConfig[1]->GetInt("Bear", "Level"), 9);
    EXPECT_EQ(g_pMonsterConfig[2]->GetInt("Wolf", "Level"), 3);

    // Loading again replaces the table.
    WriteMonsterList("[default]\ncount=1\n[config]\nMonsterCon0=/Settings/Monster/b.ini\n");
    LoadMonsterConfigs();
    // Entries 1 and 2 of the earlier load must be gone, and entry 0 must now hold the other file.
    ASSERT_EQ(LoadedMonsterConfigs(), 1);
    EXPECT_EQ(g_pMonsterConfig[0]->GetInt("Bear", "Level"), 9);
}

TEST_F(GlobalListsTest, MonsterCountBeyondTheTableLoadsAHundred) {
    std::string list = "[default]\ncount=150\n[config]\n";
    for (int i = 0; i < 150; ++i) list += "MonsterCon" + std::to_string(i) + "=/Settings/Monster/a.ini\n";
    WriteMonsterList(list);
    LoadMonsterConfigs();
    EXPECT_EQ(LoadedMonsterConfigs(), kMonsterConfigCapacity);
    // Index 99 is the last one filled, which shows that the limit cuts the end of the list and not
    // an entry before it.
    EXPECT_EQ(g_pMonsterConfig[99]->GetInt("Wolf", "Level"), 3);
}

TEST_F(GlobalListsTest, MonsterEntriesOutsideTheDataRootOrMissingStayEmpty) {
    // A path must begin with a slash and have no ".." component, with backslashes counting as
    // separators. "/../root/..." is refused even though it leads back inside the root, so the
    // spelling decides and not the final location. "..a.ini" is an ordinary name that merely
    // starts with dots. It counts as loaded although SetUp writes no such file, so a filled entry
    // means an accepted path, not a file that was read.
    const struct {
        const char* text;
        int loaded;
    } cases[] = {
        {"", 0},
        {"[default]\ncount=-4\n[config]\nMonsterCon0=/Settings/Monster/a.ini\n", 0},
        {"[default]\ncount=2\n[config]\nMonsterCon0=/Settings/Monster/a.ini\n", 1},
        {"[default]\ncount=1\n[config]\nMonsterCon0=Settings/Monster/a.ini\n", 0},
        {"[default]\ncount=1\n[config]\nMonsterCon0=/../root/Settings/Monster/a.ini\n", 0},
        {"[default]\ncount=1\n[config]\nMonsterCon0=/Settings/..\\..\\a.ini\n", 0},
        {"[default]\ncount=1\n[config]\nMonsterCon0=/Settings/Monster/..a.ini\n", 1},
    };
    for (const auto& c : cases) {
        WriteMonsterList(c.text);
        // The rows share one table, so a row expecting 0 after one that loaded 1 also proves that
        // the old entry was dropped.
        LoadMonsterConfigs();
        EXPECT_EQ(LoadedMonsterConfigs(), c.loaded) << c.text;
    }
    // No list at all.
    std::filesystem::remove(dir.path() / "root/Settings/Sys/MonsterConfig.ini");
    // The last row left one entry, so the zero below shows that a missing list empties the table
    // as well.
    LoadMonsterConfigs();
    EXPECT_EQ(LoadedMonsterConfigs(), 0);
}

TEST_F(GlobalListsTest, MapNamesFollowTheirCount) {
    // The count alone sets the length: keys past it are ignored, and an index without a key gets
    // the text "NULL" so that later names keep their positions. A negative or absent count gives
    // an empty list.
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"[default]\ncount=2\n[config]\nMapID0=Athens\nMapID1=Harbour\nMapID2=Unused\n",
         {"Athens", "Harbour"}},
        {"[default]\ncount=2\n[config]\nMapID1=Harbour\n", {"NULL", "Harbour"}},
        {"[default]\ncount=-1\n[config]\nMapID0=Athens\n", {}},
        {"[config]\nMapID0=Athens\n", {}},
    };
    for (const auto& c : cases) {
        dir.Write("root/Settings/Sys/MapIdToNameConfig.ini", c.text);
        LoadMapNames();
        EXPECT_EQ(g_vecMapNames, c.names) << c.text;
    }
    // The largest int must be cut to the capacity before the list is filled, or the load would try
    // to make over two billion strings.
    dir.Write("root/Settings/Sys/MapIdToNameConfig.ini", "[default]\ncount=2147483647\n");
    LoadMapNames();
    EXPECT_EQ(g_vecMapNames.size(), static_cast<size_t>(kMapNameCapacity));
}

}  // namespace
