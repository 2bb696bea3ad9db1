// The status windows of the content's layouts, atlas, icon sheet and status file, drawn through
// the engine on the OpenGL device.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/clock.h"
#include "sbase/ini.h"
#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/services/suspend_win.h"
#include "windows/status/intone_ui.h"
#include "windows/status/level_exp.h"
#include "windows/status/player_states.h"
#include "windows/status/status_ui.h"
#include "world/player.h"

namespace {

class StatusWindowsGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        platform::SetClockSource(&clock);
        clock.Set(5'000'000);
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        hero.SetName("Hero");
        hero.level = 27;
        hero.hp = 640;
        hero.maxHp = 900;
        hero.mp = 100;
        hero.maxMp = 400;
        hero.skillExperience = 70;
        hero.faction = 1;
        MainPlayer = &hero;
    }
    void TearDown() override {
        CStatusUI::DestroyInstance();
        CLevelExp::DestroyInstance();
        CIntoneUI::DestroyInstance();
        CPlayerStates::DestroyInstance();
        CSuspendWin::DestroyInstance();
        g_pStatusIni = nullptr;
        MainPlayer = nullptr;
        windowstest::ContentScreenGl::TearDown();
        platform::SetClockSource(nullptr);
    }

    platform::ManualClock clock;
    CPlayer hero;
};

// The portrait frame with the team's crown, the experience bar at a third and a 2-second cast
// at its half, the two bars brought up under the frame.
TEST_F(StatusWindowsGl, TheGaugesWithAHalfFullCast) {
    CStatusUI* status = CStatusUI::GetInstance();
    ASSERT_TRUE(status->Init());
    status->Setup(&hero);
    status->Update();
    status->ShowLeaderMark(true);
    CLevelExp* exp = CLevelExp::GetInstance();
    ASSERT_TRUE(exp->Init());
    exp->GetFrame()->SetPosition(4, 100);
    exp->SetExp(1000, 3000);
    CIntoneUI* intone = CIntoneUI::GetInstance();
    ASSERT_TRUE(intone->Init());
    intone->GetFrame()->SetPosition(4, 130);
    intone->ShowCast(2.0f, platform::GetTickCount());
    clock.Advance(1000);
    intone->Update();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/status_gauges.png", Frame(), 8));
}

// Five beneficial states over three harmful ones, the mouse resting on the first harmful icon.
TEST_F(StatusWindowsGl, BothStateRowsWithATooltip) {
    auto file = std::make_unique<sbase::CIni>("./Localization/zh_cn/Settings/Sys/Status.ini", false);
    g_pStatusIni = file.get();
    CPlayerStates* states = CPlayerStates::GetInstance();
    ASSERT_TRUE(states->Init());
    states->GetFrame()->SetPosition(230, 10);
    const std::vector<int32_t> ids = {10, 12, 13, 14, 16, 0, 2, 25};
    const std::vector<uint16_t> seconds = {600, 300, 120, 30, 60, 45, 10, 20};
    states->SetStates(static_cast<int32_t>(ids.size()), ids.data(), seconds.data());
    clock.Advance(500);
    states->Update();
    const UI::GUIRect icon = gui->GetElementById(CPlayerStates::kSecondRowIcons, true)->GetAbsoluteRect();
    Mouse(UI::MouseMove, (icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    ASSERT_TRUE(states->GetNoteWindow()->visible);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/player_states_tooltip.png", Frame(), 8));
}

}  // namespace
