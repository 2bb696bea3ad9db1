// The role pages on the shipped layouts and the null device, fed the test peer's messages: the
// role list and its preview, entering, deleting and creating a role, the server's answers, the
// role list watchdog and the lost-connection notice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/adapter_module.h"
#include "app/application.h"
#include "app/client_state.h"
#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/text_table.h"
#include "login/bill_board_page_ui.h"
#include "login/login_module_manager.h"
#include "login/login_previews.h"
#include "login/login_scene.h"
#include "login/login_watch.h"
#include "login/role_appearance_page_ui.h"
#include "login/role_messages.h"
#include "login/select_role_page_ui.h"
#include "login/select_server_page_ui.h"
#include "peer/game_messages.h"
#include "peer/peer_settings.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/net/net_packet.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "platform/win/web_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/global_data.h"
#include "support/content_view.h"
#include "support/temp_dir.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/v3d_gui_texture.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/overlay_manager.h"
#include "v3d/d3d9/texture.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/scene_manager.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/suspend_win.h"
#include "world/avatar_model.h"
#include "world/avatar_skin_rects.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;

// Mesh slots of a preview that show the head gear and the back piece.
constexpr uint32_t kHeadGearSlot = 25;
constexpr uint32_t kBackSlot = 30;

class RolePagesTest : public ::testing::Test {
protected:
    // The order matters: the services and the files of the content directory must be in place
    // before InitApplication runs, and the pages can only be fetched and initialised after it. A
    // failed assertion here skips the test's body, but TearDown still runs.
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        fs::copy_file(testsupport::ContentDir() / "gpu_vs_sm.code", dir.path() / "gpu_vs_sm.code");
        fs::create_directory(dir.path() / "Fonts");
        // The link's target is made absolute because a relative one would be resolved from the
        // link's own directory, not from the working directory.
        fs::create_symlink(fs::canonical(testsupport::ContentDir() / "Fonts" / "MainFont.ttf"),
                           dir.path() / "Fonts" / "MainFont.ttf");
        testsupport::LinkLocalization(dir.path());
        fs::create_directory_symlink(fs::canonical(testsupport::ContentDir() / "Characters"),
                                     dir.path() / "Characters");
        // LIVESUPPORT is the host that LiveSupportOpensTheConfiguredHostWithAnEncodedQuery expects
        // to see opened; that test later overwrites this file to take the host away.
        dir.Write("config.ini",
                  "[SYSTEM]\nSCREENWIDTH=1024\nSCREENHEIGHT=768\nISWINDOWS=1\nLocals=zh_cn\n"
                  "[DEBUG]\nAVATAR=1\n[SERVER]\nLIVESUPPORT=https://support.example/help/\n");
        ASSERT_TRUE(InitApplication());
        // From here time moves only when a test advances it, so waits of fifteen or thirty seconds
        // pass at once and can be checked to the millisecond.
        platform::SetClockSource(&clock);
        clock.Set(1000000);
        g_pAvatarSkinRects = new AvatarSkinRects();
        ASSERT_TRUE(LoadAvatarBaseModels());
        BuildPreviewAvatars();
        // Previews are looked up by sex: 1 gives the male one, 0 the female one.
        ASSERT_NE(GetPreviewAvatar(1), nullptr);
        ASSERT_NE(GetPreviewAvatar(0), nullptr);
        pages = CLoginModuleManager::GetInstance();
        ASSERT_TRUE(pages->Init());
        roles = CSelectRolePageUI::GetInstance();
        creation = CRoleAppearancePageUI::GetInstance();
        box = MessageBoxUI::GetInstance();
        // The byte counts include the terminating zero: 8 + 1 for the account and 24 + 1 for the
        // ticket. Both fields are later read as C strings, so a longer value here needs its count
        // changed too.
        std::memcpy(CBillBoardPageUI::GetInstance()->account, "player_1", 9);
        std::memcpy(pages->loginTicket, "TICKET-0123456789ABCDEFG", 25);
        // The pages send through this global, so it is set before the first page opens. It points
        // at a member of the fixture and must be cleared before the fixture is destroyed.
        g_pNetClient = &net;
        pages->SetPage(LOGIN_PAGE_ROLE);
    }
    void TearDown() override {
        // The globals set in SetUp point at the fixture's members, which are destroyed right after
        // TearDown; left in place they would dangle into the next test.
        g_pNetClient = nullptr;
        ResetClientState();
        platform::SetClockSource(nullptr);
        platform::SetMessageBoxService(nullptr);
        // A launcher set by a test may capture that test's local variables by reference, and those
        // are gone by now, so it must not remain installed.
        platform::SetWebPageLauncher({});
    }

    // Calls the handler directly, past the net client and the message pump, and returns once it
    // has run. The size is narrowed to 16 bits, so a message must stay below 65,536 bytes.
    static void Feed(void (*handler)(const NetPacket&), const std::vector<uint8_t>& bytes) {
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        handler(packet);
    }
    void ListRoles(const std::vector<peer::RoleRecord>& list) { Feed(OnRoleInfo, peer::RoleInfo(list)); }
    // Answers a creation or a deletion. In these tests 1 means created and 8 deleted; 2 to 5
    // refuse a creation, while 6, 7, 9 and 10 refuse a deletion.
    void Manage(int32_t result) { Feed(OnManageReturn, peer::ManageReturn(result)); }

    // Names are not unique across the login pages. Where two elements share one, as with ReturnBtn
    // or CampText, a test must search below a known parent instead.
    UI::IGUIElement* Element(const char* name) { return g_pGUIManager->GetElementByName(name, true); }
    // The cast is unchecked: it relies on the layout keeping "content2" a list box.
    UI::GUIListBox* List() { return static_cast<UI::GUIListBox*>(Element("content2")); }
    // A notification from an element to the page that receives its events.
    static void Notify(UI::IGUIElement* caller, int32_t kind) {
        // A fatal assertion leaves only this helper. With a missing element the failure is
        // recorded and the calling test carries on without the event.
        ASSERT_NE(caller, nullptr);
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.caller = caller;
        event.guiKind = kind;
        caller->Notify(&event);
    }
    void Click(const char* name) { Notify(Element(name), UI::Clicked); }
    // Rows count from 0, so row 1 is the second role.
    void ClickRow(int32_t row) { Notify(List()->GetItem(row), UI::ItemClicked); }
    // Hands the event to the box's own handler rather than to its button, so what the button
    // itself does on a click, such as hiding the box, does not happen. A test that needs the box
    // gone calls Show(false) after it.
    void PressBox(int32_t kind) {
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.caller = g_pGUIManager->GetElementById(MessageBoxUI::kBoxId, true);
        event.guiKind = kind;
        box->OnEvent(&event);
    }
    // Key 13 is Enter; keyDown 0 makes the event a release, and isChar 0 sets it apart from a
    // typed character.
    void ReleaseEnter() {
        UI::GUIEvent event;
        event.type = UI::GUIEventKey;
        event.keyCode = 13;
        event.keyDown = 0;
        event.isChar = 0;
        pages->OnKey(&event);
    }
    // The box's text when it is shown, else empty.
    std::wstring BoxText() { return box->IsShown() ? box->GetMainText()->GetText() : std::wstring(); }
    // Expected texts are looked up by key, so the tests hold whatever wording the linked
    // localisation uses.
    static std::wstring Text(const char* key) { return TextTable::Instance()->GetMessage(key); }
    // A message's type sits in bytes 2 and 3, low byte first: 10006 is 0x2716, sent as 0x16 then
    // 0x27. Messages too short to hold a type are skipped. The results are copies, so clearing
    // net.sent later does not affect them.
    std::vector<std::vector<uint8_t>> SentOfType(uint16_t type) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& bytes : net.sent)
            if (bytes.size() >= 4 && (bytes[2] | bytes[3] << 8) == type)
                out.emplace_back(bytes.begin(), bytes.end());
        return out;
    }
    // Counts the elements under `element` (itself included) that draw a cell of a loaded texture,
    // expecting each cell to lie inside that texture: a cell beyond its edge draws nothing.
    static int ExpectCellsInsideTheirTextures(UI::IGUIElement* element) {
        int drawn = 0;
        auto* texture = dynamic_cast<UI::V3DGUITexture*>(element->texture);
        // An element without a loaded texture is neither checked nor counted, though its children
        // still are. Callers therefore compare the count as well: a texture that failed to load
        // lowers it instead of passing unnoticed.
        if (texture && texture->GetEngineTexture()) {
            const v3d::Texture* image = texture->GetEngineTexture();
            const UI::GUIRect& cell = element->textureRect;
            // The cell is in texture pixels with exclusive right and bottom edges, so a cell may
            // end exactly at the width or height.
            EXPECT_TRUE(cell.left >= 0 && cell.top >= 0 &&
                        cell.right <= static_cast<float>(image->get_width()) &&
                        cell.bottom <= static_cast<float>(image->get_height()))
                << element->name << " draws " << cell.left << "," << cell.top << ".." << cell.right << ","
                << cell.bottom << " of " << texture->name << ", " << image->get_width() << " x "
                << image->get_height();
            ++drawn;
        }
        for (UI::IGUIElement* child : element->children) drawn += ExpectCellsInsideTheirTextures(child);
        return drawn;
    }
    static bool Visible(uint8_t sex) { return GetPreviewAvatar(sex)->node->is_visible() != 0; }
    // A slot with nothing worn in it has a null submesh.
    static bool SlotFilled(uint8_t sex, uint32_t slot) {
        return GetPreviewAvatar(sex)->entity->get_mesh()->get_submesh(slot) != nullptr;
    }

    // Members are destroyed in reverse order, so the directory, declared first, outlives the
    // others.
    testsupport::ScopedTempDir dir;
    platform::MessageBoxRecorder boxes;
    platform::ManualClock clock;
    FakeNetClient net;
    CLoginModuleManager* pages = nullptr;
    CSelectRolePageUI* roles = nullptr;
    CRoleAppearancePageUI* creation = nullptr;
    MessageBoxUI* box = nullptr;
};

TEST_F(RolePagesTest, TheRoleListShowsUpToFourRolesAndDressesTheFirst) {
    std::vector<peer::RoleRecord> six = peer::SampleRoles(6);
    // Forces the first role to be male, so that the checks below know which of the two previews
    // must show.
    six[0].sex = 1;
    ListRoles(six);
    // Six roles are sent and the page keeps the first four, so index 3 is the last record.
    ASSERT_EQ(roles->GetRoleCount(), 4);
    EXPECT_EQ(roles->GetSelectedIndex(), 0);
    EXPECT_EQ(List()->GetActive(), 0);
    EXPECT_STREQ(pages->roleName, "Hero1");
    // The pages object holds a copy of the selected role's name and looks. Comparing the three
    // values as one vector prints them all when the check fails.
    EXPECT_EQ((std::vector<int>{pages->sex, pages->hair, pages->face}),
              (std::vector<int>{six[0].sex, six[0].hair, six[0].face}));
    EXPECT_STREQ(roles->GetRecord(3).name, "Hero4");
    // Role 0 wears armour 2190 with its back piece and head gear 2500, on the male preview at
    // the list's place.
    EXPECT_TRUE(Visible(1));
    EXPECT_FALSE(Visible(0));
    v3d::Vector3 at;
    GetPreviewAvatar(1)->node->get_position(at);
    // The previews are built at (0, 0, 0.4); listing a role moves the one in use to this place.
    EXPECT_EQ((std::vector<float>{at.x, at.y, at.z}), (std::vector<float>{0.1f, 0.0f, 0.6f}));
    EXPECT_TRUE(SlotFilled(1, kBackSlot));
    EXPECT_TRUE(SlotFilled(1, kHeadGearSlot));

    // A list with no role changes nothing, but still stops the watchdog and hides the box.
    roles->StartRoleListTimer();
    box->Open(MSGBOX_QUEUEING, MSGBOX_NO_BUTTON, L"queue");
    ListRoles({});
    EXPECT_EQ(roles->GetRoleCount(), 4);
    EXPECT_FALSE(roles->IsRoleListTimerRunning());
    EXPECT_FALSE(box->IsShown());
}

// Each row draws its emblem frame and its camp emblem (the sample roles hold both camps) besides
// the framed panel and its nine pieces.
TEST_F(RolePagesTest, TheRoleRowsDrawTheirEmblemsFromInsideTheirTexture) {
    ListRoles(peer::SampleRoles(2));
    ASSERT_EQ(List()->GetItemCount(), 2);
    // Twelve is the emblem frame, the camp emblem, the panel and its nine pieces. The exact number
    // matters: a row whose textures were missing would draw nothing and so have no cell outside
    // its texture.
    for (int32_t row = 0; row < 2; ++row) EXPECT_EQ(ExpectCellsInsideTheirTextures(List()->GetItem(row)), 12);
}

TEST_F(RolePagesTest, HeadGearBelow2500ShowsNoneAndAnEmptyHeadClearsIt) {
    std::vector<peer::RoleRecord> list = peer::SampleRoles(2);
    // Both roles share the male preview, so the second has to clear what the first put into the
    // slots. With different sexes the empty slots could simply belong to an avatar never dressed.
    list[0].sex = list[1].sex = 1;
    // Entry 0 is the head gear, and 2499 is the largest number below the limit of 2500 from which
    // head gear shows. The -1 in entry 3 is what must leave the back slot empty.
    list[1].equipment[0] = 2499;
    list[1].equipment[3] = -1;
    ListRoles(list);
    EXPECT_TRUE(SlotFilled(1, kHeadGearSlot));
    ClickRow(1);
    EXPECT_EQ(roles->GetSelectedIndex(), 1);
    EXPECT_STREQ(pages->roleName, "Hero2");
    EXPECT_FALSE(SlotFilled(1, kHeadGearSlot));
    EXPECT_FALSE(SlotFilled(1, kBackSlot));
    // -1 is kept as "nothing" from then on.
    EXPECT_EQ(roles->GetRecord(1).equipment[3], 0);
}

TEST_F(RolePagesTest, EnteringSendsOneRequestWithTheSelectedNameAndTheTicket) {
    ListRoles(peer::SampleRoles(2));
    ClickRow(1);
    // Tries to enter three times, by key, by button and by key again. Only the first attempt may
    // send, which is why exactly one message of type 10006 is expected.
    ReleaseEnter();
    Click("entergamebutton");
    ReleaseEnter();
    const auto sent = SentOfType(10006);
    ASSERT_EQ(sent.size(), 1u);
    std::string fault;
    const auto request = peer::ReadEnterGame(peer::ByteReader(sent[0]), &fault);
    ASSERT_TRUE(request) << fault;
    EXPECT_EQ(request->role, "Hero2");
    EXPECT_EQ(request->ticket, "TICKET-0123456789ABCDEFG");
    // The index stays zero-based: clicking the second row gives 1.
    EXPECT_EQ(pages->selectedRole, 1);
    EXPECT_TRUE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_LOADING);
    EXPECT_EQ(BoxText(), Text("EnterGame"));

    // The main player is made with the entry: listed, unnamed, at the origin, of the role's sex,
    // with the account and the chosen server.
    ASSERT_NE(MainPlayer, nullptr);
    // Kept to show further down that a second entry reuses this same object.
    CPlayer* made = MainPlayer;
    EXPECT_EQ(GetMainModule().registry.Players(), std::vector<CPlayer*>{made});
    EXPECT_EQ(made->GetName(), "");
    EXPECT_EQ(made->GetPosition().x, 0.0f);
    EXPECT_EQ(made->GetPosition().z, 0.0f);
    EXPECT_EQ(made->sex, 0) << "Hero2 is female";
    EXPECT_STREQ(made->accountName, "player_1");
    EXPECT_EQ(made->gameServerKey, CSelectServerPageUI::GetInstance()->GetChosenKey());
    EXPECT_EQ(made->gameServerId, CSelectServerPageUI::GetInstance()->GetChosenServerId());

    // A reset allows one more entry, with the same main player.
    roles->Reset();
    EXPECT_TRUE(roles->IsEnterAllowed());
    ListRoles(peer::SampleRoles(1));
    Click("entergamebutton");
    // The sent messages were not cleared, so this counts both entries of the test.
    EXPECT_EQ(SentOfType(10006).size(), 2u);
    EXPECT_EQ(MainPlayer, made);
    // Still one player: the second entry neither makes nor registers another.
    EXPECT_EQ(GetMainModule().registry.Players().size(), 1u);
}

TEST_F(RolePagesTest, DeletingMovesTheLaterRolesUpAndSelectsTheLastRow) {
    ListRoles(peer::SampleRoles(3));
    Click("deletebutton");
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, 16);
    // The question is two table texts joined together, so both keys are needed to match it.
    EXPECT_EQ(BoxText(), Text("DeleteRole") + Text("DeleteRole1"));
    PressBox(UI::MessageBoxOK);
    const auto sent = SentOfType(10004);
    ASSERT_EQ(sent.size(), 1u);
    std::string fault;
    const auto request = peer::ReadDeleteRole(peer::ByteReader(sent[0]), &fault);
    ASSERT_TRUE(request) << fault;
    EXPECT_EQ(request->account, "player_1");
    EXPECT_EQ(request->role, "Hero1");

    // The list changes only on this answer, which carries a result but no role name; the page
    // itself has to know which role it asked to delete.
    Manage(8);
    ASSERT_EQ(roles->GetRoleCount(), 2);
    EXPECT_STREQ(roles->GetRecord(0).name, "Hero2");
    EXPECT_STREQ(roles->GetRecord(1).name, "Hero3");
    // With Hero1 gone, Hero2 and Hero3 move up to 0 and 1, and the selection goes to the last row,
    // 2 - 1 = 1, rather than staying at 0. The name held by the pages must follow, or the next
    // entry would ask for the wrong role.
    EXPECT_EQ(roles->GetSelectedIndex(), 1);
    EXPECT_EQ(List()->GetActive(), 1);
    EXPECT_STREQ(pages->roleName, "Hero3");
}

TEST_F(RolePagesTest, DeletingTheOnlyRoleEmptiesTheListAndHidesBothPreviews) {
    ListRoles(peer::SampleRoles(1));
    Click("deletebutton");
    PressBox(UI::MessageBoxOK);
    Manage(8);
    EXPECT_EQ(roles->GetRoleCount(), 0);
    // The same last-row rule with no roles left gives 0 - 1 = -1, which stands for no selection.
    EXPECT_EQ(roles->GetSelectedIndex(), -1);
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(1));
    // With no row the delete button does nothing.
    Click("deletebutton");
    EXPECT_FALSE(box->IsShown());
}

TEST_F(RolePagesTest, CreatingIsForAnAccountWithoutRoles) {
    ListRoles(peer::SampleRoles(1));
    Click("createbutton");
    EXPECT_EQ(BoxText(), Text("OneAccountOneRole"));
    EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_ROLE);

    box->Show(false);
    // The reset leaves no role listed, so the click that was refused above now opens the form.
    roles->Reset();
    Click("createbutton");
    EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_CREATE_ROLE);
    EXPECT_TRUE(creation->IsShown());
    EXPECT_FALSE(roles->IsShown());
    // The form starts with the male sex, hence his preview.
    EXPECT_TRUE(Visible(1));
    EXPECT_FALSE(Visible(0));
}

TEST_F(RolePagesTest, EveryManageResultHasItsAnswer) {
    // Results 1 and 8 are left out because they change the list and have tests of their own. 999
    // stands for a result the client does not know: it closes the open box and shows nothing new.
    struct Case {
        int32_t result;
        int32_t page;      // the page afterwards
        const char* text;  // the box's text; null: no box
    } cases[] = {
        {2, LOGIN_PAGE_CREATE_ROLE, "NameDemand"},
        {3, LOGIN_PAGE_CREATE_ROLE, "NameIllegal"},
        {4, LOGIN_PAGE_CREATE_ROLE, "OnlyOneRole"},
        {5, LOGIN_PAGE_CREATE_ROLE, "NameRegistered"},
        {6, LOGIN_PAGE_ROLE, "CanNotDeleteRole"},
        {7, LOGIN_PAGE_ROLE, "DeleteRoleError"},
        {9, LOGIN_PAGE_ROLE, "CanNotDeleteRole1"},
        {10, LOGIN_PAGE_ROLE, "CanNotDeleteRole1"},
        {999, LOGIN_PAGE_ROLE, nullptr},
    };
    for (const Case& c : cases) {
        // Refused creations leave the create page open, so each case has to go back to the role
        // page first.
        pages->SetPage(LOGIN_PAGE_ROLE);
        // Any box open before the answer is taken away by it.
        box->Open(MSGBOX_NOTICE, MSGBOX_NO_BUTTON, L"waiting");
        Manage(c.result);
        EXPECT_EQ(pages->GetPage(), c.page) << c.result;
        // BoxText is empty for a hidden box, so the empty string here means that no box is shown.
        EXPECT_EQ(BoxText(), c.text ? Text(c.text) : L"") << c.result;
        if (c.text) {
            EXPECT_EQ(box->code, 15) << c.result;
        }
        box->Show(false);
    }
}

TEST_F(RolePagesTest, ACreatedRoleIsListedSelectedAndTheFormStartsAfresh) {
    // The flag is a global, so the test sets its starting value instead of relying on what ran
    // before.
    NewRoleFlag = 0;
    // An answer for a role never asked for lists nothing.
    Manage(1);
    EXPECT_EQ(roles->GetRoleCount(), 0);

    Click("createbutton");
    // Picks the sex that is not the form's default, so the preview and the reset checked at the
    // end can be told apart from an untouched form.
    Notify(Element("femalecheck"), UI::CheckChanged);
    static_cast<UI::GUIEdit*>(Element("EditName"))->SetText(L"Newcomer");
    Click("CompleteBtn");
    ASSERT_EQ(SentOfType(10003).size(), 1u);
    EXPECT_EQ(BoxText(), Text("CreateRole"));
    EXPECT_EQ(NewRoleFlag, 0) << "a role asked for may still be refused";

    // The answer holds nothing but the result, so the listed role is put together from what the
    // form asked for: the typed name, the female sex and level 1.
    Manage(1);
    EXPECT_EQ(NewRoleFlag, 1);
    EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_ROLE);
    ASSERT_EQ(roles->GetRoleCount(), 1);
    EXPECT_EQ(roles->GetSelectedIndex(), 0);
    EXPECT_STREQ(roles->GetRecord(0).name, "Newcomer");
    EXPECT_EQ(roles->GetRecord(0).level, 1);
    EXPECT_STREQ(pages->roleName, "Newcomer");
    EXPECT_TRUE(Visible(0));
    EXPECT_FALSE(Visible(1));
    // The form is back at its defaults, male and without a name, so the next creation does not
    // inherit this one's choices.
    EXPECT_EQ(creation->GetRequest().sex, 1);
    EXPECT_TRUE(static_cast<UI::GUIEdit*>(Element("EditName"))->GetText().empty());
}

TEST_F(RolePagesTest, TheRoleListWatchdogClosesTheConnectionAfterFifteenSeconds) {
    roles->StartRoleListTimer();
    CAdapterModule adapter;
    // One second short of the limit. The watchdog is checked on a tick, so each advance of the
    // clock needs a TickUI before its effect can be seen.
    clock.Advance(14000);
    adapter.TickUI();
    EXPECT_EQ(net.state, INetClient::kStateConnected);
    clock.Advance(1000);
    adapter.TickUI();
    EXPECT_EQ(net.state, INetClient::kStateLost);
    // The timer stops with the connection it closed, so it cannot fire again on later ticks.
    EXPECT_FALSE(roles->IsRoleListTimerRunning());

    // The pump then reports the connection lost: the notice shows once.
    adapter.TickUI();
    EXPECT_EQ(BoxText(), Text("DisconnectServer"));
    EXPECT_EQ(box->code, 29);
    // Hides the notice without pressing OK. The connection is still lost on the next tick, so only
    // the notice's having been told already keeps it from reopening.
    box->Show(false);
    adapter.TickUI();
    EXPECT_FALSE(box->IsShown());

    // Its OK returns to the login page, previews hidden.
    pages->watch.ArmDisconnectNotice();
    adapter.TickUI();
    PressBox(UI::MessageBoxOK);
    EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_LOGIN);
    EXPECT_EQ(g_nNextModuleID, MODULE_LOGIN);
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(1));
}

// A deletion or a creation the game server never answers ends as an unanswered entry into the
// world does: on the thirtieth second the connection is closed, and the time-out notice, whose
// OK leads back to the login page, replaces the wait (the creation's box has no button of its
// own). An answer in the last second ends the wait.
TEST_F(RolePagesTest, ADeletionOrACreationLeftUnansweredEndsInTheTimeOutAfterThirtySeconds) {
    // Each case holds the action that sends one request, the box expected while it waits and an
    // answer that ends the wait: 8 confirms the deletion, 5 refuses the creation because the name
    // is taken.
    const struct {
        const char* what;
        std::function<void()> ask;
        const char* waitBox;  // null: none
        int32_t answer;
    } cases[] = {
        {"deletion",
         [&] {
             ListRoles(peer::SampleRoles(1));
             Click("deletebutton");
             PressBox(UI::MessageBoxOK);
             // As the box's OK button hides it.
             box->Show(false);
         },
         nullptr, 8},
        {"creation",
         [&] {
             // The create button works only while no role is listed. The deletion case runs first
             // and its last pass, answered with 8, empties the list, so the two cases cannot
             // simply change places.
             Click("createbutton");
             static_cast<UI::GUIEdit*>(Element("EditName"))->SetText(L"Newcomer");
             Click("CompleteBtn");
         },
         "CreateRole", 5},
    };
    CAdapterModule adapter;
    for (const auto& c : cases) {
        for (const bool answered : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (answered ? ", answered" : ", unanswered"));
            // The unanswered pass leaves the connection lost and a message recorded, so each pass
            // starts by undoing both.
            net.state = INetClient::kStateConnected;
            net.sent.clear();
            pages->SetPage(LOGIN_PAGE_ROLE);
            c.ask();
            ASSERT_EQ(net.sent.size(), 1u);
            // With thirty seconds allowed this advances 29,000 ms, leaving the last second for the
            // answer or the time-out.
            clock.Advance((LoginWatch::kAnswerSeconds - 1) * 1000);
            adapter.TickUI();
            EXPECT_EQ(BoxText(), c.waitBox ? Text(c.waitBox) : L"");
            EXPECT_EQ(net.state, INetClient::kStateConnected);
            if (answered) {
                Manage(c.answer);
                // Far past the original limit, which shows that the answer removed the wait and
                // did not merely put it off.
                clock.Advance(60'000);
                adapter.TickUI();
                // Not compared with an empty text because a refused creation shows a notice of its
                // own here; it just must not be the time-out.
                EXPECT_NE(BoxText(), Text("LinkTimeOut"));
                EXPECT_EQ(net.state, INetClient::kStateConnected);
                box->Show(false);
                continue;
            }
            clock.Advance(1000);
            adapter.TickUI();
            EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
            EXPECT_EQ(net.state, INetClient::kStateLost);
            // The connection it closed is this notice's news already.
            adapter.TickUI();
            EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
            PressBox(UI::MessageBoxOK);
            EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_LOGIN);
            EXPECT_EQ(g_nNextModuleID, MODULE_LOGIN);
            EXPECT_FALSE(box->IsShown());
        }
    }
}

// On a slow server: a deletion confirmed, then 进入游戏 before the deletion is answered. The
// deletion's answer, a removal or a refusal, ends the deletion's wait only: the entering notice
// stays, 进入游戏 after Esc shows it again (the deleted role was the only one listed) without
// asking again, and the entry left unanswered still ends in the time-out thirty seconds after it
// was asked for.
TEST_F(RolePagesTest, ADeletionAnsweredWhileAnEntryWaitsLeavesTheEntrysWaitAndNotice) {
    CAdapterModule adapter;
    // 8 removes the role and 6 refuses to, so both outcomes of a deletion are tried against the
    // waiting entry.
    for (const int32_t result : {8, 6}) {
        SCOPED_TRACE(result);
        net.state = INetClient::kStateConnected;
        net.sent.clear();
        pages->SetPage(LOGIN_PAGE_ROLE);
        ListRoles(peer::SampleRoles(1));
        Click("deletebutton");
        PressBox(UI::MessageBoxOK);
        box->Show(false);
        // Counted from the deletion, the entry is asked for at 5 s and the deletion answered at 10
        // s. The entry's wait therefore ends at 35 s, while the deletion's own would have ended at
        // 30 s.
        clock.Advance(5'000);
        Click("entergamebutton");
        ASSERT_EQ(BoxText(), Text("EnterGame"));
        clock.Advance(5'000);
        Manage(result);
        EXPECT_EQ(roles->GetRoleCount(), result == 8 ? 0 : 1);
        adapter.TickUI();
        // For result 6 this also means that the refusal's own notice, which
        // EveryManageResultHasItsAnswer sees when no entry is waiting, does not replace the
        // entering notice.
        EXPECT_EQ(BoxText(), Text("EnterGame"));
        box->Show(false);
        Click("entergamebutton");
        EXPECT_EQ(BoxText(), Text("EnterGame"));
        // The second click only brings the notice back. A second request here would also start
        // another wait and blur the time-out checked below.
        EXPECT_EQ(SentOfType(10006).size(), 1u);

        // (30 - 5) * 1000 - 1 = 24,999 ms takes the time to 34.999 s after the deletion. That is
        // past the deletion's thirty seconds but one millisecond before the entry's, so a notice
        // now would mean that the wrong wait had been ended.
        clock.Advance((LoginWatch::kAnswerSeconds - 5) * 1000 - 1);
        adapter.TickUI();
        EXPECT_EQ(BoxText(), Text("EnterGame"));
        EXPECT_EQ(net.state, INetClient::kStateConnected);
        clock.Advance(1);
        adapter.TickUI();
        EXPECT_EQ(BoxText(), Text("LinkTimeOut"));
        EXPECT_EQ(net.state, INetClient::kStateLost);
        PressBox(UI::MessageBoxOK);
        EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_LOGIN);
    }
}

TEST_F(RolePagesTest, LiveSupportOpensTheConfiguredHostWithAnEncodedQuery) {
    std::vector<std::string> opened;
    // Records the address instead of opening a browser; returning true reports the launch as done.
    platform::SetWebPageLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Five characters and the terminating zero. The & and = would split the query if they were
    // sent as they are, so they must arrive as %26 and %3D.
    std::memcpy(CBillBoardPageUI::GetInstance()->account, "a&b=c", 6);
    Click("GmBtn");
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 succeeds only if the address starts with this text; what follows the
    // prefix is left open.
    EXPECT_EQ(opened[0].rfind("https://support.example/help/livesupport.php?gid=1&n=a%26b%3Dc&r=101", 0), 0u)
        << opened[0];

    // Without a configured host nothing is opened.
    dir.Write("config.ini", "[SYSTEM]\nLocals=zh_cn\n");
    // The second click already sees the rewritten file, so the host is read when the button is
    // pressed and not kept from start-up. The count stays at the one page opened before.
    Click("GmBtn");
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RolePagesTest, PreviewsAreBuiltOnceAndGoWithTheLoginScene) {
    AvatarModel* male = GetPreviewAvatar(1);
    EXPECT_EQ(male->name, "3DAvatar_male");
    EXPECT_EQ(GetPreviewAvatar(0)->name, "3DAvatar_female");
    v3d::Vector3 at;
    male->node->get_position(at);
    EXPECT_EQ((std::vector<float>{at.x, at.y, at.z}), (std::vector<float>{0.0f, 0.0f, 0.4f}));
    // Both previews are built hidden and stay so until a page shows one of them.
    EXPECT_FALSE(Visible(1));
    EXPECT_FALSE(Visible(0));
    BuildPreviewAvatars();
    // The same pointer shows that a second build keeps the existing avatars rather than replacing
    // them.
    EXPECT_EQ(GetPreviewAvatar(1), male);

    v3d::OctreeSceneNode* root = g_pSceneManager->get_root_node();
    for (const char* scenery : {"login_effect", "login_cloud_effect", "login_effect_butterfly"}) {
        // Checked before the release as well, since otherwise the null checks after it would also
        // pass for scenery that was never loaded.
        EXPECT_NE(root->get_child(scenery), nullptr) << scenery;
        EXPECT_NE(GetGlobalRenderPass(scenery), nullptr) << scenery;
    }
    pages->ReleaseScene();
    EXPECT_TRUE(g_bLoginSceneReleased);
    for (const char* scenery : {"login_effect", "login_cloud_effect", "login_effect_butterfly"}) {
        // The scene node, the entity and the render pass are separate registrations under one
        // name, and the release has to remove all three.
        EXPECT_EQ(root->get_child(scenery), nullptr) << scenery;
        EXPECT_EQ(g_pSceneManager->get_entity(scenery), nullptr) << scenery;
        EXPECT_EQ(GetGlobalRenderPass(scenery), nullptr) << scenery;
    }
    // The other shared meshes stay.
    EXPECT_NE(root->get_child("levelup_effect"), nullptr);
    EXPECT_EQ(v3d::OverlayManager::get_singleton()->get_overlay("runeval_logo"), nullptr);
    EXPECT_EQ(g_pLogoOverlay, nullptr);
    EXPECT_EQ(GetPreviewAvatar(1), nullptr);
    EXPECT_EQ(GetPreviewAvatar(0), nullptr);
    EXPECT_EQ(g_pSceneManager->get_entity("3DAvatar_male"), nullptr);
    // The flag is a global that outlives the fixture, so it is put back for the tests that run
    // afterwards.
    g_bLoginSceneReleased = false;
}

// Starts on the creation form instead of the role list. That works because the base fixture lists
// no role, without which the create button would refuse.
class RoleCreationTest : public RolePagesTest {
protected:
    void SetUp() override {
        RolePagesTest::SetUp();
        Click("createbutton");
        ASSERT_EQ(pages->GetPage(), LOGIN_PAGE_CREATE_ROLE);
    }
    void TypeName(const std::wstring& name) {
        // Sets the text in one step rather than by key presses, so names that are too long also
        // reach the form's own check.
        static_cast<UI::GUIEdit*>(Element("EditName"))->SetText(name.c_str());
    }
};

TEST_F(RoleCreationTest, NamesOfFourToSixteenBytesAreSentWithoutTrailingSpaces) {
    // The length is counted in bytes after trailing spaces are cut: "abc" with three spaces is six
    // characters typed but three bytes left, and is refused. Sixteen letters pass and seventeen do
    // not. An empty name has a message of its own.
    struct Case {
        std::wstring typed;
        const char* sent;   // null: refused
        const char* error;  // the box of a refusal
    } cases[] = {
        {L"", nullptr, "RoleName"},
        {L"abc", nullptr, "NameDemand"},
        {L"abc   ", nullptr, "NameDemand"},
        {L"abcd   ", "abcd", nullptr},
        {L"abcdefghijklmnop", "abcdefghijklmnop", nullptr},
        {L"abcdefghijklmnopq", nullptr, "NameDemand"},
        // Two double-byte characters are four bytes.
        {L"\u82f1\u96c4", "\xd3\xa2\xd0\xdb", nullptr},
        {L"\u82f1", nullptr, "NameDemand"},
    };
    for (const Case& c : cases) {
        // Messages and box are cleared for each name, so neither an earlier request nor an earlier
        // refusal can satisfy the checks.
        net.sent.clear();
        box->Show(false);
        TypeName(c.typed);
        Click("CompleteBtn");
        const auto sent = SentOfType(10003);
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(BoxText(), Text(c.error));
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        // The message has a fixed size whatever the name's length, which is why the positions
        // below can be fixed too.
        ASSERT_EQ(sent[0].size(), 42u);
        // Both bytes hold the camp. The form draws it at random, so they are compared with each
        // other and not with a set value.
        EXPECT_EQ(sent[0][39], sent[0][37]);
        std::string fault;
        const auto request = peer::ReadCreateRole(peer::ByteReader(sent[0]), &fault);
        ASSERT_TRUE(request) << fault;
        EXPECT_EQ(request->name, c.sent);
    }
}

TEST_F(RoleCreationTest, TheChoosersStopAtTheirLimits) {
    // Styles go up in tens from 0, so seven clicks reach 70 and the eighth must do nothing.
    for (int i = 0; i < 8; ++i) Click("HairStyleRight");
    EXPECT_EQ(creation->GetHairStyle(), 70);
    for (int i = 0; i < 5; ++i) Click("HairColorRight");
    EXPECT_EQ(creation->GetHairColour(), 4);
    // The request packs both choices into one number, the style's tens plus the colour: 70 + 4 =
    // 74. A colour above 9 would run into the next style.
    EXPECT_EQ(creation->GetRequest().hair, 74);
    for (int i = 0; i < 6; ++i) Click("FaceShapeRight");
    EXPECT_EQ(creation->GetRequest().face, 4);
    // One step back gives 3 at once, so the clicks made beyond the limit were not stored up.
    Click("FaceShapeLeft");
    EXPECT_EQ(creation->GetRequest().face, 3);
    // Each choice shows beside its label, counted from one.
    EXPECT_EQ(Element("HairStyleName")->GetText(), L"\u53D1\u578B 8");
    EXPECT_EQ(Element("HairColorName")->GetText(), L"\u53D1\u8272 5");
    EXPECT_EQ(Element("FaceShapeName")->GetText(), L"\u8138\u578B 4");

    // Choosing female starts the looks afresh and shows her preview.
    Notify(Element("femalecheck"), UI::CheckChanged);
    EXPECT_EQ(creation->GetRequest().sex, 0);
    EXPECT_EQ((std::vector<int>{creation->GetHairStyle(), creation->GetHairColour(), creation->GetFaceShape(),
                                creation->GetRequest().hair, creation->GetRequest().face}),
              (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(static_cast<UI::GUICheckBox*>(Element("femalecheck"))->IsChecked());
    EXPECT_FALSE(static_cast<UI::GUICheckBox*>(Element("malecheck"))->IsChecked());
    EXPECT_TRUE(Visible(0));
    EXPECT_FALSE(Visible(1));
    // The lower limit: from 0 the value stays 0 and does not wrap round to the last style.
    Click("HairStyleLeft");
    EXPECT_EQ(creation->GetHairStyle(), 0);
    EXPECT_EQ(Element("FaceShapeName")->GetText(), L"\u8138\u578B 1");

    // One profession at a time; the camp twice in the request.
    Notify(Element("Metier3check"), UI::CheckChanged);
    // Professions count from 0 in the request, so the third box gives 2.
    EXPECT_EQ(creation->GetRequest().profession, 2);
    EXPECT_FALSE(static_cast<UI::GUICheckBox*>(Element("Metier1check"))->IsChecked());
    Notify(Element("Camp2check"), UI::CheckChanged);
    TypeName(L"Warden");
    Click("CompleteBtn");
    const auto sent = SentOfType(10003);
    ASSERT_EQ(sent.size(), 1u);
    // Bytes 36 to 39 are sex 0 for female, camp 1 for the second box, profession 2 and the camp
    // once more.
    EXPECT_EQ((std::vector<int>{sent[0][36], sent[0][37], sent[0][38], sent[0][39]}),
              (std::vector<int>{0, 1, 2, 1}));
}

TEST_F(RoleCreationTest, CampsAndProfessionsExplainThemselvesUnderTheMouse) {
    UI::GUIWindow* tooltip = CSuspendWin::GetInstance()->GetWindow();
    Notify(Element("Metier4check"), UI::Hovered);
    EXPECT_TRUE(tooltip->visible);
    // Searched for within the text, so the tooltip may hold more than this entry.
    EXPECT_NE(CSuspendWin::GetInstance()->GetText()->GetText().find(Text("Magebuild")), std::wstring::npos);
    // UI::Left is the mouse leaving the element, not its left button.
    Notify(Element("Metier4check"), UI::Left);
    EXPECT_FALSE(tooltip->visible);
    EXPECT_TRUE(CSuspendWin::GetInstance()->GetText()->GetText().empty());
    // Other elements have no tooltip.
    Notify(Element("malecheck"), UI::Hovered);
    EXPECT_FALSE(tooltip->visible);
}

TEST_F(RoleCreationTest, EveryCampAndProfessionEmblemLiesInsideItsTexture) {
    // The form's labels share the emblems' names; the emblems head the description boxes.
    const struct {
        const char* choice;
        const char* box;
        const char* emblem;
    } cases[] = {{"Camp1check", "Container", "CampText"},    {"Camp2check", "Container", "CampText"},
                 {"Metier1check", "Container1", "ProfText"}, {"Metier2check", "Container1", "ProfText"},
                 {"Metier3check", "Container1", "ProfText"}, {"Metier4check", "Container1", "ProfText"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // The choice is made first because the description box shows the emblem of whatever is
        // chosen at the moment.
        Notify(Element(c.choice), UI::CheckChanged);
        // Searching below the form's own window and then below the description box avoids the
        // labels of the same name. This local box hides the fixture's message box inside the loop.
        UI::IGUIElement* box = Element("RoleCreateShowWin")->GetChildByName(c.box, true);
        UI::IGUIElement* emblem = box ? box->GetChildByName(c.emblem, true) : nullptr;
        ASSERT_NE(emblem, nullptr);
        // Exactly one cell: 0 would mean that the emblem's texture had not loaded.
        EXPECT_EQ(ExpectCellsInsideTheirTextures(emblem), 1);
    }
}

TEST_F(RoleCreationTest, TheFormDrawsItsCampAtRandom) {
    bool seen[2] = {false, false};
    for (unsigned seed = 1; seed <= 32; ++seed) {
        // Fixed seeds make the draws the same on every run with the same C library, so the test
        // cannot fail by chance now and then. Thirty-two draws leave ample room for both camps to
        // turn up.
        std::srand(seed);
        creation->ResetForm();
        const uint8_t camp = creation->GetRequest().camp;
        // Must be a fatal check, as the value is used as an index into the two-element array on
        // the next line.
        ASSERT_LE(camp, 1);
        seen[camp] = true;
        EXPECT_EQ(
            static_cast<UI::GUICheckBox*>(Element(camp == 0 ? "Camp1check" : "Camp2check"))->IsChecked(),
            true);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(RoleCreationTest, NameErrorsShowTheirBoxesAndReturnGoesBackToTheList) {
    // These codes have no box of their own, so nothing may open for them.
    for (int32_t code : {4, 6, -1}) {
        creation->ShowNameError(code);
        EXPECT_FALSE(box->IsShown()) << code;
    }
    // A box already shown is not replaced.
    box->Open(MSGBOX_NOTICE, MSGBOX_OK, L"first");
    creation->ShowNameError(3);
    EXPECT_EQ(BoxText(), L"first");
    box->Show(false);

    // The server list has a button of that name too.
    Notify(Element("RoleCreateBackground")->GetChildByName("ReturnBtn", true), UI::Clicked);
    EXPECT_EQ(pages->GetPage(), LOGIN_PAGE_ROLE);
    // Going back with no role listed leaves the pages with the default look, male with hair 0 and
    // face 0, and not with the form's choices.
    EXPECT_EQ((std::vector<int>{pages->sex, pages->hair, pages->face}), (std::vector<int>{1, 0, 0}));
    // No role listed: both previews go.
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(1));
}

}  // namespace
