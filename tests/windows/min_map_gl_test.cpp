// The mini map of the content's layouts and the sample map's picture, with the player's marker,
// the coordinates and the hover label, drawn through the engine on the OpenGL device.

#include <filesystem>

#include "core/application.h"
#include "core/loading_module.h"
#include "core/map_names.h"
#include "core/scene_registry.h"
#include "platform/win/clock.h"
#include "ui/gui_text.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/min_map.h"
#include "world/player.h"

namespace {

class MinMapGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::canonical(testsupport::ContentDir() / "Map"),
                                     directory.path() / "Map");
        g_vecMapNames = {"Athens", "Sparta"};
        g_strRegionName = TextTable::Instance()->GetMessage("Sparta");
        MainPlayer = &player;
        platform::SetClockSource(&clock);
    }
    void TearDown() override {
        CMinMap::DestroyInstance();
        MainPlayer = nullptr;
        g_strRegionName.clear();
        g_vecMapNames.clear();
        platform::SetClockSource(nullptr);
        windowstest::ContentScreenGl::TearDown();
    }

    platform::ManualClock clock;
    CPlayer player;
};

TEST_F(MinMapGl, TheMapAroundThePlayerWithTheHoverLabel) {
    CMinMap* map = CMinMap::GetInstance();
    ASSERT_TRUE(map->Init());
    // The window shows the screen's upper left: the mini map comes over from the right.
    map->GetFront()->SetPosition(20, 20);
    map->GetBack()->SetPosition(20, 20);
    // Near the Spartan maze, south-east of the centre.
    player.SetPosition(16.0f, -4.0f);
    clock.Advance(250);
    map->Update();
    const UI::GUIRect picture = map->GetPicture()->absoluteRect;
    UI::GUIEvent move;
    move.type = UI::GUIEventMouse;
    move.mouseKind = UI::MouseMove;
    move.mouseX = static_cast<int32_t>(picture.left + 40);
    move.mouseY = static_cast<int32_t>(picture.top + 40);
    ASSERT_TRUE(map->OnEvent(&move));
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/min_map.png", Frame(), 8));
}

}  // namespace
