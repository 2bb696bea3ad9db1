// The target window of the content's layout and atlas, drawn through the engine on the OpenGL
// device: a player with states, its menu and a state's tooltip; and the player's details.

#include <cstring>
#include <memory>

#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/gui_element.h"
#include "ui/gui_window.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/services/suspend_win.h"
#include "windows/status/target_info.h"
#include "world/player.h"

namespace {

// Makes Ann the hero's target and leaves the target window loaded but not yet updated. Each test
// therefore sets Ann's values first and then calls Update itself before it clicks or compares a
// picture.
class TargetInfoGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked for here before the engine is used.
        if (HasFatalFailure()) return;
        g_pStatusIni = new sbase::CIni("./Localization/zh_cn/Settings/Sys/Status.ini", false);
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        SceneRegistry& registry = GetMainModuleState().registry;
        hero = registry.AddPlayer(7, "Hero", 0.0f, 0.0f, 1);
        MainPlayer = hero;
        ann = registry.AddPlayer(300, "Ann", 3.0f, 4.0f, 0);
        ann->level = 23;
        ann->maxHp = 400;
        ann->hp = 260;
        info = TargetInfo::GetInstance();
        ASSERT_TRUE(info->Load());
        // The picture shows the screen's upper left: the frame, its states and its menu move in.
        info->GetFrame()->SetPosition(16, 16);
        gui->GetElementByName("StateWnd", false)->SetPosition(16, 200);
        gui->GetElementByName("PopMenu", false)->SetPosition(220, 16);
        hero->SetTarget(ann);
    }
    void TearDown() override {
        // The windows go first, while the players, the main player and the status file they work
        // with still exist; the screen they were built on goes last.
        TargetInfo::DestroyInstance();
        CSuspendWin::DestroyInstance();
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        delete g_pStatusIni;
        g_pStatusIni = nullptr;
        windowstest::ContentScreenGl::TearDown();
    }
    // Gives the middle of the element's absolute rectangle, the point the tests click or hover. It
    // is read at the moment of the call, so move an element before asking for its centre.
    void Centre(UI::IGUIElement* element, float* x, float* y) {
        const UI::GUIRect r = element->GetAbsoluteRect();
        *x = (r.left + r.right) / 2;
        *y = (r.top + r.bottom) / 2;
    }

    CPlayer* hero = nullptr;
    CPlayer* ann = nullptr;
    TargetInfo* info = nullptr;
};

TEST_F(TargetInfoGl, APlayerWithStatesItsMenuAndAStatesTooltip) {
    // Three beneficial states and two harmful ones, the harmful shown last first.
    ann->status.stateIds = {10, 0, 11, 2, 12};
    info->Update();
    info->Update();
    float x, y;
    Centre(info->GetFrame()->GetChildById(TargetInfo::kPortrait, true), &x, &y);
    Click(x, y);
    ASSERT_TRUE(info->IsPopupMenuShown());
    // The three beneficial states fill places 0 to 2, so place 3 holds the first harmful one,
    // which is the later of the two in Ann's list.
    Centre(info->GetStateSlot(3).icon.Get(), &x, &y);
    Mouse(UI::MouseMove, x, y);
    ASSERT_TRUE(CSuspendWin::Find()->GetWindow()->visible);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/target_states_and_menu.png", Frame(), 8));
}

TEST_F(TargetInfoGl, APlayersDetails) {
    ann->playerClass = 3;
    ann->duty = 2;
    ann->sheetValues.belief = 2;
    ann->sheetValues.credit = 120;
    ann->sheetValues.knightRank = 3;
    ann->sheetValues.unionValue = 40;
    ann->sheetValues.attack = 154;
    ann->sheetValues.defence = 98;
    ann->sheetValues.magicAttack = 61;
    ann->sheetValues.magicDefence = 72;
    // Fractions are shown with two decimals, so this one reads 1.50, while whole numbers are shown
    // plain.
    ann->sheetValues.healing = 1.5f;
    ann->sheetValues.hit = 88;
    ann->sheetValues.dodge = 34;
    ann->sheetValues.critBonus = 12;
    ann->sheetValues.critDefence = 7;
    ann->sheetValues.physicalBonus = 0.25f;
    ann->sheetValues.magicBonus = 0.1f;
    ann->sheetValues.absorption = 9;
    // The window has to take Ann as its target before the portrait is clicked.
    info->Update();
    float x, y;
    Centre(info->GetFrame()->GetChildById(TargetInfo::kPortrait, true), &x, &y);
    Click(x, y);
    Centre(info->GetMenuButton(TargetInfo::kMenuDetails), &x, &y);
    Click(x, y);
    ASSERT_TRUE(info->GetDetailsWindow()->visible);
    info->GetDetailsWindow()->SetPosition(120, 20);
    info->Update();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/target_details.png", Frame(), 8));
}

}  // namespace
