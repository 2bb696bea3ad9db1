// The login stage's watch over its server, on the sample content's pages: a wait for an answer
// that runs out, one answered in time, and the lost-connection notice told once until armed
// again. Whichever notice shows, its OK leads back to the login page.
#include "login/login_watch.h"

#include <gtest/gtest.h>

#include "app/module_switch.h"
#include "login/login_module_manager.h"
#include "login_pages_fixture.h"
#include "ui/gui_button.h"
#include "ui/gui_message_box.h"
#include "windows/services/message_box_ui.h"

namespace {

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

    CLoginModuleManager* pages = nullptr;
};

TEST_F(LoginWatchTest, AWaitRunsOutOnItsThirtiethSecondUnlessAnswered) {
    LoginWatch& watch = pages->watch;
    watch.Await("the test's request");
    clock.Advance((LoginWatch::kAnswerSeconds - 1) * 1000);
    watch.Watch(false);
    EXPECT_TRUE(watch.IsAwaiting());
    EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
    EXPECT_EQ(net.state, INetClient::kStateConnected);
    clock.Advance(1000);
    watch.Watch(false);
    EXPECT_FALSE(watch.IsAwaiting());
    EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
    EXPECT_EQ(net.state, INetClient::kStateLost);
    // The connection it closed is this notice's news already.
    watch.Watch(true);
    EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
    PressOK();
    ExpectTheLoginPage();

    // A new wait starts afresh; its answer in the last second ends it.
    net.state = INetClient::kStateConnected;
    watch.Await("the first request");
    clock.Advance(20'000);
    watch.Await("the second request");
    clock.Advance((LoginWatch::kAnswerSeconds - 1) * 1000);
    watch.Watch(false);
    EXPECT_TRUE(watch.IsAwaiting());
    watch.Answered();
    clock.Advance(60'000);
    watch.Watch(false);
    EXPECT_FALSE(MessageBoxUI::GetInstance()->IsShown());
    EXPECT_EQ(net.state, INetClient::kStateConnected);
}

TEST_F(LoginWatchTest, ALostConnectionEndsTheWaitAndIsToldOnceUntilArmedAgain) {
    LoginWatch& watch = pages->watch;
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    watch.Await("the test's request");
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
