// The server list on the sample content's layout: its stored requests, the confirmation rules and
// the way back to the login page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/module_switch.h"
#include "login/bill_board_page_ui.h"
#include "login/game_server_ready.h"
#include "login/login_module.h"
#include "login/login_module_manager.h"
#include "login/login_return_info.h"
#include "login/login_watch.h"
#include "login/select_server_page_ui.h"
#include "login_pages_fixture.h"
#include "peer/login_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/virtual_keys.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "windows/services/message_box_ui.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes RecordBytes(const SelectServerRecord& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return Bytes(bytes, bytes + sizeof record);
}

class SelectServerPageTest : public LoginPagesTest {
protected:
    void SetUp() override {
        LoginPagesTest::SetUp();
        page = CSelectServerPageUI::GetInstance();
        CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_SERVER);
    }
    // A listed server as the server-list message adds it.
    void List(int32_t id, int32_t key, int32_t state, const wchar_t* name) {
        page->AddServer(key, id, "hero");
        page->AddServerRow(name, L"state", Color(1, 1, 1, 1));
        page->SetServerState(id, state);
    }
    void Confirm() { ClickNamed("ConfirmBtn"); }
    // The box's OK, as the player clicks it.
    void PressOK() { Click(MessageBoxUI::GetInstance()->GetBox()->GetOKButton()); }
    static void Feed(void (*handler)(const NetPacket&), const std::vector<uint8_t>& bytes) {
        handler(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    }
    // Back on the login page from a notice's OK: the list emptied, the login module asked for.
    void ExpectTheLoginPage() {
        EXPECT_EQ(CLoginModuleManager::GetInstance()->GetPage(), LOGIN_PAGE_LOGIN);
        EXPECT_EQ(page->GetRecordCount(), 0);
        EXPECT_TRUE(g_bSwitchModule);
        EXPECT_EQ(g_nNextModuleID, MODULE_LOGIN);
        EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
    }
    // The page's own elements: the role pages use some of the same names.
    void ClickNamed(const char* name) {
        Click(gui->GetElementByName("SelectServerWin", false)->GetChildByName(name, true));
    }

    CSelectServerPageUI* page = nullptr;
};

TEST_F(SelectServerPageTest, StoresOneRequestPerServerLaidOutAsItIsSent) {
    page->AddServer(0x01020304, 7, "hero_01");
    page->AddServer(9, 300, std::string(40, 'a').c_str());
    ASSERT_EQ(page->GetRecordCount(), 2);
    Bytes expected(44, 0);
    expected[0] = 44;
    expected[2] = 3;
    std::memcpy(&expected[4], "hero_01", 7);
    expected[36] = 7;
    expected[40] = 0x04;
    expected[41] = 0x03;
    expected[42] = 0x02;
    expected[43] = 0x01;
    EXPECT_EQ(RecordBytes(*page->GetRecord(0)), expected);
    // A long account keeps its terminating zero; the id is kept as a byte.
    const SelectServerRecord* second = page->GetRecord(1);
    EXPECT_EQ(std::strlen(second->account), 31u);
    EXPECT_EQ(second->serverId, 300 % 256);

    EXPECT_TRUE(page->HasServer(7, 0x01020304));
    EXPECT_TRUE(page->HasServer(7 + 256, 0x01020304));
    EXPECT_FALSE(page->HasServer(7, 9));
    EXPECT_FALSE(page->HasServer(8, 0x01020304));

    // Ids without a state are offline and keep nothing.
    page->SetServerState(999, SERVER_BUSY);
    page->SetServerState(1000, SERVER_BUSY);
    page->SetServerState(-1, SERVER_BUSY);
    EXPECT_EQ(page->GetServerState(999), SERVER_BUSY);
    EXPECT_EQ(page->GetServerState(1000), SERVER_OFFLINE);
    EXPECT_EQ(page->GetServerState(-1), SERVER_OFFLINE);
}

TEST_F(SelectServerPageTest, RowsShowNameAndStateInTheirColourAndTheFirstIsSelected) {
    page->AddServer(1, 1, "hero");
    page->AddServerRow(L"\u7b2c\u4e00\u670d", L"\u826f\u597d", Color(1, 1, 0, 1));
    page->AddServer(2, 2, "hero");
    page->AddServerRow(L"second", L"full", Color(1, 0, 0, 1));
    UI::GUIListBox* list = page->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetActive(), 0);
    EXPECT_EQ(page->GetSelectedRow(), 0);
    std::vector<std::wstring> texts;
    for (UI::IGUIElement* child : list->GetItem(1)->children)
        if (auto* text = dynamic_cast<UI::GUIText*>(child); text && !text->GetText().empty()) {
            texts.push_back(text->GetText());
            EXPECT_EQ(text->fontColor.fr, 1.0f);
            EXPECT_EQ(text->fontColor.fg, 0.0f);
        }
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"second", L"full"}));
}

TEST_F(SelectServerPageTest, ConfirmRefusesOfflineAndFullServersAndSendsTheOthersOnce) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    // An empty list: nothing, and the one confirmation stays allowed.
    Confirm();
    EXPECT_TRUE(page->IsConfirmAllowed());

    struct Case {
        int32_t state;
        const char* key;  // the refusal's box; null: sent
    } cases[] = {
        {SERVER_NORMAL, nullptr},    {SERVER_BUSY, nullptr}, {SERVER_OFFLINE, "ServerOffline"},
        {SERVER_FULL, "ServerFull"}, {7, nullptr},
    };
    for (const Case& c : cases) {
        CLoginModuleManager::GetInstance()->ResetRolePage();
        net.sent.clear();
        List(1, 11, SERVER_NORMAL, L"first");
        List(2, 22, c.state, L"second");
        Click(page->GetList()->GetItem(1));
        ASSERT_EQ(page->GetSelectedRow(), 1);
        Confirm();
        EXPECT_FALSE(page->IsConfirmAllowed()) << c.state;
        if (c.key) {
            EXPECT_TRUE(net.sent.empty()) << c.state;
            EXPECT_EQ(BoxText(), Text(c.key)) << c.state;
            EXPECT_EQ(box->code, MSGBOX_NOTICE);
            Click(box->GetBox()->GetOKButton());
            EXPECT_FALSE(box->IsShown());
        } else {
            ASSERT_EQ(net.sent.size(), 1u) << c.state;
            EXPECT_EQ(net.sent[0], RecordBytes(*page->GetRecord(1)));
            EXPECT_EQ(page->GetChosenServerId(), 2);
            EXPECT_EQ(page->GetChosenKey(), 22);
        }
        // One confirmation per filling of the list, whatever its outcome.
        Confirm();
        Key(platform::VK_RETURN);
        EXPECT_EQ(net.sent.size(), c.key ? 0u : 1u) << c.state;
        EXPECT_FALSE(box->IsShown()) << c.state;
    }
}

TEST_F(SelectServerPageTest, ASentChoiceReportsTheNextLostConnectionAgain) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    LoginWatch& watch = CLoginModuleManager::GetInstance()->watch;
    watch.Watch(true);
    EXPECT_EQ(BoxText(), Text("DisconnectServer"));
    box->Show(false);
    watch.Watch(true);
    EXPECT_FALSE(box->IsShown());

    // A refused choice leaves the notice spent.
    List(1, 11, SERVER_FULL, L"full");
    Confirm();
    box->Show(false);
    watch.Watch(true);
    EXPECT_FALSE(box->IsShown());

    CLoginModuleManager::GetInstance()->ResetRolePage();
    List(2, 22, SERVER_NORMAL, L"open");
    Confirm();
    watch.Watch(true);
    EXPECT_EQ(BoxText(), Text("DisconnectServer"));
    box->Show(false);
}

// The login server goes away while the list shows: the login module tells the loss as the role
// page does, before any confirmation and once per login.
TEST_F(SelectServerPageTest, ALostConnectionOnTheListIsToldAndItsOKLeadsBackToTheLoginPage) {
    CLoginModule module;
    List(1, 11, SERVER_NORMAL, L"first");
    module.TickUI();
    EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
    net.state = INetClient::kStateLost;
    module.TickUI();
    EXPECT_EQ(BoxText(), Text("DisconnectServer"));
    PressOK();
    ExpectTheLoginPage();
    // The login page stands on no connection: its loss is no news there.
    module.TickUI();
    EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());

    // The next accepted login shows the list again, and its loss is told again.
    net.state = INetClient::kStateConnected;
    Feed(OnLoginReturnInfo, peer::LoginReturnInfo(LOGIN_RETURN_ACCEPTED));
    ASSERT_EQ(CLoginModuleManager::GetInstance()->GetPage(), LOGIN_PAGE_SERVER);
    net.state = INetClient::kStateLost;
    module.TickUI();
    EXPECT_EQ(BoxText(), Text("DisconnectServer"));
    PressOK();
}

// A choice the login server never answers: thirty seconds on, the client gives up on it as it
// gives up on an unanswered entry into the world. An answer in time, or the way back, ends the
// wait.
TEST_F(SelectServerPageTest, AChoiceLeftUnansweredEndsInTheTimeOutAfterThirtySeconds) {
    CLoginModule module;
    List(1, 11, SERVER_NORMAL, L"first");
    Confirm();
    ASSERT_EQ(net.sent.size(), 1u);
    clock.Advance((LoginWatch::kAnswerSeconds - 1) * 1000);
    module.TickUI();
    EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
    EXPECT_EQ(net.state, INetClient::kStateConnected);
    clock.Advance(1000);
    module.TickUI();
    EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
    EXPECT_EQ(net.state, INetClient::kStateLost);
    // The connection it closed is this notice's news already.
    module.TickUI();
    EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
    PressOK();
    ExpectTheLoginPage();

    // Answered in the last second: the answer's box stays and the connection with it.
    net.state = INetClient::kStateConnected;
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_SERVER);
    List(1, 11, SERVER_NORMAL, L"first");
    Confirm();
    clock.Advance((LoginWatch::kAnswerSeconds - 1) * 1000);
    Feed(OnGameServerReady, peer::GameServerReady(1, "", 0, true, ""));
    clock.Advance(60'000);
    module.TickUI();
    EXPECT_EQ(BoxText(), Text("ServerBusy"));
    EXPECT_EQ(net.state, INetClient::kStateConnected);
    PressOK();

    // Back to the login page before the answer: nothing is waited for.
    CLoginModuleManager::GetInstance()->ResetRolePage();
    List(1, 11, SERVER_NORMAL, L"first");
    Confirm();
    ClickNamed("ReturnBtn");
    net.state = INetClient::kStateConnected;
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_SERVER);
    clock.Advance(60'000);
    module.TickUI();
    EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
}

TEST_F(SelectServerPageTest, EnterJudgesTheSelectedRowLikeTheButtonWhileThePageIsShown) {
    List(1, 11, SERVER_FULL, L"first");
    List(2, 22, SERVER_NORMAL, L"second");
    Click(page->GetList()->GetItem(1));
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_LOGIN);
    UI::GUIEvent enter;
    enter.type = UI::GUIEventKey;
    enter.keyCode = platform::VK_RETURN;
    page->OnEvent(&enter);
    EXPECT_TRUE(net.sent.empty());
    EXPECT_TRUE(page->IsConfirmAllowed());

    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_SERVER);
    Key(platform::VK_RETURN);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0][36], 2);
}

TEST_F(SelectServerPageTest, ABoxAlreadyShownStaysAndTheConfirmationIsSpent) {
    List(1, 11, SERVER_OFFLINE, L"first");
    MessageBoxUI::GetInstance()->Open(MSGBOX_NOTICE, MSGBOX_OK, L"earlier");
    UI::GUIEvent click;
    click.type = UI::GUIEventGUI;
    click.guiKind = UI::Clicked;
    click.caller = gui->GetElementByName("SelectServerWin", false)->GetChildByName("ConfirmBtn", true);
    page->OnEvent(&click);
    EXPECT_EQ(BoxText(), L"earlier");
    EXPECT_FALSE(page->IsConfirmAllowed());
    MessageBoxUI::GetInstance()->Show(false);
}

TEST_F(SelectServerPageTest, ReturnEmptiesTheListAndGoesBackToTheLoginPage) {
    List(1, 11, SERVER_NORMAL, L"first");
    Confirm();
    ClickNamed("ReturnBtn");
    EXPECT_EQ(page->GetList()->GetItemCount(), 0);
    EXPECT_EQ(page->GetRecordCount(), 0);
    EXPECT_EQ(page->GetSelectedRow(), -1);
    EXPECT_TRUE(page->IsConfirmAllowed());
    EXPECT_FALSE(page->HasServer(1, 11));
    EXPECT_EQ(CLoginModuleManager::GetInstance()->GetPage(), LOGIN_PAGE_LOGIN);
    EXPECT_TRUE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_LOGIN);
    EXPECT_EQ(net.state, INetClient::kStateLost);

    // Without a connection the way back is the same.
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_SERVER);
    g_pNetClient = nullptr;
    ClickNamed("ReturnBtn");
    EXPECT_EQ(CLoginModuleManager::GetInstance()->GetPage(), LOGIN_PAGE_LOGIN);
}

TEST_F(SelectServerPageTest, TheScrollButtonsMoveTheListOneRowWithinItsEnds) {
    UI::GUIListBox* list = page->GetList();
    const int32_t rows = list->GetVisibleRows() + 2;
    for (int32_t i = 0; i < rows; ++i) List(i, i, SERVER_NORMAL, L"server");
    UI::GUIScrollBar* bar = list->GetScrollBar();
    auto first = [&] { return static_cast<int32_t>(bar->GetScrollPos() * static_cast<float>(rows) + 0.5f); };
    ClickNamed("topbutton");
    EXPECT_EQ(first(), 0);
    for (int32_t step = 1; step <= 3; ++step) ClickNamed("downbutton");
    EXPECT_EQ(first(), 2);
    EXPECT_TRUE(list->GetItem(2)->visible);
    EXPECT_FALSE(list->GetItem(1)->visible);
    ClickNamed("topbutton");
    EXPECT_EQ(first(), 1);
}

}  // namespace
