/*
 * Drives the guild window through its GUI notices and checks what the player would see and what is
 * sent. Members set on the player's guild reach the window through the guild's feed and become
 * list rows; the tests then click buttons by element id, or rows through their list, and read back
 * texts, visibility and enabled states, or the records gathered by the fake net client. The window
 * depends on shared globals for the main player, the net client and the GUI manager, so the
 * fixture sets these up before the window's Init and clears them after the window is destroyed. A
 * row counts as the player's own when its name is "Hero", the main player's name.
 */
#include "windows/social/consortia_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_check_box.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_tab.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/script_game.h"
#include "windows/login_stage_screen.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/suspend_win.h"
#include "windows/social/special_msg_ui.h"
#include "windows/window_test_support.h"
#include "world/consortia.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Expected texts come from the loaded table by key, so the tests hold whatever wording the content
// has.
std::wstring Msg(const char* key) { return TextTable::Instance()->GetMessage(key); }

// The remaining columns are derived from the level: level 10 gives profession 2, bijou 30 and
// money 990. Keep levels at 1000 or below, since the money is unsigned and would wrap.
ConsortiaMember Member(const char* name, int32_t duty, uint32_t level, int32_t online, uint32_t minutes = 0) {
    ConsortiaMember member;
    member.SetName(name);
    member.duty = duty;
    member.level = level;
    member.online = online;
    member.minutesSinceLogin = minutes;
    member.profession = static_cast<uint8_t>(level % 4);
    member.bijou = level * 3;
    member.money = 1000 - level;
    return member;
}

// Counts the element itself and everything below it. GetChild returning null marks the end of the
// children.
size_t CountElements(const UI::IGUIElement* element) {
    size_t count = 1;
    for (size_t i = 0; const UI::IGUIElement* child = element->GetChild(i); ++i)
        count += CountElements(child);
    return count;
}

// The guild window from the content's layout on the login stage's screen, with the confirmation
// box and the tooltip, for a main player "Hero" in a guild of a few members.
class ConsortiaUITest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A fatal assertion inside Open leaves Open alone, so SetUp has to stop by itself before
        // it builds on a screen that failed.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        ASSERT_TRUE(MessageBoxUI::GetInstance()->Init());
        player.SetName("Hero");
        MainPlayer = &player;
        g_pNetClient = &net;
        player.consortia = std::make_unique<Consortia>();
        player.consortia->FeedWindow();
        // A borrowed pointer: the player owns the guild, and both outlive TearDown because the
        // player is a field of the fixture.
        guild = player.consortia.get();
        window = CConsortiaUI::GetInstance();
        ASSERT_TRUE(window->Init());
        std::strcpy(guild->name, "Wolves");
        window->ShowGuild(*guild);
        window->Show(true);
    }
    void TearDown() override {
        CConsortiaUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        g_pNetClient = nullptr;
        MainPlayer = nullptr;
        screen.Close();
    }

    void Join(std::initializer_list<ConsortiaMember> members) {
        for (const ConsortiaMember& member : members) guild->SetMember(member);
    }
    // Searches below the window's frame and reports a missing name itself. The input boxes are
    // looked up through the GUI manager instead.
    UI::IGUIElement* Find(const char* name) const {
        UI::IGUIElement* element = window->GetFrame()->GetChildByName(name, true);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    UI::GUIListBox* MemberList() const {
        return dynamic_cast<UI::GUIListBox*>(Find("MemberWin")->GetChildByName("ListBox", true));
    }
    // Hands the notice straight to the window's handler and returns the handler's answer, which
    // the tests assert where the click has to be taken.
    bool Notify(UI::IGUIElement* caller, int32_t kind) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return window->OnEvent(&event);
    }
    bool Click(int32_t id) { return Notify(g_pGUIManager->GetElementById(id, true), UI::Clicked); }
    // As a mouse click does it: the row tells its list, which makes it active and passes the
    // notice on with the row as its caller.
    void ClickRow(int32_t row) {
        UI::GUIListItem* item = MemberList()->GetItem(row);
        ASSERT_NE(item, nullptr);
        item->NotifyFresh(UI::ItemClicked);
    }
    // A column of a member row: its six texts come last, after the row's own highlight.
    UI::IGUIElement* Column(int32_t row, size_t column) const {
        // The columns are counted from the end so that whatever precedes them does not matter:
        // with 8 children, column 0 is child 8 - 6 + 0 = 2. A row with fewer than six children
        // gives null, and the column must be below 6.
        const UI::GUIListItem* item = MemberList()->GetItem(row);
        if (item == nullptr) return nullptr;
        size_t count = 0;
        while (item->GetChild(count) != nullptr) ++count;
        return count >= 6 ? item->GetChild(count - 6 + column) : nullptr;
    }
    std::wstring RowName(int32_t row) const {
        UI::IGUIElement* name = Column(row, 0);
        return name != nullptr ? name->GetText() : L"?";
    }
    std::vector<std::wstring> ShownNames() const {
        std::vector<std::wstring> names;
        for (int32_t row = 0; row < MemberList()->GetItemCount(); ++row) names.push_back(RowName(row));
        return names;
    }
    std::vector<Bytes> SentOfType(uint16_t type) const {
        std::vector<Bytes> found;
        for (const Bytes& record : net.sent) {
            // The message type sits in bytes 2 and 3, low byte first, so 0x34 followed by 0x12
            // reads as 0x1234. Records too short to hold a type are passed over.
            if (record.size() >= 4 && (record[2] | record[3] << 8) == type) found.push_back(record);
        }
        return found;
    }

    // Declared first and so destroyed last: the directory outlives the screen opened on it.
    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    CPlayer player;
    Consortia* guild = nullptr;
    CConsortiaUI* window = nullptr;
};

TEST_F(ConsortiaUITest, SortButtonsTurnTheDirectionOverAndTheRowsFollow) {
    Join({Member("Bob", 1, 30, 0), Member("Ann", 1, 10, -1), Member("Cid", 1, 20, 0)});
    ASSERT_EQ(ShownNames(), (std::vector<std::wstring>{L"Bob", L"Ann", L"Cid"})) << "arrival order";

    const struct {
        int32_t button;
        std::vector<std::wstring> rows;
    } clicks[] = {
        {390110, {L"Ann", L"Bob", L"Cid"}},  // name, ascending on the first click
        {390110, {L"Cid", L"Bob", L"Ann"}},  // the same button again: descending
        {390112, {L"Ann", L"Cid", L"Bob"}},  // level: the direction turns over again, ascending
        {390112, {L"Bob", L"Cid", L"Ann"}},
    };
    // One direction serves both columns and turns over with each click. The first click on level
    // sorts ascending because the name sort before it was descending, not because the column is
    // new.
    for (const auto& c : clicks) {
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(ShownNames(), c.rows) << c.button;
        EXPECT_EQ(window->GetMemberRows().size(), c.rows.size());
    }
    // After the last click the rows run Bob, Cid, Ann, so row 2 is the offline member and row 0 an
    // online one.
    EXPECT_FLOAT_EQ(Column(2, 0)->fontColor.fr, 0.5f) << "offline grey";
    EXPECT_FLOAT_EQ(Column(0, 0)->fontColor.fb, 0.0f) << "online yellow";
    EXPECT_EQ(Column(0, 1)->GetText(), L"30");
}

TEST_F(ConsortiaUITest, OfflineMembersWaitForTheCheckBoxAlsoArrivingOneByOne) {
    auto* offline = dynamic_cast<UI::GUICheckBox*>(Find("ShowOffLine"));
    ASSERT_TRUE(offline->IsChecked());
    offline->SetChecked(false);
    // The test sends the notice itself after setting the box, since the window's filter is what is
    // being tested and not the mouse handling.
    Notify(offline, UI::CheckChanged);

    Join({Member("Ann", 1, 10, -1), Member("Bob", 1, 10, 0), Member("Cid", 1, 10, -1)});
    EXPECT_EQ(ShownNames(), (std::vector<std::wstring>{L"Bob"}));

    offline->SetChecked(true);
    Notify(offline, UI::CheckChanged);
    // Members left out of the rows are still in the guild, so checking the box brings them back in
    // arrival order, with Bob between the other two.
    EXPECT_EQ(ShownNames(), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cid"}));
    EXPECT_EQ(Find("ConNowInfoText")->GetText(), Msg("OnlineNum") + L" 1/3");
}

// The base information sets the member limit before the members arrive; each member's row
// brings the count against the limit up to date.
TEST_F(ConsortiaUITest, TheMemberCountAgainstItsLimitFollowsTheRows) {
    guild->memberLimit = 40;
    window->ShowGuild(*guild);
    const std::wstring label = TextTable::Instance()->GetMessage("MemberMax200");
    EXPECT_EQ(Find("ConMaxNum")->GetText(), label + L" 0/40");
    ConsortiaMember ann;
    ann.SetName("Ann");
    ann.online = 1;
    ConsortiaMember bob;
    bob.SetName("Bob");
    // Bob keeps the default online marker, which means offline, and still counts: the limit is
    // compared with all members, not with those online.
    Join({ann, bob});
    EXPECT_EQ(Find("ConMaxNum")->GetText(), label + L" 2/40");
}

// Members arriving while the player looks at another page of the window, one by one and as a
// list: their rows stay hidden with the member page, and show with it.
TEST_F(ConsortiaUITest, RowsAddedBehindAnotherPageShowOnlyWithTheMemberPage) {
    auto* tabs = dynamic_cast<UI::GUITabBar*>(Find("ConTabBar"));
    ASSERT_NE(tabs, nullptr);
    // The member page is found by climbing from the list through its parents until one of them is
    // a tab, so the test does not depend on the order of the tabs in the layout.
    int32_t memberPage = -1;
    for (int32_t tab = 0; tab < tabs->GetTabCount(); ++tab)
        for (const UI::IGUIElement* up = MemberList(); up != nullptr; up = up->parent)
            if (up == tabs->GetTab(tab)) memberPage = tab;
    ASSERT_GE(memberPage, 0);
    const int32_t otherPage = memberPage == 0 ? 1 : 0;
    ASSERT_TRUE(tabs->SetActiveTab(otherPage));

    Join({Member("Ann", 1, 10, 0)});
    guild->SetMembers({Member("Bob", 1, 20, 0), Member("Cid", 1, 30, -1)});
    ASSERT_EQ(ShownNames(), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cid"}));
    EXPECT_EQ(tabs->GetActiveTab(), otherPage);
    for (int32_t row = 0; row < 3; ++row) {
        // The row and its text are checked separately, because hiding has to reach the row's
        // children too.
        EXPECT_TRUE(MemberList()->GetItem(row)->IsRenderSuppressed()) << row;
        EXPECT_TRUE(Column(row, 0)->IsRenderSuppressed()) << row;
    }

    ASSERT_TRUE(tabs->SetActiveTab(memberPage));
    for (int32_t row = 0; row < 3; ++row) EXPECT_FALSE(Column(row, 0)->IsRenderSuppressed()) << row;
}

TEST_F(ConsortiaUITest, ARebuildOfAsManyMembersReusesItsRows) {
    Join({Member("Ann", 1, 10, 0), Member("Bob", 1, 20, 0), Member("Cid", 1, 30, 0)});
    const size_t before = CountElements(window->GetFrame());
    const UI::GUIListItem* first = MemberList()->GetItem(0);
    // Sorting by level ascending leaves these three in the order they already have. The same
    // element count and the same first row show that the rows were filled again and not made anew.
    Click(390112);
    EXPECT_EQ(CountElements(window->GetFrame()), before);
    EXPECT_EQ(MemberList()->GetItem(0), first);
    EXPECT_EQ(RowName(0), L"Ann");
}

TEST_F(ConsortiaUITest, RowsBelowARemovalKeepTheirNames) {
    Join({Member("Hero", 6, 50, 0), Member("Ann", 1, 10, 0), Member("Bob", 1, 20, 0),
          Member("Cid", 4, 30, 0)});
    guild->RemoveMember("Ann");
    EXPECT_EQ(ShownNames(), (std::vector<std::wstring>{L"Hero", L"Bob", L"Cid"}));

    // Cid was row 3 and moved up to row 2. The click has to resolve to the member now shown there,
    // which the name in the removal record, from byte 8, confirms.
    ClickRow(2);
    EXPECT_TRUE(Find("MenuWin")->visible);
    EXPECT_TRUE(Find("Promote")->IsEnable()) << "Cid, duty 4, under a chairman";
    ASSERT_TRUE(Click(390502));
    const std::vector<Bytes> removals = SentOfType(MSG_CONSORTIA_MEMBER_DEL);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(removals[0].data() + 8), "Cid");
}

TEST_F(ConsortiaUITest, TheMenuFollowsBothDuties) {
    // A promotion must leave the member below the player's own duty: under 6, duty 4 can rise to
    // 5, but 5 cannot rise to 6. A member of duty 1 cannot be demoted. Own duty 4 can remove
    // someone lower but neither promote nor demote, and own duty 1 can do none of the three.
    const struct {
        int32_t own;
        int32_t member;
        bool promote;
        bool demote;
        bool remove;
    } cases[] = {
        {6, 1, true, false, true},  {6, 4, true, true, true},    {6, 5, false, true, true},
        {5, 3, true, true, true},   {5, 4, false, true, true},   {5, 1, true, false, true},
        {4, 1, false, false, true}, {4, 4, false, false, false}, {1, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << ", member " << c.member);
        // The list keeps repeats, so without clearing it the clicks on rows 0 and 1 would land on
        // the members of the first case.
        guild->ClearMembers();
        Join({Member("Hero", c.own, 50, 0), Member("Ann", c.member, 10, 0)});
        ClickRow(1);
        EXPECT_EQ(Find("Promote")->IsEnable(), c.promote);
        EXPECT_EQ(Find("Degrade")->IsEnable(), c.demote);
        EXPECT_EQ(Find("DelBtn")->IsEnable(), c.remove);
        EXPECT_TRUE(Find("DelBtn")->visible);
        EXPECT_FALSE(Find("ExitCon")->visible);
        EXPECT_TRUE(Find("PrivateSpeak")->IsEnable());
    }

    // Hero has duty 1 from the last case, so this also shows that leaving needs no rank. On the
    // own row the leave button takes the place of the remove button.
    ClickRow(0);
    EXPECT_TRUE(Find("ExitCon")->visible) << "own row";
    EXPECT_TRUE(Find("ExitCon")->IsEnable());
    EXPECT_FALSE(Find("DelBtn")->visible);
    EXPECT_FALSE(Find("PrivateSpeak")->IsEnable());
}

TEST_F(ConsortiaUITest, ARowClickAsksWhetherTheMemberIsInATeam) {
    Join({Member("Hero", 6, 50, 0), Member("Ann", 1, 10, 0)});
    // The own row is clicked first, so the single query found later can only come from the click
    // on Ann.
    ClickRow(0);
    EXPECT_TRUE(SentOfType(MSG_TEAMINFO).empty()) << "not for the own row";
    ClickRow(1);
    const std::vector<Bytes> queries = SentOfType(MSG_TEAMINFO);
    ASSERT_EQ(queries.size(), 1u);
    ASSERT_EQ(queries[0].size(), 72u);
    EXPECT_EQ(queries[0][4], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(queries[0].data() + 5), "Ann");
    EXPECT_FALSE(Find("TeamInvite")->IsEnable()) << "until the answer";
    // The test supplies the answer itself; until then the invite button stays disabled, since its
    // text and state depend on whether the member has a team.
    window->SetTeamButtonState(2);
    EXPECT_TRUE(Find("TeamInvite")->IsEnable());
    EXPECT_EQ(Find("TeamInvite")->GetText(), Msg("TeamReq"));
}

TEST_F(ConsortiaUITest, LastLoginInItsLargestWholeUnit) {
    const std::wstring label = Msg("LastLoginTime") + L": ";
    // The limits fall on whole units, with a month of 30 days and a year of 365. 43199 minutes is
    // one short of 30 * 1440 and gives 29 days. 525599 / 43200 gives 12 whole months, because
    // twelve such months are 360 days and the year starts at 525600.
    const struct {
        uint32_t minutes;
        std::wstring text;
    } cases[] = {
        {0, label + L"<1" + Msg("Hour")},       {59, label + L"<1" + Msg("Hour")},
        {60, label + L"1" + Msg("Hour")},       {1440, label + L"1" + Msg("Day")},
        {43199, label + L"29" + Msg("Day")},    {43200, label + L"1" + Msg("Mouth")},
        {525599, label + L"12" + Msg("Mouth")}, {525600, label + L"1" + Msg("Year")},
    };
    for (const auto& c : cases) EXPECT_EQ(LastLoginText(c.minutes), c.text) << c.minutes;

    Join({Member("Hero", 6, 50, 0), Member("Ann", 1, 10, -1, 1440), Member("Bob", 1, 10, 0)});
    ClickRow(1);
    const std::wstring shown = Find("Description")->GetText();
    EXPECT_NE(shown.find(label + L"1" + Msg("Day")), std::wstring::npos) << "offline a day";
    // Bob has 0 minutes like the first case above, but he is online, so the text says so instead
    // of giving a time under an hour.
    ClickRow(2);
    EXPECT_NE(Find("Description")->GetText().find(label + Msg("Online")), std::wstring::npos);
}

TEST_F(ConsortiaUITest, ChairAndLeaveAskThroughTheConfirmationBox) {
    Join({Member("Hero", 6, 50, 0), Member("Ann", 5, 10, 0)});
    MessageBoxUI* box = MessageBoxUI::Find();

    ClickRow(1);
    ASSERT_TRUE(Find("ChangeChairman")->IsEnable());
    ASSERT_TRUE(Click(390166));
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, MSGBOX_CHANGE_CHAIRMAN);
    // The window remembers the candidate by name, so the question stays about Ann even when
    // another row is clicked while the box is open.
    EXPECT_EQ(window->chairCandidate, "Ann");
    EXPECT_EQ(std::wstring(box->GetMainText()->GetText()), L"Change Chairman?");

    // A second question waits for the first.
    ClickRow(0);
    // The box is still shown, so this click must leave its code alone. Once the box is hidden, the
    // same click puts the leave question.
    Click(390167);
    EXPECT_EQ(box->code, MSGBOX_CHANGE_CHAIRMAN);
    box->Show(false);
    Click(390167);
    EXPECT_EQ(box->code, MSGBOX_GUILD_LEAVE);
    EXPECT_EQ(std::wstring(box->GetMainText()->GetText()), Msg("DetachConsortia"));
}

TEST_F(ConsortiaUITest, TheBoxesSendTheirTextCutToItsField) {
    Join({Member("Hero", 6, 50, 0)});
    // Fills in the box's edit field without showing the box; opening it is left to the caller.
    const auto type = [&](const char* boxName, const std::wstring& text) {
        UI::IGUIElement* box = g_pGUIManager->GetElementByName(boxName, true);
        box->GetChildByName("InputEdt", true)->SetText(text.c_str());
        return box;
    };

    // An empty guild name is refused and the box stays.
    UI::IGUIElement* nameBox = type("InputNameMsgBox", L"");
    nameBox->SetVisible(true);
    Click(390206);
    EXPECT_TRUE(nameBox->visible);
    EXPECT_TRUE(SentOfType(MSG_CONSORTIA_CREATE).empty());

    ASSERT_TRUE(Click(390165));
    UI::IGUIElement* proclaimBox = type("ProclaimMsgBox", std::wstring(200, L'p'));
    EXPECT_TRUE(proclaimBox->visible);
    Click(390306);
    EXPECT_FALSE(proclaimBox->visible);
    const std::vector<Bytes> texts = SentOfType(MSG_CONSORTIA_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    // Of 200 letters 127 arrive, and strlen finds the end, so the text is terminated within 128
    // bytes.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(texts[0].data() + 8)), 127u);

    Click(390164);
    type("IniviteMsgBox", std::wstring(40, L'n'));
    Click(390406);
    const std::vector<Bytes> invites = SentOfType(MSG_CONSORTIA_INVITE);
    ASSERT_EQ(invites.size(), 1u);
    // The name field runs from byte 8 to 39, with the guild's name right behind it at 40. Of 40
    // letters 31 remain; a field filled without its terminating zero would give 32 here.
    EXPECT_EQ(strnlen(reinterpret_cast<const char*>(invites[0].data() + 8), 32), 31u);
    EXPECT_STREQ(reinterpret_cast<const char*>(invites[0].data() + 40), "Wolves");
}

TEST_F(ConsortiaUITest, ABoxDraggedOffTheScreenComesBack) {
    UI::IGUIElement* box = g_pGUIManager->GetElementByName("ProclaimMsgBox", true);
    box->SetPosition(-40.0f, 900.0f);
    // The notice stands for the end of a drag and makes the window bring the box back. From -40
    // the left edge goes to exactly 0, so the box moves no further than it must.
    Notify(box, UI::WindowMoved);
    const UI::GUIRect rect = box->GetAbsoluteRect();
    const UI::GUIRect screen = g_pGUIManager->GetRect();
    EXPECT_EQ(rect.left, 0.0f);
    EXPECT_LE(rect.bottom, screen.bottom);
}

// The scripts' view of the guild's one altar (id 1, level 1) with the player's offering to it.
class OneAltar : public UI::IScriptGuildAltars {
public:
    // Keeps a reference and no copy of the player, who must outlive this object.
    explicit OneAltar(const CPlayer& player) : player_(player) {}
    bool GetAltar(int32_t index, UI::ScriptAltar& out) override {
        if (index != 0) return false;
        // The offering is looked up at every call, so a later change to the player's altars shows
        // the next time the page asks. An altar without an entry counts as 0.
        const auto offered = player_.altars.find(1);
        out = {1, 1, offered != player_.altars.end() ? offered->second : 0};
        return true;
    }

private:
    const CPlayer& player_;
};

TEST_F(ConsortiaUITest, TheBuildingPageShowsTheOfferingsAsTheyAreRead) {
    OneAltar altar(player);
    // Clears the shared pointer on every way out, including a failed assertion. It is declared
    // after the altar and so destroyed before it, which keeps the scripts from holding a dead
    // object.
    struct Installed {
        explicit Installed(OneAltar& piece) { UI::GetScriptGame().guildAltars = &piece; }
        ~Installed() { UI::GetScriptGame().guildAltars = nullptr; }
    } installed(altar);
    guild->altars = {{1, 1}};
    window->ShowGuild(*guild);
    const auto* text = dynamic_cast<UI::GUIText*>(Find("BuildinfoText"));
    ASSERT_NE(text, nullptr);
    const std::wstring offered = Msg("CurOblation") + L":40";
    auto shows = [&] {
        const std::vector<std::wstring>& lines = text->GetLines();
        return std::find(lines.begin(), lines.end(), offered) != lines.end();
    };
    // The offering must not show yet, or finding it at the end would prove nothing.
    ASSERT_FALSE(shows());

    // Filling the map tells the window nothing; the event does. The data has to be in place first,
    // because the page reads it while handling the event.
    player.altars = {{1, 40}};
    WorldEvents().Raise(GuildChanged{GuildOfferingsRead{}});
    EXPECT_TRUE(shows());
}

}  // namespace
