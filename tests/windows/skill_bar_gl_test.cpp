// The skill bar of the content's layout, atlas and icon sheet with both rows shown: one slot
// half-way through its sweep, one flashing as its cool-down ends, drawn through the engine on
// the OpenGL device on a manual clock.

#include <memory>

#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "sbase/ini.h"
#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/skills/new_skill_ui.h"
#include "world/player.h"

namespace {

class SkillBarGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        clock.Set(1000000);
        platform::SetClockSource(&clock);
        windowstest::ContentScreenGl::SetUp();
        magic = std::make_unique<sbase::CIni>("./Localization/zh_cn/Settings/Sys/magic.ini", false);
        g_pMagicIni = magic.get();
        // The bar's cooling times come from this table, not one a manager made earlier kept.
        SpellManager::Release();
        MainPlayer = &player;
    }
    void TearDown() override {
        NewSkillUI::DestroyInstance();
        SpellManager::Release();
        g_pMagicIni = nullptr;
        MainPlayer = nullptr;
        windowstest::ContentScreenGl::TearDown();
        platform::SetClockSource(nullptr);
    }
    platform::ManualClock clock;
    std::unique_ptr<sbase::CIni> magic;
    CPlayer player;
};

TEST_F(SkillBarGl, TheBarMidSweepAndFlashing) {
    NewSkillUI* bar = NewSkillUI::GetInstance();
    ASSERT_TRUE(bar->Init());
    // The window shows the screen's upper left: the bar comes up from the foot into it.
    bar->GetFrame()->SetPosition(10, 200);
    bar->ToggleSecondRow();
    for (auto [slot, skill] : {std::pair{0, 1001}, std::pair{1, 1002}, std::pair{2, 1003}, std::pair{3, 1006},
                               std::pair{9, 1004}, std::pair{10, 1007}})
        bar->SetSlot(-1, static_cast<size_t>(slot), skill);
    // The thunder strike (8 s) and the strike (4 s) start together: the strike's flash begins
    // when the thunder strike is half-way.
    bar->StartCoolDown(999, 1003, false);
    bar->StartCoolDown(999, 1006, false);
    for (int step = 0; step < 200 && !bar->coolDowns[3].IsFlashing(); ++step) {
        clock.Advance(40);
        bar->UpdateCoolDowns();
    }
    clock.Advance(40);
    bar->UpdateCoolDowns();
    ASSERT_TRUE(bar->coolDowns[2].IsSweeping());
    ASSERT_TRUE(bar->coolDowns[3].IsFlashing());
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/skill_bar_sweep.png", Frame(), 8));
}

}  // namespace
