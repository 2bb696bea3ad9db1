// The login page, the wait page and the confirmation box on the sample content's layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/module_switch.h"
#include "login/bill_board_page_ui.h"
#include "login/login_module_manager.h"
#include "login/login_return_info.h"
#include "login/login_sequence.h"
#include "login/role_appearance_page_ui.h"
#include "login/select_role_page_ui.h"
#include "login/select_server_page_ui.h"
#include "login/wait_login_page_ui.h"
#include "login_pages_fixture.h"
#include "peer/login_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/virtual_keys.h"
#include "ui/gui_button.h"
#include "ui/gui_edit.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "windows/services/message_box_ui.h"

namespace {

// The answer is 0 for a text that passes and kAccountIllegal for one that doesn't. An empty text
// passes here, so emptiness has to be judged by the caller. With double bytes allowed the check
// moves by pairs: in "pw\xD6\xD0!" the p and the w pass, D6 takes D0 along, and the exclamation
// mark is then judged alone and refused. A hyphen is refused in "hero-1" but passes as the partner
// of D6.
TEST(CheckAccountName, PassesLettersDigitsAndUnderscoresAndDoubleByteOnlyWhereAllowed) {
    struct Case {
        const char* text;
        bool doubleByte;
        int32_t answer;
    } cases[] = {
        {"", false, 0},
        {"Hero_07", false, 0},
        {"hero-1", false, kAccountIllegal},
        {"a b", false, kAccountIllegal},
        {"\xD6\xD0\xCE\xC4", false, kAccountIllegal},
        {"\xD6\xD0\xCE\xC4", true, 0},
        {"pw\xD6\xD0!", true, kAccountIllegal},
        // A lead byte takes its partner along, whatever that is.
        {"\xD6-", true, 0},
        // A lone lead byte at the end pairs with the terminating zero, and the check ends there.
        {"pw\xD6", true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckAccountName(c.doubleByte, c.text), c.answer) << c.text;
    // Bytes after the terminating zero are never judged.
    const char buffer[8] = {'o', 'k', '\xD6', '\0', '-', '-', '-', '-'};
    // The lead byte at index 2 pairs with the zero at index 3. A check that simply stepped on by
    // two would go on to the hyphens from index 4 and refuse the text.
    EXPECT_EQ(CheckAccountName(true, buffer), 0);
    // Without double bytes D6 is itself an illegal character, so the check fails at index 2,
    // before the zero is reached.
    EXPECT_EQ(CheckAccountName(false, buffer), kAccountIllegal);
}

// Each row types both texts, presses the button and reads the outcome from the box, the page, the
// time-out and the connection. A refused and an accepted attempt both end on the wait page with
// the same box code; they differ in the OK button, the running time-out, the kept account and the
// pending login. The fixture's login throttle holds an accepted login back, which is why one can
// be seen as pending.
TEST_F(LoginPagesTest, TheLoginActionJudgesAccountAndPasswordBeforeAnythingIsSent) {
    CBillBoardPageUI* page = CBillBoardPageUI::GetInstance();
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    CWaitLoginPageUI* wait = CWaitLoginPageUI::GetInstance();
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    struct Case {
        std::wstring account;
        std::wstring password;
        const char* key;   // the box's text
        const char* kept;  // the account kept for the server list; null: none
    } cases[] = {
        {L"", L"secret", "AccountEmpty", nullptr},
        {L"hero", L"", "AccountEmpty", nullptr},
        {L"hero-1", L"secret", "AccountIllegal", nullptr},
        {L"\u82f1\u96c4", L"secret", "AccountIllegal", nullptr},
        {L"hero", L"pass word", "AccountIllegal", nullptr},
        {L"hero_01", L"\u5bc6\u7801x", "VerifyAccount", "hero_01"},
        // Sixteen double-byte characters are 32 bytes: one more than the request holds.
        {L"hero", std::wstring(16, L'\u5bc6'), "AccountIllegal", nullptr},
        {L"hero", std::wstring(15, L'\u5bc6') + L"x", "VerifyAccount", "hero"},
        // The box takes 31 characters: a 32nd letter is not typed.
        {std::wstring(32, L'a'), L"secret", "VerifyAccount", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const Case& c : cases) {
        // The pages and the box are shared instances that outlive a row. Clearing the kept
        // account, the time-out and the box makes sure that what is checked below comes from this
        // row's click, and the return to the login page undoes the previous row's move to the wait
        // page.
        std::memset(page->account, 0, sizeof page->account);
        wait->ClearTimeOut();
        box->Show(false);
        pages->SetPage(LOGIN_PAGE_LOGIN);
        Type(page->GetAccountBox(), c.account);
        Type(page->GetPasswordBox(), c.password);
        ClickNamed("OKBtn");

        // The expected text also picks the expected branch: while verifying there is no OK button
        // and the time-out runs, and for a refusal it is the other way round.
        const bool verifying = std::string(c.key) == "VerifyAccount";
        EXPECT_EQ(BoxText(), Text(c.key)) << c.key;
        EXPECT_EQ(box->code, MSGBOX_LOGIN_WAIT);
        EXPECT_EQ(box->GetBox()->GetOKButton()->visible, !verifying);
        EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_WAIT);
        EXPECT_EQ(wait->IsTimeOutRunning(), verifying);
        // A refused account must leave the cleared buffer empty. For the row of 32 letters the
        // buffer holds the 31 that the edit box took.
        EXPECT_STREQ(page->account, c.kept ? c.kept : "");
        // Only an accepted account gets a connection of its own and a login on its way.
        EXPECT_EQ(IsLoginPending(), c.kept != nullptr) << c.key;
        EXPECT_EQ(g_pNetClient != &net, c.kept != nullptr) << c.key;
        CancelPendingLogin();
        // An accepted row has put a connection of its own in g_pNetClient, and the test must
        // release it. The fixture's net is a member and must not be released here, hence the
        // comparison. The pending login is cancelled first, so that none is left waiting when its
        // connection goes.
        if (g_pNetClient != &net) g_pNetClient->Release();
        g_pNetClient = &net;
    }
    EXPECT_TRUE(net.sent.empty());
}

// Both the text and the code of the earlier box must stay. If only one of them changed, the box
// would show one message while its buttons ran the action of another.
TEST_F(LoginPagesTest, AnIllegalAccountLeavesABoxAlreadyShownAsItIs) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    box->Open(MSGBOX_NOTICE, MSGBOX_OK, L"earlier");
    CBillBoardPageUI* page = CBillBoardPageUI::GetInstance();
    Type(page->GetAccountBox(), L"bad-name");
    Type(page->GetPasswordBox(), L"secret");
    // The box's modal screen keeps the mouse off the page: the button's click is handed in.
    UI::GUIEvent click;
    click.type = UI::GUIEventGUI;
    click.guiKind = UI::Clicked;
    click.caller = gui->GetElementByName("OKBtn", true);
    // The event carries what a real click would: the kind Clicked and the button as its caller. It
    // goes straight to the page, past the hit test that the modal box would win.
    page->OnEvent(&click);
    EXPECT_EQ(BoxText(), L"earlier");
    EXPECT_EQ(box->code, MSGBOX_NOTICE);
}

// Enter can arrive in two ways, through a focused edit box or, when no element takes it, through
// the logo module that the fixture set as event receiver. Both are tried with the board hidden,
// and the second again with it shown.
TEST_F(LoginPagesTest, TabSwapsTheFocusAndEnterLogsInOnlyWhileTheBoardIsShown) {
    CBillBoardPageUI* page = CBillBoardPageUI::GetInstance();
    UI::GUIEdit* account = page->GetAccountBox();
    UI::GUIEdit* password = page->GetPasswordBox();
    EXPECT_TRUE(account->IsFocused());
    Key(platform::VK_TAB);
    EXPECT_FALSE(account->IsFocused());
    EXPECT_TRUE(password->IsFocused());
    Key(platform::VK_TAB);
    EXPECT_TRUE(account->IsFocused());
    EXPECT_FALSE(password->IsFocused());

    Type(account, L"hero");
    Type(password, L"secret");
    // With the board hidden Enter does nothing, from a box or from the module.
    gui->GetElementByName("BillboardWin", false)->SetVisible(false);
    Key(platform::VK_RETURN);
    // Typing left the password box focused, so the Enter before this went through that box.
    // Without a focus the next one falls through to the module.
    password->SetFocus(false);
    Key(platform::VK_RETURN);
    EXPECT_EQ(CLoginModuleManager::GetInstance()->GetPage(), LOGIN_PAGE_LOGIN);
    EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
    // The button works regardless.
    ClickNamed("OKBtn");
    EXPECT_EQ(BoxText(), Text("VerifyAccount"));

    // Shown again, Enter through the module (no box focused) logs in.
    MessageBoxUI::GetInstance()->Show(false);
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_LOGIN);
    // SetPage has shown the board again and given the account box the focus, which must be taken
    // away for Enter to reach the module. The two texts are still in their boxes from before, so
    // they aren't typed again.
    account->SetFocus(false);
    // The button's login left the time-out running. Stopping it here lets the last check prove
    // that Enter started a new one.
    CWaitLoginPageUI::GetInstance()->ClearTimeOut();
    Key(platform::VK_RETURN);
    EXPECT_EQ(BoxText(), Text("VerifyAccount"));
    EXPECT_TRUE(CWaitLoginPageUI::GetInstance()->IsTimeOutRunning());
}

// The rows are a sequence, not independent cases. LOGIN_PAGE_ENTER_GAME shows and hides nothing,
// so each of its rows repeats the windows of the row before it: after the server page the server
// window stays, after the role page the role page does. Reordering the rows changes what they must
// expect.
TEST_F(LoginPagesTest, SetPageShowsOnePageAndEnteringTheGameLeavesTheOthers) {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    CBillBoardPageUI* login = CBillBoardPageUI::GetInstance();
    CWaitLoginPageUI* wait = CWaitLoginPageUI::GetInstance();
    CSelectServerPageUI* server = CSelectServerPageUI::GetInstance();
    CSelectRolePageUI* role = CSelectRolePageUI::GetInstance();
    CRoleAppearancePageUI* creation = CRoleAppearancePageUI::GetInstance();
    UI::IGUIElement* loginWin = gui->GetElementByName("LoginWin", false);
    UI::IGUIElement* board = gui->GetElementByName("BillboardWin", false);
    UI::IGUIElement* skins = gui->GetElementByName("InterfaceWin", false);
    UI::IGUIElement* waitWin = gui->GetElementByName("WaitLoginBackground", false);
    UI::IGUIElement* serverWin = gui->GetElementByName("SelectServerWin", false);
    UI::IGUIElement* serverBack = gui->GetElementByName("SelectServerBackground", false);
    struct Row {
        int32_t page;
        bool login, accountFocus, wait, server, role, creation;
    } rows[] = {
        {LOGIN_PAGE_LOGIN, true, true, false, false, false, false},
        {LOGIN_PAGE_WAIT, false, false, true, false, false, false},
        {LOGIN_PAGE_SERVER, false, false, false, true, false, false},
        {LOGIN_PAGE_ENTER_GAME, false, false, false, true, false, false},
        {LOGIN_PAGE_ROLE, false, false, false, false, true, false},
        {LOGIN_PAGE_ENTER_GAME, false, false, false, false, true, false},
        {LOGIN_PAGE_CREATE_ROLE, false, false, false, false, false, true},
        {LOGIN_PAGE_ENTER_GAME, false, false, false, false, false, true},
        {LOGIN_PAGE_LOGIN, true, true, false, false, false, false},
    };
    for (const Row& r : rows) {
        pages->SetPage(r.page);
        // The page number changes even for LOGIN_PAGE_ENTER_GAME, where the windows stay, so
        // GetPage alone doesn't tell which window is on screen.
        EXPECT_EQ(pages->GetPage(), r.page);
        EXPECT_EQ(loginWin->visible, r.login) << r.page;
        EXPECT_EQ(board->visible, r.login) << r.page;
        EXPECT_EQ(skins->visible, r.login) << r.page;
        EXPECT_EQ(login->IsShown(), r.login) << r.page;
        EXPECT_EQ(login->GetAccountBox()->IsFocused(), r.accountFocus) << r.page;
        EXPECT_FALSE(login->GetPasswordBox()->IsFocused()) << r.page;
        EXPECT_EQ(waitWin->visible, r.wait) << r.page;
        EXPECT_EQ(wait->IsShown(), r.wait) << r.page;
        EXPECT_EQ(serverWin->visible, r.server) << r.page;
        EXPECT_EQ(serverBack->visible, r.server) << r.page;
        EXPECT_EQ(server->IsShown(), r.server) << r.page;
        EXPECT_EQ(role->IsShown(), r.role) << r.page;
        EXPECT_EQ(creation->IsShown(), r.creation) << r.page;
    }
}

TEST_F(LoginPagesTest, APageMissingAnElementStaysHiddenAndDeafButTheWaitGoesOnWithoutItsBackdrop) {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    // The server window loses its return button; the creation page's button of the same name must
    // not stand in for it. (The pages look their elements up again: the elements keep their
    // receivers.)
    UI::IGUIElement* serverWin = gui->GetElementByName("SelectServerWin", false);
    // Elements are looked up by name, so renaming one is enough to make it missing for the next
    // Init.
    serverWin->GetChildByName("ReturnBtn", true)->name = "Gone";
    CSelectServerPageUI* server = CSelectServerPageUI::GetInstance();
    EXPECT_FALSE(server->Init());
    EXPECT_TRUE(server->IsInert());
    // The calls that fill the page can still come in after a failed Init, so an inert page must
    // take them without touching the elements it lacks.
    server->AddServer(7, 1, "hero");
    server->SetServerState(1, SERVER_NORMAL);
    server->AddServerRow(L"S1", L"normal", Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Choosing an inert page must not show its window or its background, not even the parts that
    // were found.
    pages->SetPage(LOGIN_PAGE_SERVER);
    EXPECT_FALSE(server->IsShown());
    EXPECT_FALSE(serverWin->visible);
    EXPECT_FALSE(gui->GetElementByName("SelectServerBackground", false)->visible);
    Key(platform::VK_RETURN);
    UI::GUIEvent confirm;
    confirm.type = UI::GUIEventGUI;
    confirm.guiKind = UI::Clicked;
    confirm.caller = serverWin->GetChildByName("ConfirmBtn", true);
    // The confirm button still exists and still reports to the page, so OnEvent itself has to
    // ignore the click. Confirming stays allowed and nothing is sent, which shows that neither
    // this click nor the Enter before it was acted on.
    server->OnEvent(&confirm);
    EXPECT_TRUE(server->IsConfirmAllowed());
    EXPECT_TRUE(net.sent.empty());

    // The wait is its boxes and its time-out: without the backdrop it goes on.
    gui->GetElementByName("WaitLoginBackground", false)->name = "Gone";
    CWaitLoginPageUI* wait = CWaitLoginPageUI::GetInstance();
    // Init succeeds here although an element is missing, unlike on the server page. Showing the
    // page must therefore cope with having no backdrop.
    EXPECT_TRUE(wait->Init());
    EXPECT_FALSE(wait->IsInert());
    pages->SetPage(LOGIN_PAGE_WAIT);
    EXPECT_TRUE(wait->IsShown());
    wait->OnLoginResult(LOGIN_RESULT_VERIFYING);
    EXPECT_TRUE(wait->IsTimeOutRunning());
    EXPECT_EQ(BoxText(), Text("VerifyAccount"));
}

// OnLoginResult returns true only for the accepted login, which is also the only result here that
// leaves the wait page. The refusals stay there with a box, and a code it doesn't know, such as 5,
// stops the time-out and opens nothing.
TEST_F(LoginPagesTest, TheWaitPageTurnsAnswersIntoBoxes) {
    CWaitLoginPageUI* wait = CWaitLoginPageUI::GetInstance();
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    struct Case {
        int32_t code;
        bool answer;
        const char* key;  // null: no box
        int32_t page;
    } cases[] = {
        {LOGIN_RESULT_ACCEPTED, true, nullptr, LOGIN_PAGE_SERVER},
        {LOGIN_RESULT_WRONG, false, "AccountError", LOGIN_PAGE_WAIT},
        {LOGIN_RESULT_EMPTY, false, "AccountEmpty", LOGIN_PAGE_WAIT},
        {LOGIN_RESULT_ILLEGAL, false, "AccountIllegal", LOGIN_PAGE_WAIT},
        {5, false, nullptr, LOGIN_PAGE_WAIT},
    };
    for (const Case& c : cases) {
        pages->SetPage(LOGIN_PAGE_WAIT);
        box->Show(false);
        // A verification in progress: every answer stops its time-out.
        wait->OnLoginResult(LOGIN_RESULT_VERIFYING);
        EXPECT_EQ(BoxText(), Text("VerifyAccount"));
        // Only the server's answers replace the verification box.
        if (c.code != LOGIN_RESULT_ACCEPTED && c.code != LOGIN_RESULT_WRONG) box->Show(false);
        // For an accepted login the verification box is still up at this point, and the page has
        // to close it itself. For a wrong account it is still up too, and AccountError must
        // replace it. The other rows begin with the box hidden, because an empty or illegal
        // account would not replace a shown one.
        EXPECT_EQ(wait->OnLoginResult(c.code), c.answer) << c.code;
        EXPECT_FALSE(wait->IsTimeOutRunning()) << c.code;
        EXPECT_EQ(BoxText(), c.key ? Text(c.key) : L"") << c.code;
        if (c.key) {
            EXPECT_EQ(box->code, MSGBOX_LOGIN_WAIT);
        }
        EXPECT_EQ(pages->GetPage(), c.page) << c.code;
    }

    // A wrong account replaces any box; an empty one leaves a shown box alone.
    box->Open(MSGBOX_NOTICE, MSGBOX_OK, L"earlier");
    wait->OnLoginResult(LOGIN_RESULT_EMPTY);
    EXPECT_EQ(BoxText(), L"earlier");
    wait->OnLoginResult(LOGIN_RESULT_WRONG);
    EXPECT_EQ(BoxText(), Text("AccountError"));
}

// Advancing the clock does nothing by itself; the time-out is noticed in Update, so each step is
// followed by one. The first wait is answered after 14,000 ms, and the Update at 19,000 ms, past
// the old limit, must do nothing.
TEST_F(LoginPagesTest, TheVerificationTimesOutAfterFifteenSecondsUnlessAnswered) {
    CWaitLoginPageUI* wait = CWaitLoginPageUI::GetInstance();
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    wait->OnLoginResult(LOGIN_RESULT_VERIFYING);
    clock.Advance(14'000);
    wait->Update();
    EXPECT_EQ(BoxText(), Text("VerifyAccount"));
    EXPECT_EQ(g_pNetClient, &net);
    // An answer in the 14th second stops the clock.
    wait->OnLoginResult(LOGIN_RESULT_ACCEPTED);
    clock.Advance(5'000);
    wait->Update();
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(g_pNetClient, &net);

    wait->OnLoginResult(LOGIN_RESULT_VERIFYING);
    // The new wait counts from its own start, not from the first one. At 14,999 ms it still holds,
    // and one millisecond later, at exactly 15,000, it has run out, so the limit itself counts as
    // too late.
    clock.Advance(14'999);
    wait->Update();
    EXPECT_EQ(BoxText(), Text("VerifyAccount"));
    clock.Advance(1);
    wait->Update();
    EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
    EXPECT_EQ(box->code, MSGBOX_LOGIN_WAIT);
    EXPECT_FALSE(box->GetBox()->GetOKButton()->visible);
    EXPECT_TRUE(box->GetBox()->GetCancelButton()->visible);
    EXPECT_FALSE(wait->IsTimeOutRunning());
    // Running out also drops the connection and clears the global pointer, so whatever runs after
    // a time-out must expect g_pNetClient to be null.
    EXPECT_EQ(g_pNetClient, nullptr);

    // Its Cancel goes back to the login page without a connection to close.
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_WAIT);
    // The results above never moved the login stage to the wait page, so the test set it by hand.
    // Otherwise the check for the login page would pass even if Cancel did nothing.
    Click(box->GetBox()->GetCancelButton());
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(CLoginModuleManager::GetInstance()->GetPage(), LOGIN_PAGE_LOGIN);
}

// Each row opens a box on the wait page with a live connection and presses one button. The login
// wait does the same for OK and Cancel: it drops the connection and returns to the login page. The
// refused account drops it too but stays on the page and asks for MODULE_QUIT. The remaining codes
// just close the box.
TEST_F(LoginPagesTest, TheBoxsButtonsRunTheirActionAndCloseIt) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    UI::GUIMessageBox* element = box->GetBox();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetID(), MessageBoxUI::kBoxId);
    EXPECT_FALSE(element->GetCloseButton()->visible);
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    // The box knows no action of its own: each code does what its opener registered, here the
    // wait page (the login wait) and the login answer that refuses the account (quit).
    const auto openCode = [box](int32_t code) {
        return [box, code] { box->Open(code, MSGBOX_OK_CANCEL, L"?"); };
    };
    // The answer goes through the real handler instead of a plain Open, because the handler is
    // what ties the quit action to the box it opens.
    const auto refuseAccount = [] {
        const std::vector<uint8_t> answer = peer::LoginReturnInfo(LOGIN_RETURN_ACCOUNT_UNUSABLE);
        OnLoginReturnInfo(NetPacket(answer.data(), static_cast<uint16_t>(answer.size())));
    };
    struct Case {
        const char* label;
        std::function<void()> open;
        bool ok;
        int32_t page;  // after the press, from the wait page
        bool closed;   // the connection
        int32_t module;
    } cases[] = {
        {"login wait, OK", openCode(MSGBOX_LOGIN_WAIT), true, LOGIN_PAGE_LOGIN, true, MODULE_NULL},
        {"login wait, Cancel", openCode(MSGBOX_LOGIN_WAIT), false, LOGIN_PAGE_LOGIN, true, MODULE_NULL},
        {"refused account, OK", refuseAccount, true, LOGIN_PAGE_WAIT, true, MODULE_QUIT},
        {"notice", openCode(MSGBOX_NOTICE), true, LOGIN_PAGE_WAIT, false, MODULE_NULL},
        {"queueing", openCode(MSGBOX_QUEUEING), false, LOGIN_PAGE_WAIT, false, MODULE_NULL},
        {"reset", openCode(MSGBOX_RESET), true, LOGIN_PAGE_WAIT, false, MODULE_NULL},
        {"a code nobody registered", openCode(30), true, LOGIN_PAGE_WAIT, false, MODULE_NULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        pages->SetPage(LOGIN_PAGE_WAIT);
        // A row that closes the connection leaves it in the lost state and may leave a next module
        // set. Both are put back before the box opens, or the next row would see the effects of
        // this one.
        net.state = INetClient::kStateConnected;
        g_bSwitchModule = false;
        g_nNextModuleID = MODULE_NULL;
        c.open();
        ASSERT_TRUE(box->IsShown());
        Click(c.ok ? element->GetOKButton() : element->GetCancelButton());
        EXPECT_FALSE(box->IsShown());
        EXPECT_EQ(pages->GetPage(), c.page);
        EXPECT_EQ(net.state == INetClient::kStateLost, c.closed);
        EXPECT_EQ(g_nNextModuleID, c.module);
    }

    // Without a connection the login stage's box still returns to the login page.
    g_pNetClient = nullptr;
    pages->SetPage(LOGIN_PAGE_WAIT);
    box->Open(MSGBOX_LOGIN_WAIT, MSGBOX_OK, L"question");
    // The action of this code closes the connection when there is one. With a null pointer it must
    // skip that step and still change the page.
    Click(element->GetOKButton());
    EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_LOGIN);
}

// The click ends the process, so it runs in a child process and the test itself survives. In the
// threadsafe style the child starts the test program again and repeats this test from its
// beginning, the fixture's set-up included, before it reaches the click.
TEST_F(LoginPagesTest, AnOldVersionsOKEndsTheProcessAtOnce) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    const std::vector<uint8_t> answer = peer::LoginReturnInfo(LOGIN_RETURN_VERSION_ERROR);
    OnLoginReturnInfo(NetPacket(answer.data(), static_cast<uint16_t>(answer.size())));
    ASSERT_EQ(box->code, MSGBOX_END_PROCESS);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Click(box->GetBox()->GetOKButton()), ::testing::ExitedWithCode(0), "");
    // The click happened only in the child, so in this process the box is still open and has to be
    // closed by hand.
    box->Show(false);
}

// A lone button, OK or Cancel, takes the place of the single-button template, and only the pair
// uses the two templates of its own. The expected places are read from the loaded templates, so a
// changed layout doesn't break the test.
TEST_F(LoginPagesTest, TheButtonSetsShowAndPlaceOKAndCancel) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    UI::GUIMessageBox* element = box->GetBox();
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    const UI::GUIRect single = loader->GetTemplate("MessageBoxWinSingleBtn")->rect;
    const UI::GUIRect ok = loader->GetTemplate("MessageBoxWinOKBtn")->rect;
    const UI::GUIRect cancel = loader->GetTemplate("MessageBoxWinCancelBtn")->rect;
    struct Case {
        int32_t kind;
        bool ok, cancel;
        UI::GUIRect okRect, cancelRect;
    } cases[] = {
        {MSGBOX_NO_BUTTON, false, false, {}, {}},
        {MSGBOX_OK, true, false, single, {}},
        {MSGBOX_CANCEL, false, true, {}, single},
        {MSGBOX_OK_CANCEL, true, true, ok, cancel},
    };
    for (const Case& c : cases) {
        // The same box goes through all kinds in turn, so SetButtons has to place the buttons anew
        // each time: OK sits in the single place after MSGBOX_OK and must move to its own for
        // MSGBOX_OK_CANCEL.
        box->SetButtons(c.kind);
        EXPECT_EQ(element->GetOKButton()->visible, c.ok) << c.kind;
        EXPECT_EQ(box->GetOKText()->visible, c.ok) << c.kind;
        EXPECT_EQ(element->GetCancelButton()->visible, c.cancel) << c.kind;
        EXPECT_EQ(box->GetCancelText()->visible, c.cancel) << c.kind;
        if (c.ok) {
            EXPECT_EQ(element->GetOKButton()->GetRelativeRect().left, c.okRect.left) << c.kind;
        }
        if (c.cancel) {
            EXPECT_EQ(element->GetCancelButton()->GetRelativeRect().left, c.cancelRect.left) << c.kind;
        }
    }
    // The box is centred on the screen and its labels are the texts of "Ok" and "Cancel".
    const UI::GUIRect at = element->GetAbsoluteRect();
    // Opposite edges add up to twice the centre, so 1024 and 768 put the box's centre at 512, 384,
    // whatever its size.
    EXPECT_EQ(at.left + at.right, 1024.0f);
    EXPECT_EQ(at.top + at.bottom, 768.0f);
    EXPECT_EQ(box->GetOKText()->GetText(), Text("Ok"));
    EXPECT_EQ(box->GetCancelText()->GetText(), Text("Cancel"));
}

}  // namespace
