#pragma once
#include <string>

#include "support/effect_file_writer.h"
#include "v3d/core/null_engine.h"

namespace v3d {
class OctreeSceneManager;
class OctreeSceneNode;
class Camera;
}  // namespace v3d

namespace effecttest {

// The engine on the null device with the game's scene "main" and its camera, an empty Log
// folder, and effect files written into ./Effect of the test's own folder.
class EffectTest : public enginetest::NullEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the file as ./Effect/<name> and answers the path the game passes for it.
    std::string WriteEffect(const std::string& name, const testsupport::EffectFileSpec& spec);
    std::string WriteEffectBytes(const std::string& name, const std::string& bytes);
    v3d::OctreeSceneNode* Node(const std::string& name) const;
    size_t RootChildCount() const;
    // Everything written to the log files so far.
    static std::string LoggedText();

    v3d::OctreeSceneManager* scene = nullptr;
    v3d::Camera* camera = nullptr;
};

}  // namespace effecttest
