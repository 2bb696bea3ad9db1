/*
 * Runs the modules around login and loading by hand through Enter, TickUI, OnEvent and Release,
 * and checks what each one sends, creates or asks for. A module does not change the screen itself:
 * it sets g_bSwitchModule and g_nNextModuleID, and the tests read those two. The fixture puts a
 * fake connection behind g_pNetClient and afterwards clears the switch request and returns to the
 * login page, so that one test's request is not seen by the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/adapter_module.h"
#include "app/loading_module.h"
#include "app/main_module.h"
#include "app/module_switch.h"
#include "app/waitting_module.h"
#include "app/window_table.h"
#include "login/bill_board_page_ui.h"
#include "login/login_module.h"
#include "login/login_module_manager.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"

namespace {

class ModulesTest : public ::testing::Test {
protected:
    // The fake belongs to the fixture, so TearDown must null the global before the fixture is
    // destroyed.
    void SetUp() override { g_pNetClient = &net; }
    void TearDown() override {
        // The loading screen's entry makes its windows; a later test's game screen must not find them.
        DestroyWindows(WindowPhase::Loading);
        g_pNetClient = nullptr;
        g_bSwitchModule = false;
        g_nNextModuleID = MODULE_NULL;
        CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_LOGIN);
    }
    FakeNetClient net;
};

TEST_F(ModulesTest, TheAdapterLogsInToTheGameServerWithTheKeptAccountAndTicket) {
    CBillBoardPageUI* login = CBillBoardPageUI::GetInstance();
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    std::memset(login->account, 0, sizeof login->account);
    std::strcpy(login->account, "hero_01");
    // Fills the whole array and leaves no terminating zero, so the ticket has to be copied by
    // length and not as a string.
    for (size_t i = 0; i < sizeof pages->loginTicket; ++i) pages->loginTicket[i] = static_cast<char>('A' + i);

    CAdapterModule adapter;
    adapter.Enter();
    EXPECT_TRUE(adapter.IsReady());
    ASSERT_EQ(net.sent.size(), 1u);
    // Length 62 in bytes 0 and 1, message id 10000 = 0x2710 in bytes 2 and 3 with the low byte
    // first, account from 4, ticket in 36 to 60. The rest stays zero, including the unused account
    // bytes and byte 61.
    std::vector<unsigned char> expected(62, 0);
    expected[0] = 62;
    expected[2] = 0x10;  // 10000
    expected[3] = 0x27;
    std::memcpy(&expected[4], "hero_01", 7);
    for (size_t i = 0; i < 25; ++i) expected[36 + i] = static_cast<unsigned char>('A' + i);
    EXPECT_EQ(net.sent[0], expected);

    // Without a connection the module still becomes ready.
    g_pNetClient = nullptr;
    CAdapterModule unconnected;
    unconnected.Enter();
    EXPECT_TRUE(unconnected.IsReady());
}

TEST_F(ModulesTest, TheAdapterAsksForTheLoadingScreenOnceARoleEntersTheGame) {
    CAdapterModule adapter;
    // The page is not yet the enter-game page, so this tick must ask for nothing.
    adapter.TickUI();
    EXPECT_FALSE(g_bSwitchModule);
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_ENTER_GAME);
    adapter.TickUI();
    EXPECT_TRUE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_LOADING);
}

TEST_F(ModulesTest, TheWaitingModuleSwitchesToTheDisconnectBoxWhenTheConnectionIsLost) {
    CWaittingModule waiting;
    waiting.TickUI();
    EXPECT_FALSE(g_bSwitchModule);
    // The loss is noticed by looking at the connection's state on each UI tick, so changing the
    // fake's state is enough.
    net.state = INetClient::kStateLost;
    waiting.TickUI();
    EXPECT_TRUE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_DISCONNECT);
}

TEST_F(ModulesTest, LoginStageModulesPassEventsOnAndAnswerAsTheirKindDoes) {
    UI::GUIEvent event;
    CLoginModule login;
    CAdapterModule adapter;
    CLoadingModule loading;
    CWaittingModule waiting;
    EXPECT_TRUE(login.OnEvent(&event));
    EXPECT_FALSE(adapter.OnEvent(&event));
    EXPECT_FALSE(loading.OnEvent(&event));
    EXPECT_TRUE(waiting.OnEvent(&event));
}

TEST_F(ModulesTest, TheLoginModuleMakesTheQuestWindowsAndItsReleaseDeletesThem) {
    CLoginModule login;
    login.Enter();
    EXPECT_TRUE(login.IsReady());
    EXPECT_TRUE(QuestInfoUI::HasInstance());
    EXPECT_TRUE(QuestViewUI::HasInstance());
    login.Release();
    EXPECT_FALSE(login.IsReady());
    EXPECT_FALSE(QuestInfoUI::HasInstance());
    EXPECT_FALSE(QuestViewUI::HasInstance());
}

TEST_F(ModulesTest, LoadingPutsTheCameraBackAtItsStartingDistance) {
    // A value other than 20 first, so that the result must come from Enter.
    g_fCameraDistance = 3.0f;
    CLoadingModule loading;
    loading.Enter();
    EXPECT_TRUE(loading.IsReady());
    EXPECT_EQ(g_fCameraDistance, 20.0f);
}

TEST_F(ModulesTest, ShutdownTakesEveryModuleButTheAdapterOutOfService) {
    for (int32_t id = MODULE_LOGO; id <= MODULE_WAITTING; ++id) GetModule(id)->ready = true;
    ReleaseModules();
    for (int32_t id = MODULE_LOGO; id <= MODULE_WAITTING; ++id)
        EXPECT_EQ(GetModule(id)->IsReady(), id == MODULE_ADAPTER) << id;
    // GetModule hands out shared modules and ReleaseModules leaves the adapter ready, so its flag
    // is cleared by hand for later tests.
    GetModule(MODULE_ADAPTER)->ready = false;
}

}  // namespace
