// The skill window as the player sees it, drawn through the engine on the OpenGL device: the
// active list with a skill's tooltip, and a class's page of the passive tree.
#include <filesystem>
#include <fstream>
#include <memory>

#include "sbase/ini.h"
#include "ui/gui_list_item.h"
#include "ui/gui_tab_bar.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/skill_view_window_ui.h"

namespace {

class SkillViewScreenGl : public windowstest::ContentScreenGl {
protected:
    // The window size is set before the base SetUp runs, so that the shared setup finds it. The
    // tooltip window is made before the skill window, whose ShowSkillTip needs it.
    void SetUp() override {
        windowWidth = 640;
        windowHeight = 560;
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before CIni opens it below.
        std::ofstream(directory.path() / "magic.ini", std::ios::binary)
            << "[1201]\nName=Bolt\nMP=12\nPower1=0.5\nIntonateTime=0\nKind=1\n"
               "[1202]\nName=Bolt2\nMP=15\nIntonateTime=1\nKind=1\n";
        magic = std::make_unique<sbase::CIni>((directory.path() / "magic.ini").c_str(), false);
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        window = CSkillViewWindowUI::GetInstance();
        ASSERT_TRUE(window->Init());
        window->SetTables(magic.get(), nullptr);
        window->Show(true);
        window->GetFrame()->SetPosition(20.0f, 20.0f);
    }
    void TearDown() override {
        CSkillViewWindowUI::DestroyInstance();
        CSuspendWin::DestroyInstance();
        windowstest::ContentScreenGl::TearDown();
    }
    // cellX is the left edge of the icon inside the shared image: with icons 36 wide, 36 and 72
    // pick the second and third cell.
    static ActiveSkillEntry Active(int32_t id, const char* name, int32_t cellX, const wchar_t* text) {
        ActiveSkillEntry entry;
        entry.skillId = id;
        entry.name = name;
        entry.level = 1;
        entry.iconFile = "icon.rvo";
        entry.iconX = cellX;
        entry.iconWidth = 36;
        entry.iconHeight = 36;
        entry.description = text;
        return entry;
    }

    // The window is handed a raw pointer to this table, so TearDown destroys the window before the
    // fixture's members go.
    std::unique_ptr<sbase::CIni> magic;
    CSkillViewWindowUI* window = nullptr;
};

TEST_F(SkillViewScreenGl, TheActiveListShowsEachSkillAndTheTooltipOfOne) {
    window->CreateSkillLabels(Active(1201, "\xbb\xf0\xc7\xf2\xca\xf5", 36, L"造成<M_Power1<的火焰伤害"));
    window->CreateSkillLabels(Active(1202, "\xba\xae\xb1\xf9\xbc\xfd", 72, L"减速目标"));
    // The tooltip's point is taken from the row's place on the screen, 10 right of and 9 below its
    // corner, so it follows the layout.
    const UI::GUIRect row = window->GetList()->GetItem(0)->GetAbsoluteRect();
    window->ShowSkillTip(1201, static_cast<int32_t>(row.left) + 10, static_cast<int32_t>(row.top) + 9);
    window->GetFrame()->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/skill_view_active.png", Frame()));
}

TEST_F(SkillViewScreenGl, AClassPageShowsItsNodesLevelsAndLearnButtons) {
    SkillTree tree;
    tree.positions = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    window->SetTree(tree);
    auto* tabs =
        dynamic_cast<UI::GUITabBar*>(window->GetFrame()->GetChildById(CSkillViewWindowUI::kTabBar, true));
    ASSERT_NE(tabs, nullptr);
    tabs->SetActiveTab(1);
    window->SelectTab(0, 7);
    // By the cases in skill_view_window_ui_test.cpp each of these keeps its button: node 0 names
    // itself as prerequisite, nodes 1 and 3 stand below theirs (2 under 3, 1 under 2), and node 2
    // needs node 0 at 5 where it has 3.
    const struct {
        int32_t node;
        uint8_t level, prefix, prefixRank;
    } nodes[] = {{0, 3, 0, 0}, {1, 2, 0, 2}, {2, 0, 0, 5}, {3, 1, 1, 1}};
    for (const auto& n : nodes) {
        PassiveTreeEntry entry;
        entry.nodeId = n.node;
        entry.maxLevel = 40;
        entry.level = n.level;
        entry.cost = 1;
        entry.prefixId = n.prefix;
        entry.prefixRank = n.prefixRank;
        window->AddSkill(entry);
    }
    window->GetFrame()->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/skill_view_tree.png", Frame()));
}

}  // namespace
