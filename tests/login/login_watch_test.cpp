// The login stage's watch over its server, on the sample content's pages: each request's wait
// runs out thirty seconds after it was sent, to the millisecond, unless answered; an answer ends
// only the oldest wait of the requests it answers, whatever else waits; the lost-connection
// notice is told once until armed again. Whichever notice shows, its OK leads back to the login
// page.
#include "login/login_watch.h"

#include <gtest/gtest.h>

#include "app/module_switch.h"
#include "login/login_module_manager.h"
#include "login_pages_fixture.h"
#include "ui/gui_button.h"
#include "ui/gui_message_box.h"
#include "windows/services/message_box_ui.h"

namespace {

constexpr uint64_t kAnswerMs = LoginWatch::kAnswerSeconds * 1000;

class LoginWatchTest : public LoginPagesTest {
protected:
    void SetUp() override {
        LoginPagesTest::SetUp();
        pages = CLoginModuleManager::GetInstance();
        pages->SetPage(LOGIN_PAGE_ROLE);
    }
    void PressOK() { Click(MessageBoxUI::GetInstance()->GetBox()->GetOKButton()); }
    void ExpectTheLoginPage() {
        EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_LOGIN);
        EXPECT_EQ(g_nNextModuleID, MODULE_LOGIN);
        EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
    }
    // The watch has not given up: no notice, the connection kept.
    void ExpectStillWaiting() {
        pages->watch.Watch(false);
        EXPECT_TRUE(pages->watch.IsAwaiting());
        EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
        EXPECT_EQ(net.state, INetClient::kStateConnected);
    }
    // The watch gave up: the time-out notice, the connection closed, nothing waited for.
    void ExpectTheTimeOut() {
        pages->watch.Watch(false);
        EXPECT_FALSE(pages->watch.IsAwaiting());
        EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
        EXPECT_EQ(net.state, INetClient::kStateLost);
    }

    CLoginModuleManager* pages = nullptr;
};

// Sent between two whole seconds of the clock, a request still has its full thirty seconds.
TEST_F(LoginWatchTest, AWaitRunsOutThirtySecondsAfterItsRequestUnlessAnswered) {
    for (const LoginRequest request :
         {LoginRequest::kServerChoice, LoginRequest::kEntry, LoginRequest::kRoleChange}) {
        SCOPED_TRACE(static_cast<int>(request));
        net.state = INetClient::kStateConnected;
        clock.Advance(600);
        pages->watch.Await(request, "the test's request");
        EXPECT_TRUE(pages->watch.IsAwaiting(request));
        clock.Advance(kAnswerMs - 1);
        ExpectStillWaiting();
        clock.Advance(1);
        ExpectTheTimeOut();
        // The connection it closed is this notice's news already.
        pages->watch.Watch(true);
        EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
        PressOK();
        ExpectTheLoginPage();

        // Answered in its last millisecond, it never runs out.
        net.state = INetClient::kStateConnected;
        pages->SetPage(LOGIN_PAGE_ROLE);
        pages->watch.Await(request, "the test's request");
        clock.Advance(kAnswerMs - 1);
        pages->watch.Answered(request);
        clock.Advance(60'000);
        pages->watch.Watch(false);
        EXPECT_FALSE(pages->watch.IsAwaiting());
        EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
        EXPECT_EQ(net.state, INetClient::kStateConnected);
    }
}

// A deletion, then an entry into the world, then a second deletion, each sent five seconds after
// the last. The first answer to a deletion ends the first deletion's wait only, and an answer of
// a kind nothing waits for ends nothing: the entry still runs out thirty seconds after it was
// sent, and the second deletion's wait ends with the connection it closes.
TEST_F(LoginWatchTest, AnAnswerEndsOnlyTheOldestWaitOfItsKind) {
    LoginWatch& watch = pages->watch;
    watch.Await(LoginRequest::kRoleChange, "the first deletion");
    clock.Advance(5'000);
    watch.Await(LoginRequest::kEntry, "the entry");
    clock.Advance(5'000);
    watch.Await(LoginRequest::kRoleChange, "the second deletion");
    clock.Advance(5'000);
    watch.Answered(LoginRequest::kRoleChange);
    watch.Answered(LoginRequest::kServerChoice);
    EXPECT_TRUE(watch.IsAwaiting(LoginRequest::kRoleChange));
    EXPECT_TRUE(watch.IsAwaiting(LoginRequest::kEntry));
    // Past the first deletion's thirty seconds, which its answer ended.
    clock.Advance(kAnswerMs - 10'001);
    ExpectStillWaiting();
    clock.Advance(1);
    ExpectTheTimeOut();
    PressOK();
    ExpectTheLoginPage();

    // The way back to the login page ends every wait.
    net.state = INetClient::kStateConnected;
    watch.Await(LoginRequest::kEntry, "the entry");
    watch.Await(LoginRequest::kRoleChange, "the deletion");
    pages->ResetRolePage();
    EXPECT_FALSE(watch.IsAwaiting());
    clock.Advance(60'000);
    watch.Watch(false);
    EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
    EXPECT_EQ(net.state, INetClient::kStateConnected);
}

TEST_F(LoginWatchTest, ALostConnectionEndsEveryWaitAndIsToldOnceUntilArmedAgain) {
    LoginWatch& watch = pages->watch;
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    watch.Await(LoginRequest::kRoleChange, "the deletion");
    watch.Await(LoginRequest::kEntry, "the entry");
    watch.Watch(true);
    EXPECT_FALSE(watch.IsAwaiting());
    EXPECT_EQ(BoxText(), Text("DisconnectServer"));
    EXPECT_EQ(box->code, MSGBOX_DISCONNECTED);
    box->Show(false);
    watch.Watch(true);
    EXPECT_FALSE(box->IsShown());

    watch.ArmDisconnectNotice();
    watch.Watch(true);
    EXPECT_EQ(BoxText(), Text("DisconnectServer"));
    PressOK();
    ExpectTheLoginPage();
}

}  // namespace
