#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "state/main_module_state.h"
#include "support/draw_recorder.h"
#include "world/object_fixture.h"

class CPlayer;
class RecordingFont;

namespace UI {
class GUIText;
}  // namespace UI

namespace creaturetest {

// Monsters and NPCs on the null device: the object fixture with the shared effect meshes and
// materials of the global data, ./Monster linked to the sample monsters, the NPC definitions
// loaded, a main player at the origin on map 0, a camera and viewport for the labels, and the
// name fonts recorded. Whatever the creators list, the main module's registry deletes.
class CreatureTest : public objecttest::ObjectTest {
protected:
    CreatureTest();
    ~CreatureTest() override;
    void SetUp() override;
    void TearDown() override;

    // The main module's state, which the world's objects read and the fixture clears.
    MainModuleState& module();

    // The draws of one frame of the scene, seen through the fixture's camera, that sample the
    // named texture, and the least alpha among that texture's texels.
    struct TextureDraws {
        std::vector<testsupport::RecordedDraw> draws;
        DWORD leastAlpha = 255;
    };
    TextureDraws DrawFrame(const std::string& texture);

    CPlayer* main = nullptr;
    platform::MessageBoxRecorder boxes;
    std::unique_ptr<RecordingFont> friendlyFont;
    std::unique_ptr<RecordingFont> enemyFont;
    std::unique_ptr<RecordingFont> neutralFont;

private:
    std::unique_ptr<UI::GUIText> text_;
};

}  // namespace creaturetest
