// The role pages as a player meets them after choosing a server: a new account creates its role
// and enters the game with it, and an account's dressed role is shown on the role page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "login/login_module_manager.h"
#include "login/role_appearance_page_ui.h"
#include "login/select_role_page_ui.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put;
using e2e::Request;

constexpr int kCreateRole = 10003;
constexpr int kEnterGame = 10006;

class RolePagesRoadTest : public e2e::ClientFixture {
protected:
    UI::GUIListBox* RoleList() const { return dynamic_cast<UI::GUIListBox*>(Element("content2")); }
};

// A new account: the create button, the female form, a typed name, complete; the new role is
// listed and selected, and entering asks for it with the ticket. The game server gets each
// request once, laid out byte by byte.
TEST_F(RolePagesRoadTest, ANewAccountCreatesAFemaleRoleAndEntersWithIt) {
    peer::PeerSettings settings = PeerDefaults();
    settings.roles.clear();
    ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(settings));
    // The empty list stops the role list watchdog that the hand-over started.
    ASSERT_TRUE(WaitUntil("the empty role list",
                          [&] { return !CSelectRolePageUI::GetInstance()->IsRoleListTimerRunning(); }));
    EXPECT_EQ(CSelectRolePageUI::GetInstance()->GetRoleCount(), 0);

    Click(Element("createbutton"));
    ASSERT_TRUE(WaitUntil("the creation page", [&] { return Shown(Element("CompleteBtn")); }));
    Click(Element("femalecheck"));
    EXPECT_EQ(CRoleAppearancePageUI::GetInstance()->GetRequest().sex, 0);
    Click(Element("EditName"));
    Type("Newcomer");
    Frames(3);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/creation_female.png", Capture(), 8));

    Click(Element("CompleteBtn"));
    ASSERT_TRUE(WaitUntil("the new role listed",
                          [&] {
                              return CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ROLE &&
                                     CSelectRolePageUI::GetInstance()->GetRoleCount() == 1;
                          }))
        << "peer log:\n"
        << PeerLog();
    CSelectRolePageUI* roles = CSelectRolePageUI::GetInstance();
    EXPECT_EQ(roles->GetSelectedIndex(), 0);
    EXPECT_STREQ(roles->GetRecord(0).name, "Newcomer");
    EXPECT_STREQ(CLoginModuleManager::GetInstance()->roleName, "Newcomer");
    ASSERT_NE(RoleList(), nullptr);
    EXPECT_EQ(RoleList()->GetItemCount(), 1);
    EXPECT_EQ(RoleList()->GetActive(), 0);

    Click(Element("entergamebutton"));
    ASSERT_TRUE(WaitUntil("the role in the world", [&] {
        return PeerLog().find("game: role 'Newcomer' entered the world") != std::string::npos;
    }));

    Bytes create = Request(kCreateRole, 42);
    Put(create, 4, "Newcomer");  // sex 0 (female), camp, profession, hair and face 0 at 36..41
    const char* kept = CLoginModuleManager::GetInstance()->loginTicket;
    const std::string ticket(kept, strnlen(kept, sizeof CLoginModuleManager::loginTicket));
    ASSERT_EQ(ticket.size(), 24u);
    Bytes enter = Request(kEnterGame, 62);
    Put(enter, 4, "Newcomer");
    Put(enter, 36, ticket);
    const std::vector<std::string> expected = {
        GameLine(create),
        GameLine(enter),
    };
    EXPECT_EQ(OfTypes(Records(), {kCreateRole, kEnterGame}), expected);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The account's role wears armour 2190 with its back piece and head gear 2500 on the preview.
TEST_F(RolePagesRoadTest, TheRolePageShowsTheListedRoleDressed) {
    peer::PeerSettings settings = PeerDefaults();
    ASSERT_EQ(settings.roles.size(), 1u);
    ASSERT_EQ(settings.roles[0].equipment[3], 2190);
    ASSERT_EQ(settings.roles[0].equipment[0], 2500);
    ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(settings));
    ASSERT_TRUE(
        WaitUntil("the role listed", [&] { return CSelectRolePageUI::GetInstance()->GetRoleCount() == 1; }));
    Frames(3);
    EXPECT_EQ(CSelectRolePageUI::GetInstance()->GetSelectedIndex(), 0);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/role_page_dressed.png", Capture(), 8));
}

}  // namespace
