// The relation window from the content's layout over the fake engine: its lists, rows and order,
// the selections, the buttons and boxes, the requests it sends and the guild page's duties.
#include "windows/social/relation_ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_edit.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/prentice.h"
#include "windows/social/relation_rows.h"
#include "windows/social/special_msg_ui.h"
#include "windows/window_test_support.h"
#include "world/consortia.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Names = std::vector<std::string>;

// The hero is registered under this id in SetUp, and the same value is expected as the 32-bit
// sender at offset 4 of the team invitation and of the guild removal.
constexpr int32_t kOwnId = 7;

// Expected texts go through the loaded table, so the tests hold whatever language the content has.
// It needs the table that SetUp loads.
std::wstring Msg(const char* key) { return TextTable::Instance()->GetMessage(key); }

// A message begins with its own size at offset 0 and its type at offset 2, both 16 bits. The rest
// stays zero, so comparing whole vectors also proves that the window left the unnamed bytes empty.
Bytes Record(uint16_t type, uint16_t size) {
    Bytes m(size, 0);
    std::memcpy(m.data(), &size, 2);
    std::memcpy(m.data() + 2, &type, 2);
    return m;
}
// Writes no terminator: the zeros from Record end the text, provided it is shorter than its field.
// Nothing here checks the bounds, so the caller must keep the offset plus the length inside the
// message.
void PutText(Bytes& m, size_t at, const std::string& text) {
    std::memcpy(m.data() + at, text.data(), text.size());
}

// The asking player's name is at 4, the wanted one at 36 and the list at 68: 0 for friends, 1 for
// enemies. Each name therefore has 32 bytes, 4 to 35 and 36 to 67.
Bytes RelationRequest(const std::string& name, uint8_t list) {
    Bytes m = Record(MSG_RELATION_REQUEST, 70);
    PutText(m, 4, "Hero");
    PutText(m, 36, name);
    m[68] = list;
    return m;
}
// The change and the answer share their layout: a name and a byte.
Bytes RelationName(uint16_t type, const std::string& name, uint8_t value) {
    // The name takes bytes 4 to 35 and the value byte 36. Deleting a friend sends 0 in a change; a
    // response carries 1 for yes and 0 for no.
    Bytes m = Record(type, 38);
    PutText(m, 4, name);
    m[36] = value;
    return m;
}
// The name starts at 12, so bytes 4 to 11 are expected to be zero. The remaining 32 bytes are the
// name's.
Bytes RepInvitation(const std::string& name) {
    Bytes m = Record(_MSG_REPETITION_INVITE_OK, 44);
    PutText(m, 12, name);
    return m;
}
// Carries the sender twice, as the id at 4 and as the name at 8; the invited player's name comes
// at 72.
Bytes TeamInvitation(const std::string& name) {
    Bytes m = Record(MSG_TEAM, 136);
    const int32_t id = kOwnId;
    std::memcpy(m.data() + 4, &id, 4);
    PutText(m, 8, "Hero");
    PutText(m, 72, name);
    return m;
}

// The three shown values have fixed places: camp, profession, line. The level goes into the sort
// key. snprintf cuts a long name and terminates it, so a name that fills its whole field has to be
// built by hand, as one test below does.
RelationRecord Person(const char* name, bool online, uint16_t level, uint16_t camp = 0,
                      uint16_t profession = 1, uint16_t line = 0) {
    RelationRecord record{};
    std::snprintf(record.name, sizeof record.name, "%s", name);
    record.online = online ? 1 : 0;
    record.shownValues[0] = camp;
    record.shownValues[1] = profession;
    record.shownValues[2] = line;
    record.sortKey = level;
    return record;
}

// Level and state live in the raw extra bytes: the level in the first two, the state at kStateAt.
// The tests use state 0 for offline, 1 for online and 2 for invited. The profession stays zero,
// which is why the rows below show the text of key "0".
MemberEntry Member(const char* name, uint8_t state, uint16_t level) {
    MemberEntry member{};
    std::snprintf(member.name, sizeof member.name, "%s", name);
    std::memcpy(member.extra, &level, 2);
    member.extra[RepMemberInfo::kStateAt] = state;
    return member;
}

// Runs the window against a fake GUI and a fake client. The tests change the hero's data or raise
// an event, click through the helpers, then look at the rows, the message box, the notices and
// net.sent.
class RelationUITest : public ::testing::Test {
protected:
    // The order matters: the GUI, client and text table come first, then the hero and the base
    // layouts, and the windows last, since they are initialised from all of these.
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        ASSERT_TRUE(TextTable::Instance()->Load());
        LoadMapNames();
        // The registry keeps the hero; MainPlayer and the fixture's pointer merely refer to him.
        // ReleaseAll in TearDown ends his life, so neither may be used after it.
        hero = GetMainModuleState().registry.AddPlayer(kOwnId, "Hero", 0.0f, 0.0f, 1);
        MainPlayer = hero;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        ASSERT_TRUE(MessageBoxUI::GetInstance()->Init());
        worldtest::MakeNoticeFeed();
        // Creates the chat window, because the whisper button hands the chosen name to it and the
        // test reads it back through Find.
        CChatUI::GetInstance();
        window = CRelationUI::GetInstance();
        ASSERT_TRUE(window->Init());
        window->SetPlayer(hero);
    }
    // Undoes SetUp so that the next test starts with new singletons. The windows go first, while
    // the GUI, the client and the hero are still there, and the global pointers are cleared at the
    // end.
    void TearDown() override {
        CRelationUI::DestroyInstance();
        CChatUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        MessageBoxUI::DestroyInstance();
        InterfaceMgr::Release();
        delete TextTable::Instance();
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }

    // Searches the whole tree, so an id is found however deep it is nested. Most helpers below use
    // the result unchecked and therefore need an id that the layouts contain.
    UI::IGUIElement* Element(int32_t id) { return fixture.gui->GetElementById(id, true); }
    // Gives null when the element is not a list box.
    UI::GUIListBox* List(int32_t id) { return dynamic_cast<UI::GUIListBox*>(Element(id)); }
    bool Enabled(int32_t id) { return Element(id)->IsEnable(); }
    bool Visible(int32_t id) { return Element(id)->visible; }
    // Hands the click straight to the window, past any hit test and past the button's enabled
    // state. This lets a test press a disabled button and check that the window itself refuses to
    // act.
    void Click(int32_t id) {
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.caller = Element(id);
        event.guiKind = UI::Clicked;
        window->OnEvent(&event);
    }
    // The player's click on a row, as the list box hears it.
    void ClickRow(int32_t list, int32_t row) {
        // The event goes to the list box and not to the window, so the list sets its active row
        // first and the window reacts to the list's own notice. The item is the caller, which
        // tells the list which row was hit.
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.caller = List(list)->GetItem(row);
        event.guiKind = UI::ItemClicked;
        List(list)->OnEvent(&event);
    }
    void Type(int32_t edit, const std::wstring& text) { Element(edit)->SetText(text.c_str()); }
    // The texts of a row, in the order they were made (the portrait shows no text).
    std::vector<std::wstring> RowTexts(int32_t list, int32_t row) {
        // Walks the children until GetChild gives null, leaving out the highlight and whatever has
        // no text. A missing portrait therefore goes unnoticed here; the child counts in the
        // colour test cover it.
        std::vector<std::wstring> texts;
        UI::GUIListItem* item = List(list)->GetItem(row);
        for (size_t i = 0; UI::IGUIElement* child = item->GetChild(i); ++i)
            if (child != item->GetHighlight() && !child->IsTextEmpty()) texts.push_back(child->GetText());
        return texts;
    }
    std::vector<std::wstring> Notices() { return worldtest::NoticeLines(); }
    MessageBoxUI& Box() { return *MessageBoxUI::Find(); }
    // A friend or an enemy the server adds to the player's lists.
    void AddFriend(const RelationRecord& record) {
        // The record enters the player's list before the event is raised, so a listener that reads
        // the list already finds it there. Nothing here filters repeated names: that is left to
        // the rows.
        hero->relations.friends.push_back(record);
        WorldEvents().Raise(RelationsChanged{FriendAdded{record}});
    }
    void AddEnemy(const RelationRecord& record) {
        hero->relations.enemies.push_back(record);
        WorldEvents().Raise(RelationsChanged{EnemyAdded{record}});
    }

    uitest::GUIFixture fixture;
    FakeNetClient net;
    CPlayer* hero = nullptr;
    CRelationUI* window = nullptr;
};

// Online players come before offline ones and higher levels first within each group. High (40)
// precedes Low (10), and Away comes last in spite of level 90.
TEST_F(RelationUITest, EntriesWhileHiddenAreKeptAndShowSortedWithOneRowPerName) {
    AddFriend(Person("Low", true, 10));
    AddFriend(Person("Away", false, 90));
    AddFriend(Person("High", true, 40));
    // A second entry of a name is kept as well, whether the window shows or not.
    AddFriend(Person("Low", true, 10));
    EXPECT_TRUE(window->GetFriendRows().empty());
    EXPECT_EQ(List(CRelationUI::kFriendList)->GetItemCount(), 0);

    window->Show(true);
    EXPECT_EQ(window->GetFriendRows(), (Names{"High", "Low", "Away"}));
    EXPECT_EQ(List(CRelationUI::kFriendList)->GetItemCount(), 3);
    EXPECT_EQ(hero->relations.friends.size(), 4u);
    // A known name gets no second row and its row does not move, even though this entry is online.
    // New is added at the end, giving six records but four rows.
    AddFriend(Person("Away", true, 1));
    AddFriend(Person("New", false, 1));
    EXPECT_EQ(window->GetFriendRows(), (Names{"High", "Low", "Away", "New"}));
    EXPECT_EQ(hero->relations.friends.size(), 6u);
    // A new row leaves none selected.
    EXPECT_EQ(List(CRelationUI::kFriendList)->GetActive(), -1);
}

// Covers the three row layouts: friends and dungeon team members with up to four texts, enemies
// with the name alone.
TEST_F(RelationUITest, RowsShowNameProfessionLevelLineOrStateInTheirColours) {
    window->Show(true);
    AddFriend(Person("Ann", true, 30, 1, 3, 0));
    AddFriend(Person("Bob", false, 12, 0, 0));
    AddEnemy(Person("Foe", false, 5));
    for (const MemberEntry& m : {Member("On", 1, 20), Member("Off", 0, 50), Member("Asked", 2, 9)})
        window->AddRepMember(m);

    const std::wstring level = L" " + Msg("Level2");
    const std::wstring line0 = GetMapNameText(0);
    // If the map's name equalled the offline text, the third column could not tell an online
    // friend from an offline one and the checks below would prove nothing.
    ASSERT_NE(line0, Msg("Offline"));
    EXPECT_EQ(RowTexts(CRelationUI::kFriendList, 0),
              (std::vector<std::wstring>{L" Ann", Msg("3"), line0, L"30" + level}));
    EXPECT_EQ(RowTexts(CRelationUI::kFriendList, 1),
              (std::vector<std::wstring>{L" Bob", Msg("0"), Msg("Offline"), L"12" + level}));
    // An enemy's name has no leading space, unlike the names in the other lists.
    EXPECT_EQ(RowTexts(CRelationUI::kEnemyList, 0), (std::vector<std::wstring>{L"Foe"}));
    // Offline members show neither level nor portrait; invited ones wait for confirmation.
    EXPECT_EQ(RowTexts(CRelationUI::kRepList, 1),
              (std::vector<std::wstring>{L" Off", Msg("0"), Msg("Offline")}));
    EXPECT_EQ(RowTexts(CRelationUI::kRepList, 2),
              (std::vector<std::wstring>{L" Asked", Msg("0"), Msg("WaitSure"), L"9" + level}));

    // The child count tells the layouts apart: 6 is the highlight, four texts and a portrait; 4 is
    // an offline member without level and portrait; 2 is an enemy's highlight and name.
    struct Case {
        int32_t list;
        int32_t row;
        Color colour;
        size_t children;  // the highlight, the texts and a portrait
    } cases[] = {
        {CRelationUI::kFriendList, 0, kRelationRowOnline, 6},
        {CRelationUI::kFriendList, 1, kRelationRowGrey, 6},
        {CRelationUI::kEnemyList, 0, kRelationRowGrey, 2},
        {CRelationUI::kRepList, 0, kRelationRowOnline, 6},
        {CRelationUI::kRepList, 1, kRelationRowGrey, 4},
        {CRelationUI::kRepList, 2, kRelationRowOnline, 6},
    };
    for (const Case& c : cases) {
        UI::GUIListItem* item = List(c.list)->GetItem(c.row);
        size_t children = 0;
        // Counts every child, with or without text, while the colour is compared just for those
        // showing text, as the highlight and the portrait have none.
        for (; item->GetChild(children) != nullptr; ++children) {
            UI::IGUIElement* child = item->GetChild(children);
            if (child->IsTextEmpty()) continue;
            EXPECT_EQ(child->fontColor.fr, c.colour.fr) << c.list << " " << c.row;
            EXPECT_EQ(child->fontColor.fg, c.colour.fg) << c.list << " " << c.row;
        }
        EXPECT_EQ(children, c.children) << c.list << " " << c.row;
    }
}

// The states sort as 1, 0, 2, with the level descending inside each, so On2 (60) precedes On (5)
// and Off2 (40) precedes Off (10). Odd, with the unknown state 7, is left out of the rows and of
// the member list, despite having the highest level.
TEST_F(RelationUITest, TheDungeonTeamShowsOnlineThenOfflineThenInvitedByLevel) {
    for (const MemberEntry& m : {Member("Wait", 2, 30), Member("Off", 0, 10), Member("Odd", 7, 99),
                                 Member("On", 1, 5), Member("Off2", 0, 40), Member("On2", 1, 60)})
        window->AddRepMember(m);
    hero->dungeonTeam.leader = 1;
    window->Show(true);
    EXPECT_EQ(window->GetRepRows(), (Names{"On2", "On", "Off2", "Off", "Wait"}));
    EXPECT_EQ(window->GetRepMembers(), (Names{"On2", "On", "Off2", "Off", "Wait"}));
    EXPECT_TRUE(Enabled(CRelationUI::kRepInvite));
    EXPECT_TRUE(Enabled(CRelationUI::kRepRemove));

    // The leader cannot remove himself; another player enables nothing.
    window->AddRepMember(Member("Hero", 1, 1));
    // A member added while the window shows goes to the end, so Hero is in row 5 behind the
    // invited player, although he is online.
    ClickRow(CRelationUI::kRepList, 5);
    EXPECT_FALSE(Enabled(CRelationUI::kRepRemove));
    ClickRow(CRelationUI::kRepList, 0);
    EXPECT_TRUE(Enabled(CRelationUI::kRepRemove));
    // The right to invite and remove is looked up when a row is clicked, so the click after this
    // change is what turns both buttons off.
    hero->dungeonTeam.leader = 0;
    ClickRow(CRelationUI::kRepList, 1);
    EXPECT_FALSE(Enabled(CRelationUI::kRepInvite));
    EXPECT_FALSE(Enabled(CRelationUI::kRepRemove));
}

// The cases cover other case, a prefix, a trailing space and the empty name. The 17-letter name is
// the longest that still leaves room for a terminator in the 18-byte field.
TEST_F(RelationUITest, EnemiesMatchByExactBytes) {
    AddEnemy(Person("Foe", false, 1));
    AddEnemy(Person("abcdefghijklmnopq", false, 1));
    struct Case {
        const char* name;
        bool enemy;
    } cases[] = {{"Foe", true},
                 {"foe", false},
                 {"FOE", false},
                 {"Fo", false},
                 {"Foe ", false},
                 {"", false},
                 {"abcdefghijklmnopq", true}};
    for (const Case& c : cases) EXPECT_EQ(hero->relations.IsEnemy(c.name), c.enemy) << c.name;
}

// All 18 bytes are letters and no terminator follows, so a reader that looks for a zero would run
// on into the record's next members. The row must hold exactly 18 letters.
TEST_F(RelationUITest, ANameFillingItsFieldIsReadWithinIt) {
    RelationRecord full{};
    std::memset(full.name, 'N', sizeof full.name);
    full.online = 1;
    window->Show(true);
    AddFriend(full);
    EXPECT_EQ(window->GetFriendRows(), (Names{std::string(18, 'N')}));
    EXPECT_TRUE(hero->relations.IsEnemy(std::string(18, 'N')) == false);
}

TEST_F(RelationUITest, TakingASelectionRemovesItsRowAndEveryEntryOfItsName) {
    window->Show(true);
    for (const char* name : {"Ann", "Bob", "Ann"}) AddFriend(Person(name, true, 1));
    // With nothing selected, taking gives an empty name and leaves the three records alone.
    EXPECT_EQ(window->TakeSelectedFriend(), "");
    EXPECT_EQ(hero->relations.friends.size(), 3u);

    // Both Ann records share row 0. Taking it must remove the two of them, or the name would come
    // back at the next rebuild of the rows.
    ClickRow(CRelationUI::kFriendList, 0);
    EXPECT_EQ(window->GetSelectedFriend(), "Ann");
    EXPECT_EQ(window->TakeSelectedFriend(), "Ann");
    EXPECT_EQ(window->GetFriendRows(), (Names{"Bob"}));
    ASSERT_EQ(hero->relations.friends.size(), 1u);
    EXPECT_STREQ(hero->relations.friends[0].name, "Bob");
    // The selection goes with its row; it does not pass to Bob, who now stands in its place.
    EXPECT_EQ(window->GetSelectedFriend(), "");
}

// Both friends have level 9, so being online alone puts On in row 0. Deleting works for either of
// them, while whispering and teaming need the friend online.
TEST_F(RelationUITest, AFriendRowsClickEnablesItsButtonsByItsState) {
    window->Show(true);
    AddFriend(Person("On", true, 9));
    AddFriend(Person("Off", false, 9));
    const int32_t buttons[] = {CRelationUI::kDeleteFriend, CRelationUI::kWhisperFriend,
                               CRelationUI::kTeamFriend};
    for (int32_t id : buttons) EXPECT_FALSE(Enabled(id)) << id;
    ClickRow(CRelationUI::kFriendList, 0);
    for (int32_t id : buttons) EXPECT_TRUE(Enabled(id)) << id;
    ClickRow(CRelationUI::kFriendList, 1);
    EXPECT_TRUE(Enabled(CRelationUI::kDeleteFriend));
    EXPECT_FALSE(Enabled(CRelationUI::kWhisperFriend));
    EXPECT_FALSE(Enabled(CRelationUI::kTeamFriend));
    // A new list waits for a new selection.
    window->Refresh();
    // Refresh rebuilds the rows and drops the selection, so even the delete button goes off.
    for (int32_t id : buttons) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(window->AreFriendSelectionButtonsEnabled());
}

TEST_F(RelationUITest, TheFriendButtonsSendTheirRequests) {
    window->Show(true);
    AddFriend(Person("Ann", true, 9));
    // Empties the record of requests so that the checks below see what the clicks send and nothing
    // earlier.
    net.sent.clear();
    // Nothing selected: nothing goes.
    for (int32_t id : {CRelationUI::kDeleteFriend, CRelationUI::kWhisperFriend, CRelationUI::kTeamFriend})
        Click(id);
    EXPECT_TRUE(net.sent.empty());
    EXPECT_TRUE(CChatUI::Find()->GetWhisperName().empty());

    ClickRow(CRelationUI::kFriendList, 0);
    Click(CRelationUI::kWhisperFriend);
    EXPECT_EQ(CChatUI::Find()->GetWhisperName(), L"Ann");
    Click(CRelationUI::kTeamFriend);
    Click(CRelationUI::kDeleteFriend);
    // Two requests for three clicks: the whisper sends nothing and just sets the chat window's
    // name. The team invitation goes before the deletion because the deletion takes the selected
    // row away.
    EXPECT_EQ(net.sent,
              (std::vector<Bytes>{TeamInvitation("Ann"), RelationName(MSG_RELATION_CHANGE, "Ann", 0)}));
    // The friend leaves the local list at once, without waiting for an answer from the server.
    EXPECT_TRUE(hero->relations.friends.empty());
}

// Each name box's prompt is laid out one pixel wide and widened by the window: its text must be
// laid out at the width it shows at, not a character a line.
TEST_F(RelationUITest, TheNameBoxesPromptsRunAcrossTheBox) {
    // Two of the boxes use the same name for their prompt, so each prompt is looked up among the
    // direct children of its own box.
    const std::pair<int32_t, const char*> prompts[] = {
        {120500, "InputEdtText"}, {120900, "InputEdtText1"}, {450200, "InputEdtText1"}};
    for (const auto& [box, name] : prompts) {
        ASSERT_NE(Element(box), nullptr) << box;
        UI::IGUIElement* prompt = Element(box)->GetChildByName(name, false);
        ASSERT_NE(prompt, nullptr) << box;
        // Measures the laid-out text and not the element, because widening the element alone would
        // leave the text wrapped at the old width.
        EXPECT_GE(prompt->textRect.Width(), 140.0f) << box;
    }
}

TEST_F(RelationUITest, TheNameBoxesAskOrTellWhyNot) {
    window->Show(true);
    AddFriend(Person("Ann", true, 9));
    window->AddRepMember(Member("Cid", 1, 9));
    // Puts the hero in a team with places left, one of five taken, so that the invitation cases
    // depend on the name alone.
    hero->dungeonTeam.state = DungeonTeam::kInTeam;
    hero->dungeonTeam.maxMembers = 5;
    net.sent.clear();
    // Each case opens a name box, types into its edit and presses its OK button. A name already
    // listed gives a notice and leaves the box open; a new name gives a request and closes it. The
    // hero's own name closes it with neither.
    struct Case {
        const char* label;
        int32_t open, box, edit, ok;
        std::wstring typed;
        std::vector<Bytes> sent;
        std::vector<std::wstring> notices;
        bool boxStays;
    } cases[] = {
        {"a friend already listed",
         CRelationUI::kAddFriend,
         120500,
         120502,
         CRelationUI::kFriendOk,
         L"Ann",
         {},
         {L"Ann" + Msg("IsYourFriend")},
         true},
        {"a new friend",
         CRelationUI::kAddFriend,
         120500,
         120502,
         CRelationUI::kFriendOk,
         L"Bob",
         {RelationRequest("Bob", 0)},
         {},
         false},
        {"oneself", CRelationUI::kAddFriend, 120500, 120502, CRelationUI::kFriendOk, L"Hero", {}, {}, false},
        {"an enemy",
         CRelationUI::kAddEnemy,
         120900,
         120902,
         CRelationUI::kEnemyOk,
         L"Foe",
         {RelationRequest("Foe", 1)},
         {},
         false},
        {"a dungeon-team member already listed",
         CRelationUI::kRepInvite,
         450200,
         450202,
         CRelationUI::kRepInviteOk,
         L"Cid",
         {},
         {L"Cid" + Msg("IsInGroup")},
         true},
        {"a new dungeon-team member",
         CRelationUI::kRepInvite,
         450200,
         450202,
         CRelationUI::kRepInviteOk,
         L"Dee",
         {RepInvitation("Dee")},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        net.sent.clear();
        // The notice feed keeps its lines from case to case, so the count taken here marks where
        // this case's own lines begin.
        const size_t noticesBefore = Notices().size();
        Click(c.open);
        ASSERT_TRUE(Visible(c.box));
        Type(c.edit, c.typed);
        Click(c.ok);
        EXPECT_EQ(net.sent, c.sent);
        const std::vector<std::wstring> notices = Notices();
        EXPECT_EQ(
            std::vector<std::wstring>(notices.begin() + static_cast<long>(noticesBefore), notices.end()),
            c.notices);
        EXPECT_EQ(Visible(c.box), c.boxStays);
        // The edit is emptied whether the name was accepted or refused, so the next opening starts
        // blank.
        EXPECT_TRUE(Element(c.edit)->IsTextEmpty());
        // Closes the box that a refusal left open; otherwise the next case would find it visible
        // without its button having done anything.
        Element(c.box)->SetVisible(false);
    }
    // A name longer than the field is cut to fit it.
    net.sent.clear();
    // A request's name field has 32 bytes and the last one must stay zero, so 31 of the 40 letters
    // go out. They fill bytes 36 to 66, leaving 67 as the terminator and 68 for the list.
    Click(CRelationUI::kAddEnemy);
    Type(120902, std::wstring(40, L'x'));
    Click(CRelationUI::kEnemyOk);
    EXPECT_EQ(net.sent, (std::vector<Bytes>{RelationRequest(std::string(31, 'x'), 1)}));
}

// The loop value serves twice: it chooses the button to press and is the byte expected in the
// response, 1 for OK and 0 for cancel.
TEST_F(RelationUITest, ThePromptAnswersTheAskingPlayer) {
    for (uint8_t answer : {1, 0}) {
        net.sent.clear();
        window->ShowPrompt(L"Bob");
        EXPECT_TRUE(Visible(120600));
        EXPECT_EQ(Element(CRelationUI::kPromptName)->GetText(), L"Bob");
        Click(answer ? CRelationUI::kPromptOk : CRelationUI::kPromptCancel);
        EXPECT_EQ(net.sent, (std::vector<Bytes>{RelationName(MSG_RELATION_RESPONSE, "Bob", answer)}));
        EXPECT_FALSE(window->IsPromptShown());
        // The name must be gone after either answer, so that a later prompt cannot answer for the
        // previous player.
        EXPECT_TRUE(Element(CRelationUI::kPromptName)->IsTextEmpty());
    }
}

// The online member sorts first, so row 0 is Online and row 1 is Gone; row -1 stands for no
// selection. The two refusals share one box and text, and neither puts a name into it.
TEST_F(RelationUITest, RemovingFromTheDungeonTeamAsksOnlyForAnOfflineMember) {
    window->Show(true);
    window->AddRepMember(Member("Online", 1, 9));
    window->AddRepMember(Member("Gone", 0, 9));
    struct Case {
        const char* label;
        int32_t row;
        int32_t code;
        std::wstring text;
        const char* name;
    } cases[] = {
        {"nothing selected", -1, CRelationUI::kRemovalRefusedBox, Msg("DelError"), ""},
        {"an online member", 0, CRelationUI::kRemovalRefusedBox, Msg("DelError"), ""},
        {"an offline member", 1, MSGBOX_REPETITION_REMOVE, Msg("SureDelRepMem"), "Gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The box is one object shared by all cases. Hiding it and clearing its name keeps the
        // previous case's state from passing for this one's result.
        Box().Show(false);
        std::memset(Box().name, 0, sizeof Box().name);
        window->SetActiveRepRow(c.row);
        Click(CRelationUI::kRepRemove);
        EXPECT_TRUE(Box().IsShown());
        EXPECT_EQ(Box().code, c.code);
        EXPECT_EQ(Box().GetMainText()->GetText(), c.text);
        EXPECT_STREQ(Box().name, c.name);
    }
    // Another question open: the button does nothing.
    Box().Open(MSGBOX_GUILD_LEAVE, MSGBOX_OK_CANCEL, L"?");
    Click(CRelationUI::kRepRemove);
    EXPECT_EQ(Box().code, MSGBOX_GUILD_LEAVE);
}

TEST_F(RelationUITest, TheGuildPagesQuestionsReplaceAnOpenOne) {
    // A chairman with another member in the guild may use each of the buttons tried below.
    hero->consortia = std::make_unique<Consortia>();
    hero->duty = ConsortiaMember::kChairman;
    ConsortiaMember ann;
    ann.SetName("Ann");
    hero->consortia->SetMember(ann);
    window->RefreshGuildInfo();
    // Sets the pick directly, without a click on a row; the box texts below take Ann's name from
    // it.
    window->SetSelectedMemberName("Ann");
    struct Case {
        int32_t button;
        int32_t code;
        std::wstring text;
    } cases[] = {
        {CRelationUI::kGuildRemove, MSGBOX_GUILD_MEMBER_REMOVE,
         Msg("Sure") + L"Ann" + Msg("RemoveConsortia")},
        {CRelationUI::kGuildDisband, MSGBOX_GUILD_DISBAND, Msg("DisbandConsortia")},
        {CRelationUI::kGuildLeave, MSGBOX_GUILD_LEAVE, Msg("leaveConsortia")},
        {129802, MSGBOX_GUILD_APPOINT,
         Msg("Sure") + L"Ann" + Msg("AppointAs") + Msg("To") + Msg("G4") + Msg("Question")},
        {CRelationUI::kGuildTeam, CRelationUI::kCloseOnlyBox, Msg("NotOnline")},
    };
    // A foreign question with a parameter of 5 is open before each click. The click must replace
    // the code and text and also reset the parameter, or the new question would carry the old
    // one's value.
    for (const Case& c : cases) {
        Box().Open(MSGBOX_TEAM_REQUEST, MSGBOX_OK, L"?");
        Box().p1 = 5;
        Click(c.button);
        EXPECT_EQ(Box().code, c.code) << c.button;
        EXPECT_EQ(Box().p1, 0) << c.button;
        EXPECT_EQ(Box().GetMainText()->GetText(), c.text) << c.button;
    }
    // The appointment is remembered by its button, 129802, whose question names the duty of text
    // "G4". The later click on the team button does not overwrite it.
    EXPECT_EQ(window->GetLastDutyButtonId(), 129802);
}

TEST_F(RelationUITest, TheGuildPagesButtonsFollowTheDuty) {
    // The order is that of the seven flags in each case: on[0] belongs to 120321 and on[6] to
    // 120328. A change to one list needs the same change in the other.
    const int32_t buttons[] = {120321, 120322, 120323, 120324, 120326, 120327, 120328};
    // The duty buttons need both a chairman (6) and someone else to appoint, so they stay off for
    // a chairman alone in his guild, whose seven page buttons are all on.
    struct Case {
        const char* label;
        int32_t duty;
        int32_t members;
        bool on[7];
        bool dutyButtons;
    } cases[] = {
        {"chairman", 6, 2, {1, 1, 1, 1, 1, 1, 1}, true},
        {"chairman alone", 6, 1, {1, 1, 1, 1, 1, 1, 1}, false},
        {"second duty", 4, 2, {0, 0, 1, 1, 1, 0, 1}, false},
        {"other duty", 2, 2, {0, 0, 1, 1, 0, 0, 1}, false},
        {"no guild", -1, 0, {0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A case with duty -1 stops here with no guild at all. The hero's duty field still holds
        // the previous case's 2, so the buttons go off because of the missing guild and not
        // because of the duty.
        hero->consortia.reset();
        if (c.duty >= 0) {
            hero->consortia = std::make_unique<Consortia>();
            hero->duty = static_cast<uint8_t>(c.duty);
            for (int32_t i = 0; i < c.members; ++i) {
                ConsortiaMember member;
                member.SetName(i == 0 ? "Hero" : "Ann");
                hero->consortia->SetMember(member);
            }
        }
        // The duty buttons change only for a chairman: start them off.
        for (int32_t id = CRelationUI::kFirstDutyButton; id <= CRelationUI::kLastDutyButton; ++id)
            Element(id)->SetEnable(false);
        window->RefreshGuildInfo();
        for (size_t i = 0; i < std::size(buttons); ++i) EXPECT_EQ(Enabled(buttons[i]), c.on[i]) << buttons[i];
        for (int32_t id = CRelationUI::kFirstDutyButton; id <= CRelationUI::kLastDutyButton; ++id)
            EXPECT_EQ(Enabled(id), c.dutyButtons) << id;
    }
}

TEST_F(RelationUITest, AGuildMemberIsInvitedOnlyWhileOnline) {
    hero->consortia = std::make_unique<Consortia>();
    ConsortiaMember ann;
    ann.SetName("Ann");
    // Zero counts as online here; the guild list test below uses -1 for a member who is offline.
    ann.online = 0;
    hero->consortia->SetMember(ann);
    window->SetSelectedMemberName("Ann");
    Click(CRelationUI::kGuildTeam);
    EXPECT_EQ(net.sent, (std::vector<Bytes>{TeamInvitation("Ann")}));
    // The invitation goes out without a question. A name that is not in the guild, such as Bob,
    // counts as offline.
    EXPECT_FALSE(Box().IsShown());
    EXPECT_FALSE(window->IsGuildMemberOnline("Bob"));
}

// The guild page lists the members by name with their duties, sets its texts from the guild, and
// a click on a row picks that member for the removal's box.
TEST_F(RelationUITest, TheGuildPageListsTheMembersAndARowPicksOne) {
    hero->duty = ConsortiaMember::kChairman;
    hero->consortia = std::make_unique<Consortia>();
    std::snprintf(hero->consortia->name, sizeof hero->consortia->name, "Oaks");
    hero->consortia->level = 3;
    hero->consortia->memberLimit = 40;
    // The members are stored as Hero, Bob, Ann to show that the list orders them by name. The
    // online values 1, -1 and 0 make two of the three online, hence the text 2/3.
    const struct {
        const char* name;
        int32_t duty;
        int32_t online;
    } members[] = {{"Hero", 6, 1}, {"Bob", 2, -1}, {"Ann", 5, 0}};
    for (const auto& m : members) {
        ConsortiaMember member;
        member.SetName(m.name);
        member.duty = m.duty;
        member.online = m.online;
        hero->consortia->SetMember(member);
    }
    window->Show(true);
    EXPECT_EQ(window->GetGuildRows(), (std::vector<std::string>{"Ann", "Bob", "Hero"}));
    // A member's row has just the name and the duty's text, keyed by "G" and the number: duty 2
    // shows "G2".
    EXPECT_EQ(RowTexts(CRelationUI::kGuildList, 1), (std::vector<std::wstring>{L" Bob", Msg("G2")}));
    EXPECT_EQ(Element(120329)->GetText(), std::wstring(L"Oaks"));
    // The first number is the count of members, the second the guild's limit: three of 40.
    EXPECT_EQ(Element(120330)->GetText(), Msg("MemberMax200") + L" 3/40");
    EXPECT_EQ(Element(120331)->GetText(), Msg("OnlineNum") + L" 2/3");
    EXPECT_EQ(Element(120332)->GetText(), std::wstring(L"Hero"));
    EXPECT_EQ(Element(120333)->GetText(), Msg("ConsortiaLevel") + L" 3");
    EXPECT_EQ(Element(120334)->GetText(), Msg("G6"));

    ClickRow(CRelationUI::kGuildList, 1);
    EXPECT_EQ(window->GetSelectedMemberName(), "Bob");
    Click(CRelationUI::kGuildRemove);
    // The removal click just opens the question. The request goes out when the box receives OK, so
    // the event is given to the box and not to the window.
    UI::GUIEvent ok;
    ok.caller = Box().GetBox();
    ok.guiKind = UI::MessageBoxOK;
    Box().OnEvent(&ok);
    // The message holds the hero's id at 4 and the removed member's name at 8, which leaves 32
    // bytes for the name.
    Bytes removal = Record(MSG_CONSORTIA_MEMBER_DEL, 40);
    const int32_t id = kOwnId;
    std::memcpy(removal.data() + 4, &id, 4);
    PutText(removal, 8, "Bob");
    EXPECT_EQ(net.sent, (std::vector<Bytes>{removal}));

    window->ClearGuildMembers();
    EXPECT_TRUE(window->GetGuildRows().empty());
    EXPECT_EQ(List(CRelationUI::kGuildList)->GetItemCount(), 0);
}

// The pick lasts as long as its row: a rebuild of the rows keeps it lit, the member's leaving or
// the window's closing drops it, and without one the buttons open no box and send nothing.
TEST_F(RelationUITest, TheGuildPickGoesWithItsRowAndTheWindow) {
    // By name the rows are Ann, Bob, Hero, so Bob is in row 1 wherever he is picked below. All
    // three are online, so a team click that sends nothing is due to the missing pick.
    hero->duty = ConsortiaMember::kChairman;
    hero->consortia = std::make_unique<Consortia>();
    for (const char* name : {"Hero", "Bob", "Ann"}) {
        ConsortiaMember member;
        member.SetName(name);
        member.online = 0;
        hero->consortia->SetMember(member);
    }
    window->Show(true);
    // A failed ASSERT inside a lambda leaves just the lambda; the test itself goes on.
    const auto pickBob = [&] {
        ClickRow(CRelationUI::kGuildList, 1);
        ASSERT_EQ(window->GetSelectedMemberName(), "Bob");
    };
    // Checks the stored name and the lit row separately, since the two could disagree, then
    // presses one button of each kind: removal, appointment and team.
    const auto nothingActs = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(window->GetSelectedMemberName(), "");
        EXPECT_EQ(List(CRelationUI::kGuildList)->GetActive(), -1);
        for (int32_t button :
             {CRelationUI::kGuildRemove, CRelationUI::kFirstDutyButton, CRelationUI::kGuildTeam}) {
            Click(button);
            EXPECT_FALSE(Box().IsShown()) << button;
        }
        EXPECT_TRUE(net.sent.empty());
    };
    pickBob();
    // The rebuild makes new rows, so the pick has to be found again by its name and lit at its new
    // index, here still 1.
    window->RefreshGuildInfo();
    EXPECT_EQ(window->GetSelectedMemberName(), "Bob");
    EXPECT_EQ(List(CRelationUI::kGuildList)->GetActive(), 1);

    // Changes the guild's data alone; the refresh that follows is what lets the window find the
    // pick's row gone.
    hero->consortia->RemoveMember("Bob");
    window->RefreshGuildInfo();
    nothingActs("after the member left");

    ConsortiaMember bob;
    bob.SetName("Bob");
    // Bob rejoins so that he can be picked again. The window's closing is then tested with his row
    // still in the list, unlike the case before.
    hero->consortia->SetMember(bob);
    window->RefreshGuildInfo();
    pickBob();
    window->Show(false);
    window->Show(true);
    nothingActs("after the window closed");

    pickBob();
    window->ClearGuildMembers();
    EXPECT_EQ(window->GetSelectedMemberName(), "");
}

// A fresh window has no guild member selected: the removal and the appointment name nobody.
TEST_F(RelationUITest, NoGuildMemberIsSelectedUntilOneIsPicked) {
    // The guild exists but is empty, so the missing pick and not a missing guild is what must stop
    // the requests.
    hero->consortia = std::make_unique<Consortia>();
    EXPECT_EQ(window->GetSelectedMemberName(), "");
    for (int32_t code : {MSGBOX_GUILD_MEMBER_REMOVE, MSGBOX_GUILD_APPOINT}) {
        // Opens each question directly, past the window's own buttons, which would not open it
        // without a pick. Confirming it must still send nothing for the empty name.
        Box().Open(code, MSGBOX_OK_CANCEL, L"?");
        UI::GUIEvent event;
        event.caller = Box().GetBox();
        event.guiKind = UI::MessageBoxOK;
        Box().OnEvent(&event);
    }
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(RelationUITest, ADraggedWindowComesBackOntoTheScreen) {
    UI::IGUIElement* box = Element(120500);
    const UI::GUIRect screen = fixture.gui->GetRect();
    // Places the box 30 past the left edge and 12 past the top; the notice of the move must bring
    // both back to 0.
    box->SetPosition(-30.0f, -12.0f);
    UI::GUIEvent event;
    event.type = UI::GUIEventGUI;
    event.caller = box;
    event.guiKind = UI::WindowMoved;
    window->OnEvent(&event);
    EXPECT_EQ(box->GetAbsoluteRect().left, 0.0f);
    EXPECT_EQ(box->GetAbsoluteRect().top, 0.0f);
    // Leaves 10 of the box on the screen at the lower right. The same event can be sent again
    // because it carries the box and not a position: the window reads where the box is now.
    box->SetPosition(screen.right - 10.0f, screen.bottom - 10.0f);
    window->OnEvent(&event);
    EXPECT_EQ(box->GetAbsoluteRect().right, screen.right);
    EXPECT_EQ(box->GetAbsoluteRect().bottom, screen.bottom);
}

// The dungeon team's and the guild's pages too: their buttons act nowhere else.
TEST_F(RelationUITest, EveryPageCanBeChosen) {
    // Null if the layout's element is of another kind, which the next check reports.
    auto* tabs = dynamic_cast<UI::GUITabBar*>(Element(CRelationUI::kTabBar));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 5);
    // The page shown has its own button disabled.
    for (int32_t tab = 0; tab < tabs->GetTabCount(); ++tab) {
        // The active page's button is passed over, since it is disabled on purpose; the others
        // must all accept a click.
        if (tab != tabs->GetActiveTab()) {
            EXPECT_TRUE(tabs->GetTabButton(tab)->IsEnable()) << tab;
        }
    }
    // After Init the duty menu, the name boxes, the prompt and the window itself are all hidden
    // until something opens them.
    EXPECT_FALSE(Visible(CRelationUI::kDutyMenu));
    for (int32_t id : {120500, 120900, 450200, 450300, 120600, CRelationUI::kWindowId})
        EXPECT_FALSE(Visible(id)) << id;
}

TEST_F(RelationUITest, OpeningAsksForTheApprenticeListOnceThePageIsReady) {
    // Creating the page does not make it ready, so the first opening must send nothing.
    CPrentice* page = CPrentice::GetInstance();
    window->Toggle();
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(net.sent.empty());
    window->Toggle();
    EXPECT_FALSE(window->IsShown());
    // Readiness alone sends nothing either: the request goes out with the next opening, which is
    // why the window was closed before this.
    page->SetReady(true);
    window->Toggle();
    Bytes listRequest = Record(MSG_PRENTICE, 72);
    // The list request is told by the value 5 at byte 4; the rest of its 72 bytes after the header
    // is zero.
    listRequest[4] = 5;
    EXPECT_EQ(net.sent, (std::vector<Bytes>{listRequest}));
    // The fixture does not create this page and so does not destroy it. Left alive, it would still
    // be ready in the next test and add a request to its openings.
    CPrentice::DestroyInstance();
}

}  // namespace
