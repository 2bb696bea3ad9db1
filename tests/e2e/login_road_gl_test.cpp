#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/module_switch.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "login/login_module_manager.h"
#include "platform/win/adapter_address.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put;
using e2e::Put32;
using e2e::Request;

// The hardware address text of this machine's first adapter, empty without one.
std::string AdapterText() {
    auto address = platform::QueryAdapterAddress();
    if (!address) return "";
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", (*address)[0], (*address)[1],
                  (*address)[2], (*address)[3], (*address)[4], (*address)[5]);
    return text;
}

class LoginRoadTest : public e2e::ClientFixture {
protected:
    UI::GUIListBox* ServerList() const { return dynamic_cast<UI::GUIListBox*>(Element("SvrContent")); }
};

TEST_F(LoginRoadTest, TheLoginPageAfterStart) {
    ASSERT_NO_FATAL_FAILURE(Start(PeerDefaults()));
    ASSERT_TRUE(WaitUntil("the login page", [&] { return Shown(Element("LoginWin")); }));
    // The page shows from the switch tick, which draws nothing: the picture is a later frame.
    Frames(3);
    EXPECT_EQ(g_nCurModuleID, MODULE_LOGO);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/login_page.png", Capture(), 8));
}

// Account and password typed, the login button, the coloured server list, the second server
// confirmed: each request reaches its server as its layout gives it, and the game server takes
// the ticket that the login server issued.
TEST_F(LoginRoadTest, LogsInAndEntersTheSecondServerWithTheTicket) {
    ASSERT_NO_FATAL_FAILURE(Start(PeerDefaults()));
    ASSERT_TRUE(WaitUntil("the login page", [&] { return Shown(Element("LoginWin")); }));
    Click(Element("Edit_Name"));
    Type(kAccount);
    Press(SDLK_TAB);
    Type(kPassword);
    Click(Element("OKBtn"));

    ASSERT_TRUE(WaitUntil("the server list with four rows", [&] {
        UI::GUIListBox* list = ServerList();
        return list && Shown(list) && list->GetItemCount() == 4;
    }));
    EXPECT_EQ(g_nCurModuleID, MODULE_LOGIN);
    Frames(3);  // a frame drawn with the whole list
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/server_list.png", Capture(), 8));

    Click(ServerList()->GetItem(1));
    Click(Element("ConfirmBtn"));
    ASSERT_TRUE(
        WaitUntil("the game server's login", [&] { return OfTypes(Records(), {10000}).size() == 1; }));
    ASSERT_TRUE(WaitUntil("the game server's answer", [&] {
        return PeerLog().find("game: account '" + kAccount + "' arrived") != std::string::npos;
    })) << "the game server refused the ticket";
    EXPECT_EQ(g_nCurModuleID, MODULE_ADAPTER);

    Bytes login = Request(1, 136);
    Put(login, 4, kAccount);
    Put(login, 36, kPassword);  // masked in the record
    Put(login, 68, AdapterText());
    Put32(login, 132, 1002003);  // patch.vn of the data tree: 1.2.003
    Bytes select = Request(3, 44);
    Put(select, 4, kAccount);
    select[36] = 5;
    Put32(select, 40, 502);
    const char* kept = CLoginModuleManager::GetInstance()->loginTicket;
    const std::string ticket(kept, strnlen(kept, sizeof CLoginModuleManager::loginTicket));
    ASSERT_EQ(ticket.size(), 24u);
    Bytes gameLogin = Request(10000, 62);
    Put(gameLogin, 4, kAccount);
    Put(gameLogin, 36, ticket);

    const std::vector<std::string> expected = {
        peer::RequestRecorder::Line(peer::Port::kLogin, LoginPort(), login),
        peer::RequestRecorder::Line(peer::Port::kLogin, LoginPort(), select),
        peer::RequestRecorder::Line(peer::Port::kGame, GamePort(), gameLogin),
    };
    EXPECT_EQ(OfTypes(Records(), {1, 3, 10000}), expected);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
