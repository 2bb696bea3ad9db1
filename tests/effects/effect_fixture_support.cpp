/*
 * Starts the null-device engine for tests that load effect files, and gives them files to load and
 * results to look up. SetUp publishes the scene and camera through the globals that engine code
 * reads. Files are written through dir_ but found again through the relative paths Log, Effect and
 * ./Effect/, so the folder behind dir_ has to be the working directory.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "effects/effect_fixture.h"
#include "state/engine_handles.h"
#include "v3d/core/camera.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"

namespace effecttest {

void EffectTest::SetUp() {
    NullEngineTest::SetUp();
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
    scene->set_render_system(v3d::get_root()->get_render_system());
    camera = scene->create_camera("mcamera");
    g_pSceneManager = scene;
    g_pCamera = camera;
    std::filesystem::create_directory("Log");
    std::filesystem::create_directory("Effect");
}

// The globals are cleared first, so nothing can reach the scene or camera through them while the
// base TearDown runs.
void EffectTest::TearDown() {
    g_pCamera = nullptr;
    g_pSceneManager = nullptr;
    NullEngineTest::TearDown();
}

std::string EffectTest::WriteEffect(const std::string& name, const testsupport::EffectFileSpec& spec) {
    return WriteEffectBytes(name, testsupport::WriteEffectFile(spec));
}

std::string EffectTest::WriteEffectBytes(const std::string& name, const std::string& bytes) {
    dir_.Write("Effect/" + name, bytes);
    return "./Effect/" + name;
}

v3d::OctreeSceneNode* EffectTest::Node(const std::string& name) const {
    return scene->get_root_node()->get_child(name);
}

size_t EffectTest::RootChildCount() const { return scene->get_root_node()->get_children().size(); }

std::string EffectTest::LoggedText() {
    std::string logged;
    for (const auto& entry : std::filesystem::directory_iterator("Log")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        logged += text.str();
    }
    return logged;
}

}  // namespace effecttest
