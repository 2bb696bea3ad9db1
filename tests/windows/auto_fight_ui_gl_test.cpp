// Automatic fighting's window as the player sees it: three attack skills, the leave skill, one
// slot mid-sweep, the ticked options and the two thresholds.
#include <memory>

#include "core/application.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "sbase/ini.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "windows/auto_fight_ui.h"
#include "windows/content_screen_gl_fixture.h"

namespace {

class AutoFightScreenGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        clock.Set(50000);
        platform::SetClockSource(&clock);
        magic = std::make_unique<sbase::CIni>("./Localization/zh_cn/Settings/Sys/magic.ini", false);
        g_pMagicIni = magic.get();
        SpellManager::Instance();
        window = AutoFightUI::GetInstance();
        ASSERT_TRUE(window->Init());
    }
    void TearDown() override {
        AutoFightUI::DestroyInstance();
        SpellManager::Release();
        g_pMagicIni = nullptr;
        platform::SetClockSource(nullptr);
        windowstest::ContentScreenGl::TearDown();
    }

    platform::ManualClock clock;
    std::unique_ptr<sbase::CIni> magic;
    AutoFightUI* window = nullptr;
};

TEST_F(AutoFightScreenGl, TheWindowShowsItsSlotsOptionsAndASweep) {
    window->SetSlot(-1, 0, 1001);
    window->SetSlot(-1, 1, 1002);
    window->SetSlot(-1, 2, 1010);
    window->SetSlot(-1, 8, 4901);
    for (size_t box : {size_t{0}, size_t{1}, size_t{4}}) window->Box(box)->SetChecked(true);
    window->HpEdit()->SetText(L"40");
    window->MpEdit()->SetText(L"30");
    // Slot 1's skill cools 5 seconds; two and a half have gone.
    window->StartCoolDown(SpellManager::kWholeCoolingTime, 1002, false);
    clock.Advance(2500);
    window->UpdateCoolDowns();
    ASSERT_TRUE(window->coolDowns[1].IsSweeping());
    window->Show(true);
    // Into the test window's 480 x 320 corner of the screen.
    UI::IGUIElement* frame = window->GetFrame();
    frame->SetPosition(50.0f, 30.0f);
    frame->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/auto_fight_window.png", Frame()));
}

}  // namespace
