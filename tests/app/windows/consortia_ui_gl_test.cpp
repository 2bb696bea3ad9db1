// The guild window of the content's layout and atlas, drawn through the engine on the OpenGL
// device: the member list with a member's menu, and the building page with an altar's effects.

#include <cstring>
#include <memory>

#include "app/game_script_pieces.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/gui_tab_bar.h"
#include "ui/script_game.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/services/suspend_win.h"
#include "windows/social/consortia_ui.h"
#include "world/consortia.h"
#include "world/player.h"

namespace {

// Derives the less important columns from the level, so each row differs but stays predictable:
// level 52 gives profession 0, bijou 156 and money 52000. The minutes matter for members with
// online -1; the others pass 0.
ConsortiaMember Member(const char* name, int32_t duty, uint32_t level, int32_t online, uint32_t minutes) {
    ConsortiaMember member;
    member.SetName(name);
    member.duty = duty;
    member.level = level;
    member.online = online;
    member.minutesSinceLogin = minutes;
    member.profession = static_cast<uint8_t>(level % 4);
    member.bijou = level * 3;
    member.money = level * 1000;
    return member;
}

class ConsortiaUIGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        // The size is set before the base's set-up runs, so that it is in place when the screen is
        // made.
        windowWidth = 640;
        windowHeight = 512;
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        player.SetName("Hero");
        MainPlayer = &player;
        // Put in place before the guild window is initialised and drawn, and cleared again in
        // TearDown because the script game is shared by the whole process.
        UI::GetScriptGame().guildAltars = GuildAltarsScriptPiece();
        player.consortia = std::make_unique<Consortia>();
        player.consortia->FeedWindow();
        Consortia& guild = *player.consortia;
        std::strcpy(guild.name, "Wolves");
        guild.level = 2;
        guild.memberLimit = 50;
        guild.funds = 4200;
        guild.fundsLimit = 10000;
        guild.bijou = 120;
        guild.bijouLimit = 1000;
        guild.altarLimit = 4;
        // Two altars out of a limit of four, while the player has an entry for altar 1 alone, so
        // the building page meets both situations.
        guild.altars = {{1, 2}, {2, 3}};
        player.altars = {{1, 12}};
        window = CConsortiaUI::GetInstance();
        ASSERT_TRUE(window->Init());
        window->GetFrame()->SetPosition(16, 16);
        window->ShowGuild(guild);
        window->Show(true);
        // Members are added while the window is already showing the guild; the second ShowGuild
        // then draws the filled list.
        for (const ConsortiaMember& member :
             {Member("Hero", 6, 52, 1, 0), Member("Ann", 5, 47, 1, 0), Member("Bob", 1, 31, -1, 1440),
              Member("Cid", 3, 40, 2, 0), Member("Dora", 1, 18, -1, 59)})
            guild.SetMember(member);
        window->ShowGuild(guild);
    }
    // The windows go first, while MainPlayer and its guild still exist. The pointer is cleared
    // last of these because the player dies with the fixture.
    void TearDown() override {
        CConsortiaUI::DestroyInstance();
        CSuspendWin::DestroyInstance();
        UI::GetScriptGame().guildAltars = nullptr;
        MainPlayer = nullptr;
        windowstest::ContentScreenGl::TearDown();
    }

    CPlayer player;
    CConsortiaUI* window = nullptr;
};

// The same column is clicked twice, so the picture records the order after the second click.
// Sorting comes before SetActive, which picks its row by place in the list.
TEST_F(ConsortiaUIGl, MembersSortedByLevelWithAMembersMenu) {
    window->ClickSortColumn(2);
    window->ClickSortColumn(2);
    auto* list = dynamic_cast<UI::GUIListBox*>(
        window->GetFrame()->GetChildByName("MemberWin", true)->GetChildByName("ListBox", true));
    // The cast gives null if the layout's element is missing or of another kind, so a changed
    // layout fails here rather than in the picture.
    ASSERT_NE(list, nullptr);
    list->SetActive(3);
    window->ShowMemberMenu();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/guild_members.png", Frame(), 8));
}

// No altar is chosen by the test: the picture shows the one the window selects by itself once the
// tab is active and the building information is filled in.
TEST_F(ConsortiaUIGl, BuildingsWithTheSelectedAltarsEffects) {
    auto* tabs = dynamic_cast<UI::GUITabBar*>(window->GetFrame()->GetChildByName("ConTabBar", true));
    ASSERT_NE(tabs, nullptr);
    tabs->SetActiveTab(2);
    window->ShowBuildingInfo();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/guild_buildings.png", Frame(), 8));
}

}  // namespace
