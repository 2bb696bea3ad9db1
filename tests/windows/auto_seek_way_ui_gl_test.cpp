// The path-seeking list as the player sees it on the sample map, drawn through the engine on the
// OpenGL device.
#include <memory>

#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/status/auto_seek_way_ui.h"
#include "world/player.h"

namespace {

class AutoSeekWayScreenGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        seek = CAutoSeekWayUI::GetInstance();
        ASSERT_TRUE(seek->Init());
        player = std::make_unique<CPlayer>();
        MainPlayer = player.get();
    }
    void TearDown() override {
        MainPlayer = nullptr;
        CAutoSeekWayUI::DestroyInstance();
        windowstest::ContentScreenGl::TearDown();
    }

    CAutoSeekWayUI* seek = nullptr;
    std::unique_ptr<CPlayer> player;
};

TEST_F(AutoSeekWayScreenGl, TheOpenListShowsTheMapsDestinationsBelowItsButton) {
    player->mapId = 0;
    seek->LoadAddressConfig();
    seek->Show(true);
    // Into the test window's 480 x 320 corner of the screen, the list below the button.
    seek->GetFrame()->SetPosition(80.0f, 40.0f);
    seek->GetListWindow()->SetPosition(80.0f, 66.0f);
    ClickElement("AutoWayBtn");
    ASSERT_TRUE(seek->GetListWindow()->visible);
    seek->GetFrame()->UpdateRenderBuffer();
    seek->GetListWindow()->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/auto_seek_way_list.png", Frame()));
}

}  // namespace
