// The client's login road against the peer in-process: the login connection and its request,
// every answer of the login stage built by the peer's own message builders, and the hand-over to
// the game server. The login pages run on their real layouts; time runs on a test clock, and the
// peer answers on the test's thread between the client's frames.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/adapter_module.h"
#include "app/logo_module.h"
#include "app/module_switch.h"
#include "data/text_table.h"
#include "login/bill_board_page_ui.h"
#include "login/game_server_info.h"
#include "login/game_server_list.h"
#include "login/game_server_ready.h"
#include "login/login_handler.h"
#include "login/login_module_manager.h"
#include "login/login_queue.h"
#include "login/login_return_info.h"
#include "login/login_sequence.h"
#include "login/select_role_page_ui.h"
#include "login/select_server_page_ui.h"
#include "login/server_note.h"
#include "login/wait_login_page_ui.h"
#include "peer/login_messages.h"
#include "peer/login_sequence.h"
#include "peer/peer_server.h"
#include "platform/net/net_packet.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/client_version.h"
#include "state/engine_handles.h"
#include "support/peer/peer_lock_step.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "windows/login_stage_screen.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/suspend_win.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The peer's settings and the client's login both take these, so the peer accepts the login; the
// version is expected at the end of the login request.
const std::string kAccount = "tester";
const std::string kPassword = "open-sesame-42";
constexpr uint32_t kVersion = 1002003;

// The length is narrowed to 16 bits, so a message must stay below 65536 bytes. In a call such as
// HandleLoginMessage(Packet(bytes).get()) the temporary lives until the whole expression ends,
// long enough for the handler.
std::unique_ptr<NetPacket> Packet(const Bytes& bytes) {
    return std::make_unique<NetPacket>(bytes.data(), static_cast<uint16_t>(bytes.size()));
}

std::wstring Text(const char* key) { return TextTable::Instance()->GetMessage(key); }

// Joins the client's global login state to a peer in the same process. Time moves when a test
// advances the clock, and network work happens in Frame(), which lets the exchange come to rest
// before and after the client's step; a test can therefore say exactly on which side of a deadline
// a request was sent.
class LoginRoadTest : public ::testing::Test {
protected:
    // The test's clock goes in before the throttle's start is read from it; with the real clock
    // still installed, the three-second wait would be measured between two unrelated times.
    void SetUp() override {
        platform::SetMessageBoxService(&systemBoxes);
        platform::SetClockSource(&clock);
        clock.Set(1'000'000);
        // The process starts now, as far as the login throttle knows.
        GetLogoModule().loginThrottle.start = platform::CalendarTime();
        g_nClientVersion = kVersion;

        screen.Open(dir.path(), LoginStageScreen::Scripts::Off);
        // A fatal failure inside Open() returns from Open() alone, so it has to be looked for here
        // before the pages are set up on a screen that isn't there.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CLoginModuleManager::GetInstance()->Init());
        CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_LOGIN);
        InstallLoginHandler();
    }
    // The login state lives in globals and singletons that outlast the fixture, so whatever a test
    // may have changed is put back for the next one. The clock and the box recorder are members of
    // the fixture, which is why the platform lets go of them here, before they are destroyed.
    void TearDown() override {
        CancelPendingLogin();
        if (g_pNetClient) g_pNetClient->Release();
        g_pNetClient = nullptr;
        if (server) server->Stop();
        GetGameServerList().clear();
        screen.Close();
        g_bSwitchModule = false;
        g_nNextModuleID = MODULE_NULL;
        platform::SetClockSource(nullptr);
        platform::SetMessageBoxService(nullptr);
    }

    // Two servers, and LogInToServerList() waits for exactly two rows: a test that changes the
    // number of servers can't use that helper as it stands. The first entry, id 3, is the one
    // chosen in the hand-over test.
    peer::PeerSettings Settings() {
        peer::PeerSettings s;
        s.account = kAccount;
        s.password = kPassword;
        s.servers = {peer::ServerEntry{3, 77, "Alpha", 1}, peer::ServerEntry{4, 78, "Beta", 2}};
        return s;
    }
    // A fresh peer, named by ./config.ini; the login port may be one that refuses.
    void StartPeer(peer::PeerSettings settings, bool deadLoginPort = false) {
        // The lock step was built on the old server, so it goes before that server is stopped and
        // replaced. A test may thus call this again for each of its cases.
        lockStep.reset();
        if (server) server->Stop();
        server = std::make_unique<peer::PeerServer>();
        sequence = std::make_unique<peer::LoginSequence>(std::move(settings));
        server->SetLog([this](const std::string& line) { peerLog += line + "\n"; });
        // The sequence is installed before the ports open, so the first connection already finds
        // its answers in place.
        sequence->Install(*server);
        // Port 0 lets the system pick a free port, so the number to write into config.ini is known
        // only after this call.
        ASSERT_TRUE(server->Listen(0, 0));
        lockStep = std::make_unique<testsupport::PeerLockStep>(*server);
        uint16_t port = deadLoginPort ? server->DeadPort() : server->LoginPort();
        dir.Write("config.ini", "[SERVER]\nIP=127.0.0.1\nPORT=" + std::to_string(port) + "\n");
    }
    // The log gathers over every peer a test starts and isn't emptied by StartPeer(), so a line
    // found here may come from an earlier one.
    bool PeerLogged(const std::string& text) { return peerLog.find(text) != std::string::npos; }
    // The peer has answered everything the client sent.
    ::testing::AssertionResult Settle() {
        if (!lockStep) return ::testing::AssertionFailure() << "no peer";
        return lockStep->Settle(g_pNetClient);
    }
    // The frame's network part, as the logo and login modules run it, between two rests of the
    // exchange with the peer.
    ::testing::AssertionResult Frame() {
        ::testing::AssertionResult rest = Settle();
        // A failed rest ends the frame at once, so the caller reports the first failure and not
        // its consequences.
        if (!rest) return rest;
        // The pending login comes first, because it may make the connection that the update and
        // the message pump then serve in the same frame.
        UpdatePendingLogin();
        if (g_pNetClient) g_pNetClient->Update();
        ProcessNetMessages();
        return Settle();
    }
    // A few frames, for a state that must not change.
    void RunFrames(int count) {
        // A failed ASSERT_TRUE leaves this helper, not the test that called it; the failure is
        // recorded, but the test goes on to its next line.
        for (int i = 0; i < count; ++i) ASSERT_TRUE(Frame());
    }
    // Frames until `done` holds; false when it does not within a hundred.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done) {
        // The condition is tested after a frame, so one frame runs even when it already holds. The
        // clock stands still throughout: a wait that needs time must be ended by advancing it
        // beforehand.
        for (int frame = 0; frame < 100; ++frame) {
            ::testing::AssertionResult rest = Frame();
            if (!rest) return rest;
            if (done()) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "not within 100 frames; peer log:\n" << peerLog;
    }
    // The peer keeps the requests of both its ports in one list, hence the filter by port as well
    // as type. The bytes are copied, so the result stays valid while further frames run.
    std::vector<Bytes> Requests(peer::Port port, uint16_t type) {
        std::vector<Bytes> found;
        for (const peer::Request& r : server->Requests())
            if (r.port == port && r.Type() == type) found.push_back(r.bytes);
        return found;
    }
    // The login action's part after the connection: the "VerifyAccount" wait.
    void LogIn() {
        // The connection is tried first and the wait box comes up after it, so a refusal shown
        // during this call would be covered by "VerifyAccount". A test of an immediate refusal
        // calls ConnectAndLogin() itself.
        ConnectAndLogin(kAccount.c_str(), kPassword.c_str());
        // The rows of the server list take their account from this page, so it must be filled
        // before the first server arrives. The extra byte is the terminator.
        std::memcpy(CBillBoardPageUI::GetInstance()->account, kAccount.c_str(), kAccount.size() + 1);
        CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_WAIT);
        CWaitLoginPageUI::GetInstance()->OnLoginResult(LOGIN_RESULT_VERIFYING);
    }
    // Logs in three seconds after start, so the login goes out at once, and waits for the list.
    void LogInToServerList() {
        // The three seconds also cover the wait since an earlier attempt, so the helper can be
        // called again in the same test.
        clock.Advance(3000);
        LogIn();
        ASSERT_TRUE(RunUntil([] { return CSelectServerPageUI::GetInstance()->GetRecordCount() == 2; }));
    }

    MessageBoxUI* Box() { return MessageBoxUI::GetInstance(); }
    std::wstring BoxText() { return Box()->GetMainText()->GetText(); }
    bool OkShown() { return Box()->GetBox()->GetOKButton()->visible; }
    bool CancelShown() { return Box()->GetBox()->GetCancelButton()->visible; }
    int32_t Page() { return CLoginModuleManager::GetInstance()->GetPage(); }

    testsupport::ScopedTempDir dir;
    platform::MessageBoxRecorder systemBoxes;
    platform::ManualClock clock;
    LoginStageScreen screen;
    // Members are destroyed in reverse order, so the lock step goes before the server it was built
    // on. The log callback writes to peerLog, which also goes before the server; that is why
    // TearDown() stops the server while all of them still exist.
    std::unique_ptr<peer::PeerServer> server;
    std::unique_ptr<testsupport::PeerLockStep> lockStep;
    std::unique_ptr<peer::LoginSequence> sequence;
    std::string peerLog;
};

// The throttle lets a login out three seconds after its start. One second has passed, so two
// remain.
TEST_F(LoginRoadTest, ALoginOneSecondAfterStartConnectsTwoSecondsLaterWithTheWholeRequest) {
    StartPeer(Settings());
    clock.Advance(1000);
    LogIn();
    EXPECT_TRUE(IsLoginPending());
    // 1000 + 1999 = 2999 ms since the start, one short of the limit; twenty frames at this moment
    // must send nothing. The single millisecond further down completes the 3000.
    clock.Advance(1999);
    RunFrames(20);
    EXPECT_TRUE(IsLoginPending());
    EXPECT_TRUE(Requests(peer::Port::kLogin, 1).empty());

    clock.Advance(1);
    ASSERT_TRUE(RunUntil([] { return CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_SERVER; }));
    EXPECT_FALSE(IsLoginPending());
    // The attempt itself becomes the throttle's new start, from which the next login is measured.
    EXPECT_EQ(GetLogoModule().loginThrottle.start, platform::CalendarTime());

    std::vector<Bytes> logins = Requests(peer::Port::kLogin, 1);
    ASSERT_EQ(logins.size(), 1u);
    // The request is compared whole, so the padding must be zero too. The layout adds up as 4
    // bytes of header, 32 of account from 4, 32 of password from 36, 64 of adapter address from 68
    // and 4 of version from 132, 136 in all.
    Bytes expected(136, 0);
    expected[0] = 136;
    expected[2] = 1;
    std::memcpy(&expected[4], kAccount.data(), kAccount.size());
    std::memcpy(&expected[36], kPassword.data(), kPassword.size());
    char adapter[64] = {};
    // A machine may have no adapter to report; the field is then expected to stay zero.
    if (GetMacAddress(adapter) == 0) std::memcpy(&expected[68], adapter, sizeof adapter);
    std::memcpy(&expected[132], &kVersion, 4);
    EXPECT_EQ(logins[0], expected);

    // Another login at once waits the whole three seconds from this attempt.
    LogIn();
    // Again one millisecond short, this time counted from the first connection.
    clock.Advance(2999);
    RunFrames(5);
    EXPECT_TRUE(IsLoginPending());
    clock.Advance(1);
    EXPECT_TRUE(RunUntil([this] { return Requests(peer::Port::kLogin, 1).size() == 2; }));
}

TEST_F(LoginRoadTest, ThreeRefusedConnectsShowServerNotOpenWhetherTheLoginWaitedOrNot) {
    StartPeer(Settings(), true);
    // The wait is already over, so the connection is tried and refused inside ConnectAndLogin(),
    // with no frame run.
    clock.Advance(3000);
    ConnectAndLogin(kAccount.c_str(), kPassword.c_str());
    EXPECT_FALSE(IsLoginPending());
    ASSERT_TRUE(Box()->IsShown());
    EXPECT_EQ(BoxText(), Text("ServerNotOpen"));
    EXPECT_EQ(Box()->code, MSGBOX_LOGIN_WAIT);
    EXPECT_TRUE(OkShown());
    EXPECT_FALSE(CancelShown());
    // The box is hidden so that what is seen next comes from the second login and isn't left over
    // from the first.
    Box()->Show(false);

    // The next login waits; meanwhile the wait box is up, and the refusal takes its place.
    LogIn();
    // The clock hasn't moved since the refused attempt, so this shows that a refusal restarts the
    // throttle just as a success does.
    ASSERT_TRUE(IsLoginPending());
    EXPECT_EQ(BoxText(), Text("VerifyAccount"));
    clock.Advance(3000);
    UpdatePendingLogin();
    EXPECT_FALSE(IsLoginPending());
    EXPECT_TRUE(Box()->IsShown());
    EXPECT_EQ(BoxText(), Text("ServerNotOpen"));
    EXPECT_TRUE(OkShown());
    ASSERT_TRUE(Settle());
    // Nothing may have reached the peer's open ports: the client tried the refusing one and no
    // other.
    EXPECT_TRUE(server->Requests().empty());
}

// No time has passed since the start, so the login is still waiting when its client goes away.
// Once the wait is over, the update must drop it and not make a new client for it.
TEST_F(LoginRoadTest, AReleasedClientDropsThePendingLogin) {
    StartPeer(Settings());
    LogIn();
    ASSERT_TRUE(IsLoginPending());
    g_pNetClient->Release();
    g_pNetClient = nullptr;
    clock.Advance(3000);
    UpdatePendingLogin();
    EXPECT_FALSE(IsLoginPending());
    EXPECT_EQ(g_pNetClient, nullptr);
}

// What one result byte must leave behind: the box with its action code, the page, whether the
// connection was closed, and whether the wait page's time-out runs.
struct ResultCase {
    uint8_t result;
    const char* key;  // the box's text; null: no box
    int32_t action;
    int32_t page;
    bool closed;
    bool timeOutRunning;
};

TEST_F(LoginRoadTest, EveryLoginResultHasItsBoxPageAndConnection) {
    // Result 1 alone keeps the connection and moves to the server list. Result 5 closes it without
    // a box but leaves the time-out running. 77 stands for a value with no meaning of its own and
    // ends like 0 and 3.
    const ResultCase cases[] = {
        {0, "AccountError", MSGBOX_LOGIN_WAIT, LOGIN_PAGE_WAIT, true, false},
        {1, nullptr, 0, LOGIN_PAGE_SERVER, false, false},
        {2, "AccountUnuse", MSGBOX_QUIT, LOGIN_PAGE_WAIT, true, false},
        {3, "AccountError", MSGBOX_LOGIN_WAIT, LOGIN_PAGE_WAIT, true, false},
        {4, "IPUnuse", MSGBOX_QUIT, LOGIN_PAGE_WAIT, true, false},
        {5, nullptr, 0, LOGIN_PAGE_WAIT, true, true},
        {77, "AccountError", MSGBOX_LOGIN_WAIT, LOGIN_PAGE_WAIT, true, false},
        {255, "VersionError", MSGBOX_END_PROCESS, LOGIN_PAGE_WAIT, true, false},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        // The client lives on the stack of this round, so the global must be cleared before the
        // round ends; TearDown() would otherwise release a client that no longer exists.
        FakeNetClient client;
        g_pNetClient = &client;
        // An earlier round may have moved to another page or closed the wait box, so each one
        // starts again from the verifying state.
        CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_WAIT);
        CWaitLoginPageUI::GetInstance()->OnLoginResult(LOGIN_RESULT_VERIFYING);

        EXPECT_EQ(HandleLoginMessage(Packet(peer::LoginReturnInfo(c.result)).get()), 1);
        EXPECT_EQ(Page(), c.page);
        EXPECT_EQ(client.state == INetClient::kStateLost, c.closed);
        EXPECT_EQ(CWaitLoginPageUI::GetInstance()->IsTimeOutRunning(), c.timeOutRunning);
        // The verifying state has already put a box up, so for a null key this shows that the
        // answer took it down.
        EXPECT_EQ(Box()->IsShown(), c.key != nullptr);
        if (c.key) {
            EXPECT_EQ(BoxText(), Text(c.key));
            EXPECT_EQ(Box()->code, c.action);
            EXPECT_TRUE(OkShown());
        }
        Box()->Show(false);
        g_pNetClient = nullptr;
        // Without a client the answer still moves the pages.
        CWaitLoginPageUI::GetInstance()->OnLoginResult(LOGIN_RESULT_VERIFYING);
        EXPECT_EQ(HandleLoginMessage(Packet(peer::LoginReturnInfo(c.result)).get()), 1);
        EXPECT_EQ(Box()->IsShown(), c.key != nullptr);
        Box()->Show(false);
    }
}

TEST_F(LoginRoadTest, TheQueuePositionAndTheNoteGoIntoTheBox) {
    // No box: the position has nowhere to go.
    HandleLoginMessage(Packet(peer::LoginQueue(12)).get());
    EXPECT_FALSE(Box()->IsShown());

    // The box is opened without buttons, so the OK button seen after the note can only have come
    // from the note.
    Box()->Open(MSGBOX_QUEUEING, MSGBOX_NO_BUTTON, Text("Queueing").c_str());
    HandleLoginMessage(Packet(peer::LoginQueue(12)).get());
    EXPECT_EQ(BoxText(), Text("YourPosition") + L"12");
    EXPECT_EQ(Box()->code, MSGBOX_QUEUEING);

    // A note in the shown box gets the OK button and keeps the box's action.
    HandleLoginMessage(Packet(peer::ServerNote("maintenance at ten")).get());
    EXPECT_EQ(BoxText(), L"maintenance at ten");
    EXPECT_TRUE(OkShown());
    EXPECT_EQ(Box()->code, MSGBOX_QUEUEING);

    Box()->Show(false);
    // The note's text arrives in a Chinese multi-byte encoding: the first four bytes must become
    // two wide characters, while the plain letters pass unchanged. With no box up, the note opens
    // one of its own with the notice action.
    HandleLoginMessage(Packet(peer::ServerNote("\xD6\xD0\xCE\xC4 note")).get());
    EXPECT_TRUE(Box()->IsShown());
    EXPECT_EQ(BoxText(), L"\u4e2d\u6587 note");
    EXPECT_EQ(Box()->code, MSGBOX_NOTICE);

    // A note that fills the message without a terminator is cut to its 63 bytes.
    Bytes longNote(4 + 100, 'x');
    // Header by hand: the length 104 fits into the low byte, and the type 10136, 0x2798, is laid
    // low byte first as 0x98, 0x27.
    longNote[0] = static_cast<uint8_t>(longNote.size());
    longNote[1] = 0;
    longNote[2] = 10136 & 0xFF;
    longNote[3] = 10136 >> 8;
    EXPECT_EQ(DecodeServerNote(*Packet(longNote)), std::string(63, 'x'));
}

TEST_F(LoginRoadTest, TheServerListTakesEachNewServerOnceWithItsStateAndColour) {
    struct Row {
        uint8_t id;
        int32_t key;
        uint8_t status;
        const char* stateKey;
        int32_t state;
    };
    // Status 7 is outside the four known states and must be shown as offline, while the client's
    // list still keeps the 7 as it came.
    const Row rows[] = {{10, 1, 0, "Offline", SERVER_OFFLINE},
                        {11, 2, 1, "Normal", SERVER_NORMAL},
                        {12, 3, 2, "Busy", SERVER_BUSY},
                        {13, 4, 3, "Full", SERVER_FULL},
                        {14, 5, 7, "Offline", SERVER_OFFLINE}};
    CSelectServerPageUI* page = CSelectServerPageUI::GetInstance();
    // This test doesn't go through LogIn(), so it sets the account that the rows are expected to
    // carry.
    std::memcpy(CBillBoardPageUI::GetInstance()->account, kAccount.c_str(), kAccount.size() + 1);
    for (const Row& r : rows) {
        peer::ServerEntry entry{r.id, r.key, std::string("S").append(std::to_string(r.id)), r.status};
        EXPECT_EQ(HandleLoginMessage(Packet(peer::GameServerInfo(entry)).get()), 1);
    }
    // The same id and key again changes nothing.
    HandleLoginMessage(Packet(peer::GameServerInfo(peer::ServerEntry{11, 2, "S11", 3})).get());

    // The repeated message for id 11 and key 2 carried status 3. The loop below still expects the
    // status 1 of the first one, so a known pair is neither added again nor updated.
    ASSERT_EQ(page->GetRecordCount(), 5);
    ASSERT_EQ(GetGameServerList().size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        const SelectServerRecord* record = page->GetRecord(i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->serverId, r.id);
        EXPECT_EQ(record->serverKey, r.key);
        EXPECT_STREQ(record->account, kAccount.c_str());
        EXPECT_EQ(page->GetServerState(r.id), r.state);
        EXPECT_EQ(GetGameServerList()[i].status, r.status);
        EXPECT_EQ(GameServerName(GetGameServerList()[i]), std::string("S").append(std::to_string(r.id)));
    }
    EXPECT_EQ(page->GetList()->GetItemCount(), 5);

    // A known id under a new key is a new row, and the client's list entry takes its status.
    HandleLoginMessage(Packet(peer::GameServerInfo(peer::ServerEntry{11, 9, "S11", 3})).get());
    // The two lists tell servers apart differently: the page by id and key together, so it grows
    // to 6, the client's list by id alone, so it stays at 5 and overwrites the status of server
    // 11.
    EXPECT_EQ(page->GetRecordCount(), 6);
    ASSERT_EQ(GetGameServerList().size(), 5u);
    EXPECT_EQ(FindGameServer(11)->status, 3);
    EXPECT_EQ(page->GetServerState(11), SERVER_FULL);
}

// How the login server answers the choice of server 3, and where the client ends.
struct HandOverCase {
    // The action is the box's code and the page is where the client ends. The module is checked
    // against the requested one just when a switch is expected.
    peer::HandOver handOver;
    const char* key;
    int32_t action;
    int32_t page;
    int32_t module;  // requested; MODULE_NULL: none
};

TEST_F(LoginRoadTest, EachHandOverEndsOnItsPageWithItsBox) {
    // The ready case must stay last: the part after the loop goes on with its peer, its ticket and
    // its open box.
    const HandOverCase cases[] = {
        {peer::HandOver::kBusy, "ServerBusy", MSGBOX_NOTICE, LOGIN_PAGE_SERVER, MODULE_NULL},
        {peer::HandOver::kUnlisted, "ServerNotOpen", MSGBOX_LOGIN_WAIT, LOGIN_PAGE_LOGIN, MODULE_LOGIN},
        {peer::HandOver::kDeadPort, "ServerNotOpen", MSGBOX_LOGIN_WAIT, LOGIN_PAGE_LOGIN, MODULE_LOGIN},
        {peer::HandOver::kReady, "Queueing", MSGBOX_QUEUEING, LOGIN_PAGE_ROLE, MODULE_ADAPTER},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.handOver));
        peer::PeerSettings settings = Settings();
        settings.handOver = c.handOver;
        settings.queuePosition = 7;
        StartPeer(settings);
        // The server list, the role page and the switch request outlive a round. Left as they
        // were, the old servers or a switch asked for by the case before would be taken for this
        // one's.
        GetGameServerList().clear();
        CLoginModuleManager::GetInstance()->ResetRolePage();
        g_bSwitchModule = false;
        g_nNextModuleID = MODULE_NULL;
        LogInToServerList();

        const SelectServerRecord* record = CSelectServerPageUI::GetInstance()->GetRecord(0);
        ASSERT_NE(record, nullptr);
        // The row's record is itself laid out as the request, so choosing a server is sending the
        // record unchanged.
        ASSERT_TRUE(g_pNetClient->Send(record, sizeof *record));
        // The accepted login has closed the wait box, so the next box to appear belongs to the
        // hand-over.
        ASSERT_TRUE(RunUntil([] { return MessageBoxUI::GetInstance()->IsShown(); }));
        EXPECT_EQ(BoxText(), Text(c.key));
        EXPECT_EQ(Box()->code, c.action);
        EXPECT_EQ(Page(), c.page);
        EXPECT_EQ(g_bSwitchModule, c.module != MODULE_NULL);
        if (c.module != MODULE_NULL) {
            EXPECT_EQ(g_nNextModuleID, c.module);
        }
        // While the client queues there is nothing to confirm, so the ready case has no OK button;
        // the three refusals have one.
        EXPECT_EQ(OkShown(), c.handOver != peer::HandOver::kReady);
        EXPECT_EQ(CSelectRolePageUI::GetInstance()->IsRoleListTimerRunning(),
                  c.handOver == peer::HandOver::kReady);
        // Falling back to the login page also empties the server page, so the next login starts
        // with no old rows.
        if (c.page == LOGIN_PAGE_LOGIN) {
            EXPECT_EQ(CSelectServerPageUI::GetInstance()->GetRecordCount(), 0);
        }
        // The queueing box is left up, because a queue position is written just into a box already
        // shown.
        if (c.handOver != peer::HandOver::kReady) Box()->Show(false);
    }

    // The ready hand-over's ticket goes to the game server at 36 behind the account.
    char ticket[25];
    // The ticket is copied before the adapter module takes over, so the comparison doesn't depend
    // on what that does to the original. It is 24 characters and a terminator, 25 bytes.
    std::memcpy(ticket, CLoginModuleManager::GetInstance()->loginTicket, sizeof ticket);
    EXPECT_EQ(strnlen(ticket, sizeof ticket), 24u);
    CAdapterModule adapter;
    adapter.Enter();
    ASSERT_TRUE(RunUntil([this] { return !Requests(peer::Port::kGame, 10000).empty(); }));
    Bytes login = Requests(peer::Port::kGame, 10000)[0];
    // The account's field ends at 36 and the ticket's 25 bytes end at 61, which leaves one last
    // byte, expected zero: 62 in all.
    ASSERT_EQ(login.size(), 62u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&login[4])), kAccount);
    EXPECT_EQ(0, std::memcmp(&login[36], ticket, sizeof ticket));
    EXPECT_EQ(login[61], 0);
    // The peer knows its ticket again and puts the account in its queue, whose place the
    // "Queueing" box shows.
    EXPECT_TRUE(RunUntil([this] { return PeerLogged("game: account 'tester' arrived"); }));
    // The 7 is the queue position set in the loop, so it has come from the game connection into
    // the box opened at the login stage.
    EXPECT_TRUE(RunUntil([this] { return BoxText() == Text("YourPosition") + L"7"; }));
}

TEST_F(LoginRoadTest, TheStageClaimsItsTypesAndDropsShortMessages) {
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_SERVER);
    Bytes ready = peer::GameServerReady(3, "127.0.0.1", 1, false, "ticket");
    // The length byte is cut along with the message, so the header agrees with the size and the
    // message is simply too short for its type. It is still claimed with 1, yet neither the page
    // nor the box may change.
    ready.resize(44);
    ready[0] = 44;
    EXPECT_EQ(HandleLoginMessage(Packet(ready).get()), 1);
    EXPECT_EQ(Page(), LOGIN_PAGE_SERVER);
    EXPECT_FALSE(Box()->IsShown());

    // Type 10013 doesn't belong to the login stage. The answer 0 leaves it unclaimed, as opposed
    // to the 1 for a message of its own that was dropped.
    Bytes walk(8, 0);
    walk[0] = 8;
    walk[2] = 10013 & 0xFF;
    walk[3] = 10013 >> 8;
    EXPECT_EQ(HandleLoginMessage(Packet(walk).get()), 0);
}

}  // namespace
