// Entering the world when the server lets nobody in, and the login page a player meets again:
// a game server that goes away during the entry, one that never answers it, answers a deletion
// only once an entry asked for since waits, or falls silent before a role's deletion or
// creation, and the account 记住帐号 keeps for the next start. Against the peer, by clicks and
// keys only.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/module_switch.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "login/login_module_manager.h"
#include "login/login_watch.h"
#include "login/select_role_page_ui.h"
#include "platform/net/net_client.h"
#include "protocol/message_pump.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "windows/services/message_box_ui.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put;
using e2e::Request;

constexpr uint16_t kDeleteRoleRequest = 10004;
constexpr uint16_t kEnterGameRequest = 10006;

class EntryTest : public e2e::ClientFixture {
protected:
    // The plain road whose game server lets no role into the world.
    peer::PeerSettings Unanswered() const {
        peer::PeerSettings settings = PeerDefaults();
        settings.enterGame = peer::EnterGameAnswer::kSilent;
        return settings;
    }
    static std::wstring Text(const char* key) { return TextTable::Instance()->GetMessage(key); }
    // The confirmation box's text while it shows, else nothing.
    static std::wstring BoxText() {
        const MessageBoxUI* box = MessageBoxUI::Find();
        return box && box->IsShown() ? box->GetMainText()->text : L"";
    }
    static UI::GUIButton* BoxOK() { return MessageBoxUI::Find()->GetBox()->GetOKButton(); }
    size_t EntryRequests() const { return OfTypes(Records(), {kEnterGameRequest}).size(); }
    // 进入游戏 with the listed role: the request goes out and the entering notice shows.
    void AskToEnter() {
        ASSERT_TRUE(WaitUntil("the role listed",
                              [] { return CSelectRolePageUI::GetInstance()->GetRoleCount() == 1; }));
        const size_t before = EntryRequests();
        Click(Element("entergamebutton"));
        ASSERT_TRUE(WaitUntil("the entry asked for", [&] { return EntryRequests() == before + 1; }));
        EXPECT_EQ(BoxText(), Text("EnterGame"));
    }
    // The entering notice stays until the entry, asked for `framesSince` frames ago, has waited
    // thirty seconds; then the connection is closed, the time-out told, and its OK leads back to
    // the login page.
    void TimesOutAfterTheEntry(int framesSince) {
        // The interface step that finds the time run out comes at most one step after it.
        constexpr int kFramesBefore = (LoginWatch::kAnswerSeconds * 1000 - 1000) / kFrameMs;
        Frames(kFramesBefore - framesSince);
        EXPECT_EQ(BoxText(), Text("EnterGame"));
        EXPECT_EQ(g_pNetClient->GetState(), 1);
        ASSERT_TRUE(WaitUntil(
            "the time-out told", [&] { return BoxText() == Text("LinkTimeOut"); }, 2000 / kFrameMs));
        EXPECT_EQ(g_pNetClient->GetState(), 2);
        ASSERT_NO_FATAL_FAILURE(BackToTheLoginPage());
    }
    // The box's OK, and back on the login page.
    void BackToTheLoginPage() {
        ASSERT_TRUE(Shown(BoxOK()));
        Click(BoxOK());
        ASSERT_TRUE(WaitUntil("the login page", [&] {
            return Shown(Element("LoginWin")) && g_nCurModuleID == MODULE_LOGIN && BoxText().empty();
        }));
    }
    UI::GUIEdit* AccountBox() const { return dynamic_cast<UI::GUIEdit*>(Element("Edit_Name")); }
    UI::GUICheckBox* RememberBox() const { return dynamic_cast<UI::GUICheckBox*>(Element("CheckBox")); }
    static std::string KeptFileText() {
        std::ifstream file("Localization/zh_cn/Settings/User/LoginSetup.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

// The server stops answering the entry and then goes away: the lost connection is told over the
// role page, and its OK leads back to the login page, from where the player logs in again and
// enters anew.
TEST_F(EntryTest, AServerGoneDuringTheEntryIsToldAndThePlayerCanTryAgain) {
    ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(Unanswered()));
    ASSERT_NO_FATAL_FAILURE(AskToEnter());
    Frames(30);
    EXPECT_EQ(BoxText(), Text("EnterGame"));
    ASSERT_NO_FATAL_FAILURE(ServerHangsUp());
    ASSERT_TRUE(WaitUntil("the lost connection told", [&] { return BoxText() == Text("DisconnectServer"); }));
    ASSERT_NO_FATAL_FAILURE(BackToTheLoginPage());

    // The boxes keep what the player typed: the login button logs in again.
    Click(Element("OKBtn"));
    ASSERT_TRUE(WaitUntil("the server list again", [&] {
        auto* list = dynamic_cast<UI::GUIListBox*>(Element("SvrContent"));
        return list && Shown(list) && list->GetItemCount() == 4;
    }));
    Click(dynamic_cast<UI::GUIListBox*>(Element("SvrContent"))->GetItem(1));
    Click(Element("ConfirmBtn"));
    ASSERT_TRUE(WaitUntil("the role page again", [&] {
        return CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ROLE &&
               Shown(Element("entergamebutton"));
    }));
    ASSERT_NO_FATAL_FAILURE(AskToEnter());
    EXPECT_EQ(EntryRequests(), 2u);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The server never answers the entry: thirty seconds on, the client gives up, closes the
// connection and says so; until then 进入游戏 (after Esc put the notice away) tells the entry is
// under way without asking again.
TEST_F(EntryTest, AnEntryWithoutAnswerEndsInANoticeAfterThirtySeconds) {
    ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(Unanswered()));
    ASSERT_NO_FATAL_FAILURE(AskToEnter());
    Press(SDLK_ESCAPE);
    ASSERT_EQ(BoxText(), L"");
    Click(Element("entergamebutton"));
    EXPECT_EQ(BoxText(), Text("EnterGame"));
    EXPECT_EQ(EntryRequests(), 1u);

    ASSERT_NO_FATAL_FAILURE(TimesOutAfterTheEntry(0));
    EXPECT_EQ(EntryRequests(), 1u);
    EXPECT_TRUE(boxes.boxes.empty());
}

// A slow server: 删除角色 and 确定 for the first of two roles, then the second picked and 进入游戏
// before the deletion is answered, ten seconds late. The deletion's answer takes the role off the
// list and ends the deletion's wait only: the entering notice stays, 进入游戏 after Esc shows it
// again without asking again, and the entry, which the server never answers, still ends in the
// time-out notice thirty seconds after it was asked for.
TEST_F(EntryTest, ADeletionAnsweredLateLeavesTheEntryWaitingForItsOwnAnswer) {
    peer::PeerSettings settings = Unanswered();
    settings.roles = peer::SampleRoles(2);
    settings.lateDeletions = true;
    ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(settings));
    CSelectRolePageUI* roles = CSelectRolePageUI::GetInstance();
    ASSERT_TRUE(WaitUntil("the two roles listed", [&] { return roles->GetRoleCount() == 2; }));
    Click(Element("deletebutton"));
    ASSERT_EQ(BoxText(), Text("DeleteRole") + Text("DeleteRole1"));
    Click(BoxOK());
    ASSERT_TRUE(WaitUntil("the deletion asked for",
                          [&] { return OfTypes(Records(), {kDeleteRoleRequest}).size() == 1; }));
    Click(dynamic_cast<UI::GUIListBox*>(Element("content2"))->GetItem(1));
    ASSERT_STREQ(CLoginModuleManager::GetInstance()->roleName, "Hero2");
    Click(Element("entergamebutton"));
    EXPECT_EQ(BoxText(), Text("EnterGame"));
    const char* kept = CLoginModuleManager::GetInstance()->loginTicket;
    const std::string ticket(kept, strnlen(kept, sizeof CLoginModuleManager::loginTicket));

    // Frames from the entry's request on, which the notice and its time-out count from.
    constexpr int kLateAnswerFrames = (peer::kLateDeletionMs + 1000) / kFrameMs;
    Frames(kLateAnswerFrames);
    ASSERT_EQ(roles->GetRoleCount(), 1) << PeerLog();
    EXPECT_STREQ(roles->GetRecord(0).name, "Hero2");
    EXPECT_EQ(BoxText(), Text("EnterGame"));
    Press(SDLK_ESCAPE);
    ASSERT_EQ(BoxText(), L"");
    Click(Element("entergamebutton"));
    EXPECT_EQ(BoxText(), Text("EnterGame"));

    ASSERT_NO_FATAL_FAILURE(TimesOutAfterTheEntry(kLateAnswerFrames + 2));

    // One deletion and one entry reached the server, each laid out as the page sent it.
    Bytes deletion = Request(kDeleteRoleRequest, 68);
    Put(deletion, 4, kAccount);
    Put(deletion, 36, "Hero1");
    Bytes entry = Request(kEnterGameRequest, 62);
    Put(entry, 4, "Hero2");
    Put(entry, 36, ticket);
    EXPECT_EQ(OfTypes(Records(), {kDeleteRoleRequest, kEnterGameRequest}),
              (std::vector<std::string>{GameLine(deletion), GameLine(entry)}));
    EXPECT_NE(PeerLog().find("game: entry of role 'Hero2' not answered"), std::string::npos) << PeerLog();
    EXPECT_TRUE(boxes.boxes.empty());
}

// The server falls silent on the role pages: a deletion confirmed, or a role asked for, waits
// thirty seconds at most for its answer, the creation's wait box (which has no button) included;
// then the client closes the connection and says so, and the notice's OK leads back to the login
// page.
class SilentRolePagesTest : public EntryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SilentRolePagesTest, ADeletionOrACreationWithoutAnswerEndsInANoticeAfterThirtySeconds) {
    const bool creation = GetParam();
    peer::PeerSettings settings = PeerDefaults();
    if (creation) settings.roles.clear();
    ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(settings));
    ASSERT_TRUE(WaitUntil("the role list", [&] {
        return !CSelectRolePageUI::GetInstance()->IsRoleListTimerRunning() &&
               CSelectRolePageUI::GetInstance()->GetRoleCount() == (creation ? 0 : 1);
    }));
    UI::IGUIElement* send = nullptr;
    if (creation) {
        Click(Element("createbutton"));
        ASSERT_TRUE(WaitUntil("the creation page", [&] { return Shown(Element("CompleteBtn")); }));
        Click(Element("EditName"));
        Type("Newcomer");
        send = Element("CompleteBtn");
    } else {
        Click(Element("deletebutton"));
        ASSERT_EQ(BoxText(), Text("DeleteRole") + Text("DeleteRole1"));
        send = BoxOK();
    }
    ASSERT_NO_FATAL_FAILURE(ServerFallsSilent());
    Click(send);
    const std::wstring waiting = creation ? Text("CreateRole") : L"";
    EXPECT_EQ(BoxText(), waiting);

    // The interface step that finds the time run out comes at most one step after it.
    Frames((LoginWatch::kAnswerSeconds * 1000 - 1000) / kFrameMs);
    EXPECT_EQ(BoxText(), waiting);
    EXPECT_EQ(g_pNetClient->GetState(), 1);
    ASSERT_TRUE(WaitUntil(
        "the time-out told", [&] { return BoxText() == Text("LinkTimeOut"); }, 2000 / kFrameMs));
    EXPECT_EQ(g_pNetClient->GetState(), 2);
    ASSERT_NO_FATAL_FAILURE(BackToTheLoginPage());
    EXPECT_TRUE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Requests, SilentRolePagesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "creation" : "deletion");
                         });

// 记住帐号 ticked keeps the account (never the password) for the next start, which shows it with
// the box ticked and lets the player edit it where he clicks; unticked, the next start shows
// neither.
TEST_F(EntryTest, RememberTheAccountKeepsItForTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(Start(PeerDefaults()));
    ASSERT_TRUE(WaitUntil("the login page", [&] { return Shown(Element("LoginWin")); }));
    ASSERT_NE(RememberBox(), nullptr);
    EXPECT_FALSE(RememberBox()->IsChecked());
    EXPECT_TRUE(AccountBox()->IsTextEmpty());
    Click(AccountBox());
    Type(kAccount);
    Press(SDLK_TAB);
    Type(kPassword);
    Click(RememberBox());
    ASSERT_TRUE(RememberBox()->IsChecked());
    Click(Element("OKBtn"));
    ASSERT_TRUE(WaitUntil("the server list", [&] { return Shown(Element("SvrContent")); }));
    const std::string kept = KeptFileText();
    EXPECT_NE(kept.find(kAccount), std::string::npos) << kept;
    EXPECT_EQ(kept.find(kPassword), std::string::npos) << kept;

    ASSERT_NO_FATAL_FAILURE(RestartAtTheLoginPage());
    const std::wstring account(kAccount.begin(), kAccount.end());
    EXPECT_EQ(AccountBox()->GetText(), account);
    EXPECT_TRUE(RememberBox()->IsChecked());
    // A click past the kept name puts the caret after it, where the player edits it.
    const UI::GUIRect box = AccountBox()->GetAbsoluteRect();
    ClickAt(static_cast<int>(box.right) - 2, static_cast<int>((box.top + box.bottom) / 2));
    Press(SDLK_BACKSPACE);
    EXPECT_EQ(AccountBox()->GetText(), account.substr(0, account.size() - 1));
    Type(kAccount.substr(kAccount.size() - 1));
    EXPECT_EQ(AccountBox()->GetText(), account);
    // Unticked, the next login keeps none.
    Click(RememberBox());
    Click(dynamic_cast<UI::GUIEdit*>(Element("Edit_Password")));
    Type(kPassword);
    Click(Element("OKBtn"));
    ASSERT_TRUE(WaitUntil("the server list", [&] { return Shown(Element("SvrContent")); }));

    ASSERT_NO_FATAL_FAILURE(RestartAtTheLoginPage());
    EXPECT_TRUE(AccountBox()->IsTextEmpty());
    EXPECT_FALSE(RememberBox()->IsChecked());
    EXPECT_EQ(KeptFileText().find(kAccount), std::string::npos) << KeptFileText();
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
