/*
 * Puts up a null-device world for spell tests and takes it down again. SetUp starts the engine and
 * points the game's globals at the test's own scene, data root and manual clock. A test then
 * writes the magic table and effect files, asks Spells for the manager, places objects and reads
 * back the log files. Table and manager go together: writing a table releases the manager, so a
 * reference taken from Spells earlier must not be used afterwards.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "effects/spell_manager.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "spell_fixture.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/effect_file_writer.h"
#include "v3d/scene/octree_scene_manager.h"
#include "world/game_object.h"

namespace spelltest {

void SpellTest::SetUp() {
    NullEngineTest::SetUp();
    // A manager left from before would still hold the state of another table.
    SpellManager::Release();
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
    scene->set_render_system(v3d::get_root()->get_render_system());
    g_pSceneManager = scene;
    std::filesystem::create_directory("Log");
    sbase::SetLocalizationRoot((dir_.path() / "Localization/zh_cn").string());
    platform::SetClockSource(&clock);
    clock.Set(1000000);
    MainPlayer = nullptr;
}

void SpellTest::TearDown() {
    // The manager goes first, while the objects, the table and the scene it works with still
    // exist.
    SpellManager::Release();
    objects.clear();
    // Cleared before the table is freed, so the global does not point at a destroyed CIni.
    g_pMagicIni = nullptr;
    table_.reset();
    MainPlayer = nullptr;
    platform::SetClockSource(nullptr);
    g_pSceneManager = nullptr;
    NullEngineTest::TearDown();
}

void SpellTest::WriteMagicTable(const std::string& sections, int32_t magicCount) {
    const std::string text = "[parameter]\r\nMagicCount=" + std::to_string(magicCount) + "\r\n" + sections;
    dir_.Write("Localization/zh_cn/Settings/Sys/magic.ini", text);
    // Must come before the assignment below, which destroys the previous table.
    SpellManager::Release();
    table_ = std::make_unique<sbase::CIni>(
        (dir_.path() / "Localization/zh_cn/Settings/Sys/magic.ini").c_str(), false);
    g_pMagicIni = table_.get();
}

void SpellTest::WriteEffect(const std::string& name, uint32_t lengthMs) {
    testsupport::EffectFileSpec spec;
    testsupport::EffectPartSpec ball;
    ball.mesh = testsupport::SquareMeshX(0.5f);
    ball.texture = testsupport::SolidTga(2, 2, 0xFFFF8020);
    ball.key = testsupport::EffectKey(0, "ball");
    ball.key.texturePath = "Effect\\textures\\" + name + ".tga";
    spec.parts.push_back(ball);
    testsupport::EffectTrackSpec track;
    track.name = "ball";
    track.keys.emplace_back(0, testsupport::EffectKey(0, "ball", {0.0f, 0.0f, 0.0f}));
    // The last key sets the track's length: with lengthMs 500 the keys lie at 0 and 500.
    track.keys.emplace_back(lengthMs, testsupport::EffectKey(0, "ball", {1.0f, 0.0f, 0.0f}));
    spec.tracks.push_back(track);
    dir_.Write("Effect/" + name, testsupport::WriteEffectFile(spec));
}

SpellManager& SpellTest::Spells() { return *SpellManager::Instance(); }

CGameObject* SpellTest::NewObject(int32_t kind, float x, float z, int32_t id) {
    auto object = std::make_unique<CGameObject>();
    object->kind = kind;
    object->SetID(id);
    object->SetPosition(x, z);
    // The heap object stays put when the vector grows, so returned pointers hold until TearDown
    // clears the list.
    objects.push_back(std::move(object));
    return objects.back().get();
}

std::string SpellTest::LoggedText() {
    std::string logged;
    // The order of the files is unspecified, so look for text within the result, not for an order
    // between files.
    for (const auto& entry : std::filesystem::directory_iterator("Log")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        logged += text.str();
    }
    return logged;
}

std::string Section(int32_t id, const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string text = "[" + std::to_string(id) + "]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    return text;
}

}  // namespace spelltest
