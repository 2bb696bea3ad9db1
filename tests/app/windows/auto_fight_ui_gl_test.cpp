// Automatic fighting's window as the player sees it: three attack skills, the leave skill, one
// slot mid-sweep, the ticked options and the two thresholds.
#include <functional>
#include <memory>

#include "app/game_script_pieces.h"
#include "app/main_module.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_game.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/skills/auto_fight_ui.h"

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

// The layout's script: the options follow the boxes once the layout has loaded and at each click.
TEST_F(AutoFightScreenGl, TheScriptKeepsTheOptionsWithTheBoxes) {
    UI::ScriptGame& game = UI::GetScriptGame();
    const UI::ScriptGame saved = game;
    game.autoFightWindow = AutoFightWindowScriptPiece();
    UI::RegisterGameScriptAPI(LuaSystem::Instance()->GetState());
    window->Box(1)->SetChecked(true);
    window->Box(5)->SetChecked(true);
    EXPECT_FALSE(window->attackOption) << "checking a box runs no script";
    window->GetFrame()->FireOnLoad();
    EXPECT_TRUE(window->attackOption);
    EXPECT_TRUE(window->leaveWithoutMana);
    EXPECT_FALSE(window->skillOption);

    window->Show(true);
    window->GetFrame()->SetPosition(50.0f, 30.0f);
    window->GetFrame()->UpdateRenderBuffer();
    ClickElement("checkboxuseskill");
    EXPECT_TRUE(window->Box(0)->IsChecked());
    EXPECT_TRUE(window->skillOption);
    ClickElement("checkboxautofight");
    EXPECT_FALSE(window->attackOption);
    game = saved;
}

// The button names what a press does, whatever stopped the fighting it started: a click in the
// world (the ground, an NPC, the gate guard alike), an automatic path, a change of map, the
// script; the next press starts it again.
TEST_F(AutoFightScreenGl, TheButtonNamesWhatAPressDoesWhateverStoppedTheFighting) {
    UI::ScriptGame& game = UI::GetScriptGame();
    const UI::ScriptGame saved = game;
    game.autoFightWindow = AutoFightWindowScriptPiece();
    game.mainModule = MainModuleScriptPiece();
    UI::RegisterGameScriptAPI(LuaSystem::Instance()->GetState());
    window->Show(true);
    window->GetFrame()->SetPosition(50.0f, 30.0f);
    window->GetFrame()->UpdateRenderBuffer();
    CMainModule& module = GetMainModule();
    const UI::GUIButton* button = window->StartButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text, L"开始");
    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"a click in the world", [&] { module.OnLButtonDown(); }},
        {"an automatic path", [] { StartAutoSeekWay(0.0f, 0.0f); }},
        {"a change of map", [&] { module.ClearScene(); }},
        {"the script", [] { LuaSystem::Instance()->DoString("AutoFightAPI.AutoRunSwitch(false)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UI::GUIRect& at = button->absoluteRect;
        Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
        ASSERT_TRUE(module.IsAutoFighting());
        EXPECT_EQ(button->text, L"停止");
        c.stop();
        ASSERT_FALSE(module.IsAutoFighting());
        EXPECT_EQ(button->text, L"开始");
    }
    game = saved;
}

}  // namespace
