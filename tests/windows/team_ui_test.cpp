/*
 * Checks the team window on elements loaded from the content's layout. Party data enters through
 * RefreshTeam on the main player, clicks enter as hand-made events passed to OnEvent, and the
 * results are read from the GUI elements by id, from the fake client's records and from the notice
 * feed. The screen has to be open before a window is set up, and the windows have to go before it
 * closes. The menu acts on the member selected by the click that opened it, so each menu test
 * clicks a frame first.
 */
#include "windows/social/team_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "peer/team_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "windows/login_stage_screen.h"
#include "windows/notice_feed_fixture.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace {

constexpr int32_t kMainId = 7;

// The team window from the content's layout on the login stage's screen, for the main player
// "Hero", with the notice feed, the chat window and the requests it sends.
class TeamWindowTest : public ::testing::Test {
protected:
    // The order matters: the screen supplies the elements that the windows look up, and the feed
    // and chat window stand ready before the team window that reports to them.
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::Off);
        // An ASSERT that fails inside Open returns only from Open, so the failure has to be asked
        // for here to stop the setup.
        if (HasFatalFailure()) return;
        MainPlayer = GetMainModuleState().registry.AddPlayer(kMainId, "Hero", 0.0f, 0.0f, 1);
        g_pNetClient = &net;
        worldtest::MakeNoticeFeed();
        // Leaves only team notices in the feed, so the tests can compare the whole list of lines.
        worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_TEAM);
        CChatUI::GetInstance()->Init();
        team = CTeamUI::GetInstance();
        ASSERT_TRUE(team->Init());
    }
    // Runs even when SetUp stopped early, so it goes through the static DestroyInstance calls and
    // never through team, which may still be null.
    void TearDown() override {
        CTeamUI::DestroyInstance();
        CChatUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        g_pNetClient = nullptr;
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        screen.Close();
    }

    static void Refresh(const std::vector<peer::TeamRecord>& members) {
        const std::vector<uint8_t> bytes = peer::TeamReflash(members);
        MainPlayer->RefreshTeam(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    }
    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    // Each frame's elements have ids at fixed offsets from the frame's own, and the frames are
    // kFrameIdStep apart. Offset 0 is the frame itself, so FramePart(3, 0) is the last frame.
    static UI::IGUIElement* FramePart(int frame, int32_t offset) {
        return Element(CTeamUI::kFirstFrameId + CTeamUI::kFrameIdStep * frame + offset);
    }
    // Returns what the window answers, which tells the tests whether it acted on the event. The
    // position matters only for opening the menu.
    bool Notify(UI::IGUIElement* caller, int32_t kind, int32_t x = 0, int32_t y = 0) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        event.mouseX = x;
        event.mouseY = y;
        return team->OnEvent(&event);
    }
    // The message types sent since the last call.
    std::vector<uint16_t> SentTypes() {
        std::vector<uint16_t> types;
        // The type is in bytes 2 and 3 of a record, low byte first: 0x34 and 0x12 give 0x1234.
        for (const std::vector<unsigned char>& record : net.sent) types.push_back(record[2] | record[3] << 8);
        // Empties the list for the next call, so a test that also needs the records themselves
        // must copy them first.
        net.sent.clear();
        return types;
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    CTeamUI* team = nullptr;
};

// Without values the member has 0 of 0, which the bar must be able to show.
peer::TeamRecord Member(int32_t id, const char* name, uint8_t profession,
                        std::array<int32_t, 3> values = {}) {
    return {.id = id, .values = values, .profession = profession, .name = name, .mapId = 1};
}

TEST_F(TeamWindowTest, OnlySlotsZeroToThreeTakeAMember) {
    TeamMember member;
    member.id = 30;
    std::strcpy(member.name, "Ally");
    // Takes the nearest index on either side of the range and the two extremes. A null member is
    // refused there too, so the index is checked whatever the member.
    for (int slot : {-1, 4, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(team->SetMember(slot, &member, 1));
        EXPECT_FALSE(team->SetMember(slot, nullptr, 1));
    }
    for (int slot = 0; slot < kTeamSlots; ++slot) EXPECT_EQ(team->GetMember(slot), nullptr);
    EXPECT_FALSE(team->GetFrame()->visible);
    // Filling only the last slot shows the window and that frame, while the first stays hidden:
    // frames do not depend on those before them.
    EXPECT_TRUE(team->SetMember(3, &member, 1));
    EXPECT_TRUE(team->GetFrame()->visible);
    EXPECT_TRUE(FramePart(3, 0)->visible);
    EXPECT_FALSE(FramePart(0, 0)->visible);
}

// The other four of a full team fill the frames in the table's order; the crown goes to the
// table's first, the icon to each profession's place in the atlas.
TEST_F(TeamWindowTest, ARefreshFillsTheFramesInTableOrderWithCrownAndIcons) {
    // The player is third in the table and gets no frame, so Three and Four move up to frames 2
    // and 3.
    Refresh({Member(20, "Lead", 3), Member(21, "Two", 0), Member(kMainId, "Hero", 1), Member(22, "Three", 2),
             Member(23, "Four", 1)});
    // The icons lie 42 apart in the atlas, starting at 689: profession 0 is at 689, 1 at 731, 2 at
    // 773 and 3 at 815, all in the row at 790.
    const struct {
        const char* name;
        bool crown;
        float iconX;
    } frames[] = {{"Lead", true, 815}, {"Two", false, 689}, {"Three", false, 773}, {"Four", false, 731}};
    for (int frame = 0; frame < kTeamSlots; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_NE(team->GetMember(frame), nullptr);
        EXPECT_STREQ(team->GetMember(frame)->name, frames[frame].name);
        EXPECT_TRUE(FramePart(frame, 0)->visible);
        EXPECT_EQ(FramePart(frame, CTeamUI::kNameOffset)->GetText(),
                  platform::AnsiToWideText(frames[frame].name));
        EXPECT_EQ(FramePart(frame, CTeamUI::kMarkOffset)->visible, frames[frame].crown);
        EXPECT_EQ(FramePart(frame, CTeamUI::kIconOffset)->textureRect.left, frames[frame].iconX);
        EXPECT_EQ(FramePart(frame, CTeamUI::kIconOffset)->textureRect.top, 790.0f);
    }
    // The player leading: nobody shown wears the crown; an unknown profession keeps the icon.
    Refresh({Member(kMainId, "Hero", 1), Member(21, "Two", 9)});
    EXPECT_FALSE(FramePart(0, CTeamUI::kMarkOffset)->visible);
    // 815 is what Lead, of profession 3, left in this frame. Profession 9 has no icon, so the
    // texture stays as it was.
    EXPECT_EQ(FramePart(0, CTeamUI::kIconOffset)->textureRect.left, 815.0f);
    // Only one other member is left, so the frames beyond the first are hidden again.
    EXPECT_FALSE(FramePart(1, 0)->visible);
    // The team gone, every frame hides.
    MainPlayer->ClearTeam();
    for (int frame = 0; frame < kTeamSlots; ++frame) EXPECT_FALSE(FramePart(frame, 0)->visible) << frame;
}

// The bar shows value over maximum, drawn held within empty and full; the step takes the
// table's new values.
TEST_F(TeamWindowTest, TheBarIsHeldBetweenEmptyAndFull) {
    Refresh({Member(kMainId, "Hero", 1), Member(21, "Ally", 0)});
    UI::IGUIElement* bar = FramePart(0, CTeamUI::kBarOffset);
    // Read once before the cases as the measure of a full bar: 50 of 200 must leave a quarter of
    // this width in the texture.
    const float fullWidth = bar->GetRelativeRect().Width();
    // A maximum of zero or below gives an empty bar instead of a division by zero or a negative
    // width, and 150 of 100 stops at full. The text shows the raw numbers in all cases.
    const struct {
        int32_t value, maximum;
        float fill;
        const wchar_t* text;
    } cases[] = {
        {50, 200, 0.25f, L"50/200"}, {0, 0, 0.0f, L"0/0"},   {150, 100, 1.0f, L"150/100"},
        {-5, 100, 0.0f, L"-5/100"},  {5, -1, 0.0f, L"5/-1"}, {100, 100, 1.0f, L"100/100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "/" << c.maximum);
        // Writes to the player's own table, where Ally is at place 1, though he is in frame 0 of
        // the window. The number is value + 1, so that it cannot be mistaken for the bar's value.
        MainPlayer->team[1].values[0] = c.value;
        MainPlayer->team[1].values[1] = c.maximum;
        MainPlayer->team[1].values[2] = c.value + 1;
        // The frames take the new values with this call, without another refresh from a message.
        team->UpdateMembers();
        EXPECT_FLOAT_EQ(team->GetBarFill(0), c.fill);
        EXPECT_FLOAT_EQ(bar->textureRect.Width(), fullWidth * c.fill);
        EXPECT_EQ(bar->GetText(), c.text);
        EXPECT_EQ(FramePart(0, CTeamUI::kNumberOffset)->GetText(), std::to_wstring(c.value + 1));
    }
}

// A right click on a frame opens the menu there; the first three entries are the leader's.
TEST_F(TeamWindowTest, TheMenuOpensAtTheClickWithTheLeadersEntriesForTheLeaderOnly) {
    // Both rounds use the same window, with the leader second, so the entries disabled in the
    // first round must be enabled again.
    for (bool leader : {false, true}) {
        SCOPED_TRACE(leader);
        if (leader)
            Refresh({Member(kMainId, "Hero", 1), Member(21, "Ally", 0)});
        else
            Refresh({Member(21, "Ally", 0), Member(kMainId, "Hero", 1)});
        EXPECT_TRUE(Notify(FramePart(0, 0), UI::WindowClicked, 120, 140));
        UI::IGUIElement* menu = Element(CTeamUI::kMenuId);
        EXPECT_TRUE(menu->visible);
        EXPECT_EQ(menu->GetRelativeRect().left, 120.0f);
        EXPECT_EQ(menu->GetRelativeRect().top, 140.0f);
        EXPECT_EQ(team->GetSelectedId(), 21);
        // Relies on the buttons' ids being consecutive, with disband as the last of the leader's
        // entries.
        for (int32_t id = CTeamUI::kAppointButton; id <= CTeamUI::kWhisperButton; ++id)
            EXPECT_EQ(Element(id)->IsEnable(), leader || id > CTeamUI::kDisbandButton) << id;
        // Closes the menu so that the next round has to open it again.
        team->HideMemberMenu();
        EXPECT_FALSE(menu->visible);
    }
}

TEST_F(TeamWindowTest, EachMenuEntrySendsItsRequestAndClosesTheMenu) {
    // The rows with an empty list still expect the click to be handled and the menu to close,
    // though nothing is sent.
    const struct {
        int32_t button;
        bool leader;
        std::vector<uint16_t> sent;
    } cases[] = {
        {CTeamUI::kAppointButton, true, {MSG_TEAM_APPOINT}},
        {CTeamUI::kAppointButton, false, {}},
        {CTeamUI::kRemoveButton, true, {MSG_TEAM_DELETE}},
        {CTeamUI::kDisbandButton, true, {MSG_TEAM_DISBAND}},
        {CTeamUI::kDisbandButton, false, {}},
        {CTeamUI::kLeaveButton, false, {MSG_TEAM_LEAVE}},
        {CTeamUI::kFriendButton, false, {MSG_RELATION_REQUEST}},
        {CTeamUI::kWhisperButton, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << (c.leader ? " as leader" : ""));
        if (c.leader)
            Refresh({Member(kMainId, "Hero", 1), Member(21, "Ally", 0)});
        else
            Refresh({Member(21, "Ally", 0), Member(kMainId, "Hero", 1)});
        // Called only to drop whatever was sent before the click.
        SentTypes();
        ASSERT_TRUE(Notify(FramePart(0, 0), UI::WindowClicked, 10, 10));
        EXPECT_TRUE(Notify(Element(c.button), UI::Clicked));
        // Copied now because SentTypes on the next line empties the list.
        const std::vector<std::vector<unsigned char>> records = net.sent;
        EXPECT_EQ(SentTypes(), c.sent);
        // The member's name goes as the second name of the team's requests, after own id and name.
        if (!records.empty() && (c.sent[0] == MSG_TEAM_APPOINT || c.sent[0] == MSG_TEAM_DELETE)) {
            EXPECT_STREQ(reinterpret_cast<const char*>(records[0].data() + 72), "Ally");
        }
        EXPECT_FALSE(Element(CTeamUI::kMenuId)->visible);
        EXPECT_EQ(team->GetSelectedId(), -1);
        // Without a selection the entries do nothing.
        EXPECT_FALSE(Notify(Element(c.button), UI::Clicked));
        EXPECT_TRUE(SentTypes().empty());
    }
    // Whispering sends no record, so its effect is looked for in the chat window, which now has
    // the member's name to write to.
    EXPECT_EQ(CChatUI::Find()->GetWhisperName(), L"Ally");
}

// A click on a name targets the member in view; one out of view is told as a team notice.
TEST_F(TeamWindowTest, ANameClickTargetsTheMemberInViewOrTellsItIsOutside) {
    Refresh({Member(21, "Near", 0), Member(22, "Far", 2), Member(kMainId, "Hero", 1)});
    // Only Near gets an object in the registry, which is what puts him in view. Far is in the
    // party but has no such object.
    CPlayer* near = GetMainModuleState().registry.AddPlayer(21, "Near", 2.0f, 2.0f, 1);
    // Opens the menu first, so that the click on the name can be seen to close it.
    ASSERT_TRUE(Notify(FramePart(0, 0), UI::WindowClicked, 10, 10));
    EXPECT_TRUE(Notify(FramePart(0, CTeamUI::kNameOffset), UI::TextClicked));
    EXPECT_EQ(MainPlayer->GetTarget(), near);
    EXPECT_FALSE(Element(CTeamUI::kMenuId)->visible);
    EXPECT_TRUE(worldtest::NoticeLines().empty());

    // The click is reported as not handled, and the earlier target stays instead of being cleared.
    EXPECT_FALSE(Notify(FramePart(1, CTeamUI::kNameOffset), UI::TextClicked));
    EXPECT_EQ(MainPlayer->GetTarget(), near);
    EXPECT_EQ(worldtest::NoticeLines(),
              std::vector<std::wstring>{TextTable::Instance()->GetMessage("TeamateOutside")});
}

}  // namespace
