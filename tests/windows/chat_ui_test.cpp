// The chat's output: lines by kind, the receive switches, enemies, wrapping, the recent list and
// the paged history, names under the mouse, the system strip, monster notices and the log.
#include "windows/social/chat_ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_font.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/login_stage_screen.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/window_test_support.h"
#include "world/consortia.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::wstring>;

// One fullwidth colon between name and words. It counts in neither of the name lengths sent along
// with a message.
constexpr wchar_t kSeparator = L'\uFF1A';
constexpr int32_t kSpeakerId = 300;

// Expectations are built from the loaded text table rather than from literals, so they follow the
// content's wording.
std::wstring Msg(const char* key) { return TextTable::Instance()->GetMessage(key); }

Color TemplateColour(const char* name) { return InterfaceMgr::GetInstance()->GetTemplate(name)->fontColor; }

// Compares all four channels exactly, alpha included, with no tolerance.
bool SameColour(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The chat from the content's layout on the login stage's screen, whose fonts measure as the
// game's do, with the notice feed beside it and the relation window's enemy list.
class ChatUITest : public ::testing::Test {
protected:
    // The order matters: the screen and its layouts come first, then the player and net client
    // globals, then the neighbouring windows, and the chat's Init last. The list pointers are
    // looked up after Init, once it has succeeded.
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A fatal failure inside a called function only leaves that function, so it has to be
        // asked for here before the rest uses the screen.
        if (HasFatalFailure()) return;
        windowstest::UseContentLayoutsIn(dir.path());
        hero = std::make_unique<CPlayer>();
        hero->SetName("Hero");
        // MainPlayer only borrows the player. The fixture's hero owns it and is destroyed after
        // TearDown has cleared the global.
        MainPlayer = hero.get();
        g_pNetClient = &client;
        CSpecialMsgUI::GetInstance()->Init();
        CRelationUI::GetInstance();
        CChatBubbleUI::GetInstance();
        chat = CChatUI::GetInstance();
        ASSERT_TRUE(chat->Init());
        // Counted straight after Init, before any test message, so that Shown can skip the lines
        // the chat writes by itself.
        welcome = chat->GetLines().size();
        recent = Find<UI::GUIListBox>("RecentMessageListBox");
        history = Find<UI::GUIListBox>("HistoryMessageListBox");
        font = InterfaceMgr::GetInstance()->GetTemplate("T_ChatRecentFont")->GetFont();
    }
    // The windows go before the screen that holds their elements is closed. The globals outlive
    // the fixture, so they are cleared for the next test, including the cursor kind that the hover
    // test changes.
    void TearDown() override {
        CChatUI::DestroyInstance();
        CChatBubbleUI::DestroyInstance();
        CRelationUI::DestroyInstance();
        CSpecialMsgUI::DestroyInstance();
        g_pNetClient = nullptr;
        MainPlayer = nullptr;
        g_nCursorKind = 0;
        screen.Close();
    }

    // The cast gives null when the element is of another type than asked for. Callers use the
    // result unchecked, so the name and the type must both match the layout.
    template <class Element>
    Element* Find(const char* name) {
        return dynamic_cast<Element*>(screen.gui->GetElementByName(name, true));
    }
    // A message as the server sends it: addressee, speaker, the separator and the words.
    void Say(uint8_t kind, const std::wstring& speaker, const std::wstring& words,
             const std::wstring& addressee = std::wstring()) {
        // The two names stand side by side with nothing between them, and only the lengths tell
        // them apart: speaker Ann and addressee Bob give "BobAnn" with lengths 3 and 3. The
        // lengths are cut to one byte, so names passed here must stay below 256 characters.
        chat->AddMessage(addressee + speaker + kSeparator + words, kSpeakerId,
                         static_cast<uint8_t>(speaker.size()), static_cast<uint8_t>(addressee.size()), kind,
                         0);
    }
    // The lines shown since the welcome lines.
    Lines Shown() const {
        // Skips the first lines by count, so this holds only while no line has been dropped from
        // the front. Once the history is full the welcome lines leave and the index no longer
        // fits; such a test reads GetLines directly.
        Lines lines;
        const std::vector<CChatUI::ChatLine> all = chat->GetLines();
        for (size_t i = welcome; i < all.size(); ++i) lines.push_back(all[i].text);
        return lines;
    }
    // An empty text measures 0 without asking the font. The kinds without a prefix before the name
    // rely on this.
    int32_t Width(const std::wstring& text) const {
        return text.empty() ? 0 : font->GetTextWidth(text.c_str());
    }
    // The clickable name is the last child of a list row. The result is null when the row does not
    // exist or its last child is no text element.
    UI::GUIText* NameRegion(UI::GUIListBox* list, int32_t row) const {
        UI::GUIListItem* item = list->GetItem(row);
        return item ? dynamic_cast<UI::GUIText*>(item->children.back()) : nullptr;
    }
    // Hands the notice straight to the chat, without going through the screen, and returns the
    // chat's own answer to it.
    bool Event(UI::IGUIElement* caller, int32_t kind) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return chat->OnEvent(&event);
    }
    // The box gets its new state before the notice goes out, so a handler that reads the box sees
    // the state switched to.
    void Switch(const char* name, bool on) {
        auto* box = Find<UI::GUICheckBox>(name);
        box->SetChecked(on);
        Event(box, UI::CheckChanged);
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient client;
    std::unique_ptr<CPlayer> hero;
    CChatUI* chat = nullptr;
    // Number of lines present after Init, and so the index of the first line a test adds.
    size_t welcome = 0;
    UI::GUIListBox* recent = nullptr;
    UI::GUIListBox* history = nullptr;
    UI::GUIFont* font = nullptr;
};

// The three recent rows exist before any message, so a row count alone does not show that
// something was said. The button window is visible but disabled, and all receive bits are set at
// the start.
TEST_F(ChatUITest, EntryShowsTheWelcomeLinesUnderThreeEmptyRecentRows) {
    EXPECT_TRUE(chat->IsReady());
    EXPECT_EQ(welcome, 9u);
    EXPECT_EQ(chat->GetLines().front().text, Msg("ChatNotice0"));
    EXPECT_EQ(recent->GetItemCount(), 3);
    for (const char* window :
         {"SystemMessageWin", "HistoryMessageWin", "RecentMessageWin", "EditWinUI", "BtnWin"})
        EXPECT_TRUE(Find<UI::IGUIElement>(window)->visible) << window;
    EXPECT_FALSE(Find<UI::IGUIElement>("ChatPopMenu")->visible);
    EXPECT_FALSE(Find<UI::IGUIElement>("ChannelSelectWin")->visible);
    EXPECT_FALSE(Find<UI::IGUIElement>("BtnWin")->enabled);
    EXPECT_EQ(chat->GetReceiveMask(), 255);
}

// Every kind: its prefix, its colour, and the name that the clickable region covers, placed
// after the width of the kind's name prefix.
TEST_F(ChatUITest, EachKindShowsItsPrefixColourAndClickableName) {
    struct Case {
        uint8_t kind;
        std::wstring line;
        std::wstring name;
        const char* colour;
        // The text whose width gives the region's left edge. For the system and world kinds this
        // is the "Channel" text and not the prefix the line shows; for a received whisper it is
        // empty, so the name starts at 0.
        std::wstring namePlace;
    };
    const std::wstring said = kSeparator + std::wstring(L"hi");
    const Case cases[] = {
        {CHAT_WHISPER, L"Ann" + Msg("SaytoU") + said, L"Ann", "T_WhisperColor", L""},
        {CHAT_TEAM, Msg("Team") + L"Ann" + said, L"Ann", "T_TeamColor", Msg("Team")},
        {CHAT_GUILD, Msg("Guild") + L"Ann" + said, L"Ann", "T_GuildColor", Msg("Guild")},
        {CHAT_CAMP, Msg("Camp") + L"Ann" + said, L"Ann", "T_CampColor", Msg("Camp")},
        {CHAT_LOCAL, Msg("Local") + L"Ann" + said, L"Ann", "T_LocalColor", Msg("Local")},
        {CHAT_SYSTEM, Msg("System") + L"Ann" + said, L"Ann", "T_SystemColor", Msg("Channel")},
        {CHAT_WORLD, Msg("World") + L"Ann" + said, L"Ann", "T_WorldColor", Msg("Channel")},
        {CHAT_WHISPER_SENT, Msg("SentTo") + L"Bob" + said, L"Bob", "T_ToselfColor", Msg("SentTo")},
        {CHAT_GM_CALL, Msg("GMCall") + L"Ann" + said, L"Ann", "T_GMColor", Msg("GMCall")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Only the echo of an own whisper carries an addressee. Its text "BobAnn" plus separator
        // and words is shown with Bob alone, and Bob is also the clickable name.
        Say(c.kind, L"Ann", L"hi", c.kind == CHAT_WHISPER_SENT ? L"Bob" : L"");
        const CChatUI::ChatLine& last = chat->GetLastLine();
        EXPECT_EQ(last.text, c.line);
        EXPECT_EQ(last.name, c.name);
        EXPECT_EQ(last.kind, c.kind);
        EXPECT_TRUE(SameColour(last.colour, TemplateColour(c.colour)));
        // The newest message sits in the last row of the recent list.
        UI::GUIText* region = NameRegion(recent, recent->GetItemCount() - 1);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->GetText(), c.name);
        EXPECT_TRUE(region->responseMouse);
        EXPECT_EQ(region->relativeRect.left, Width(c.namePlace));
        // The region is two units wider than the name it covers.
        EXPECT_EQ(region->relativeRect.Width(), Width(c.name) + 2);
    }
    // Nine kinds were said and the strip holds a single line. It has the notice prefix, the
    // separator and the words, but not the speaker's name.
    EXPECT_EQ(chat->GetSystemLines(), Lines{Msg("Notice") + said})
        << "only the game master's call reaches the strip";
    // Neither kind may add a line, so the last one is still the game master's call that ended the
    // loop.
    Say(7, L"Ann", L"hi");
    Say(135, L"Ann", L"hi");
    EXPECT_EQ(chat->GetLastLine().kind, CHAT_GM_CALL) << "kinds outside the table show nothing";
}

TEST_F(ChatUITest, ReceiveSwitchesHideTheirChannelTellTheServerAndNeverTheAlwaysShownKinds) {
    Switch("TeamChannel", false);
    // 255 without the bit 0x02 is 0xFD: switching a channel off clears its bit and leaves the
    // others.
    EXPECT_EQ(chat->GetReceiveMask(), 0xFD);
    ASSERT_EQ(client.sent.size(), 1u);
    // The mask is the byte at index 4, which the loop below reads again after each switch.
    EXPECT_EQ(client.sent[0], (std::vector<unsigned char>{6, 0, 0x2E, 0x27, 0xFD, 0}));
    EXPECT_EQ(CSpecialMsgUI::Find()->GetLines().back(), Msg("ProcessionOff"));
    // Each message says its own kind as a number, so a shown line tells which kind it came from.
    // Of the five only the team line is hidden, which leaves four.
    for (uint8_t kind : {CHAT_TEAM, CHAT_SYSTEM, CHAT_WORLD, CHAT_WHISPER_SENT, CHAT_GM_CALL})
        Say(kind, L"Ann", std::to_wstring(kind), kind == CHAT_WHISPER_SENT ? L"Bob" : L"");
    const Lines shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], Msg("System") + L"Ann" + kSeparator + L"129");

    struct Case {
        const char* box;
        uint8_t mask;
        const char* notice;
    };
    // The masks build on each other and on the team switch above, so the order of the rows
    // matters: 0xFD loses 0x10, 0x08, 0x04 and 0x01 in turn to reach 0xE0, then the team bit 0x02
    // returns and gives 0xE2.
    const Case cases[] = {{"NormalChannel", 0xED, "LocalOff"},
                          {"CampChannel", 0xE5, "CampOff"},
                          {"FactionChannel", 0xE1, "FactionOff"},
                          {"PrivateChannel", 0xE0, "PrivateOff"},
                          {"TeamChannel", 0xE2, "ProcessionOn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // True for the last row alone, which switches the team channel back on; the rows before it
        // switch off.
        Switch(c.box, c.mask == 0xE2);
        EXPECT_EQ(chat->GetReceiveMask(), c.mask);
        EXPECT_EQ(client.sent.back()[4], c.mask);
        EXPECT_EQ(CSpecialMsgUI::Find()->GetLines().back(), Msg(c.notice));
    }
}

TEST_F(ChatUITest, EnemiesAreSilencedButOnTheWorldChannelAndInTheOwnEchoTheirLocalSpeechStillFloats) {
    // The record starts zeroed, and snprintf keeps the name terminated within its field.
    RelationRecord enemy{};
    std::snprintf(enemy.name, sizeof enemy.name, "Ann");
    MainPlayer->relations.enemies.push_back(enemy);
    for (uint8_t kind : {CHAT_WHISPER, CHAT_TEAM, CHAT_LOCAL, CHAT_SYSTEM, CHAT_GM_CALL})
        Say(kind, L"Ann", L"x");
    // Names are compared with their case, so "ann" is not the enemy "Ann" and the line is shown.
    Say(CHAT_LOCAL, L"ann", L"case");
    Say(CHAT_WORLD, L"Ann", L"world");
    // Here the enemy's name stands as the speaker of an echo, and the line still appears under the
    // addressee's name.
    Say(CHAT_WHISPER_SENT, L"Ann", L"echo", L"Bob");
    EXPECT_EQ(Shown(), (Lines{Msg("Local") + L"ann" + kSeparator + L"case",
                              Msg("World") + L"Ann" + kSeparator + L"world",
                              Msg("SentTo") + L"Bob" + kSeparator + L"echo"}));
    const std::vector<CChatBubbleUI::ChatBubble>& bubbles = CChatBubbleUI::Find()->GetBubbles();
    // Two local messages were said, the silenced one from Ann and the shown one from ann, and both
    // float. The other kinds leave no bubble.
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0].speakerName, L"Ann");
}

// Lengths come from the server: names never reach past the text, whatever it claims.
TEST_F(ChatUITest, NameLengthsPastTheTextAreCutToIt) {
    struct Case {
        uint8_t speaker;
        uint8_t addressee;
        uint8_t kind;
        std::wstring line;
        std::wstring name;
    };
    // Six characters long, the measure for the cuts below. The addressee is cut first and the
    // speaker gets at most what is left. With lengths 255 and 2 the addressee takes "An" and the
    // speaker the remaining four characters; with 3 and 200 the addressee takes all six.
    const std::wstring text = L"Ann\uFF1Ahi";
    const Case cases[] = {
        {200, 0, CHAT_WORLD, Msg("World") + text, text},
        {3, 200, CHAT_WHISPER_SENT, Msg("SentTo") + text, text},
        {255, 255, CHAT_WHISPER_SENT, Msg("SentTo") + text, text},
        {255, 2, CHAT_WORLD, Msg("World") + L"n\uFF1Ahi", L"n\uFF1Ahi"},
    };
    for (const Case& c : cases) {
        chat->AddMessage(text, kSpeakerId, c.speaker, c.addressee, c.kind, 0);
        EXPECT_EQ(chat->GetLastLine().text, c.line);
        EXPECT_EQ(chat->GetLastLine().name, c.name);
    }
    // The addressee takes the whole text, so nothing is left for the speaker and the bubble has an
    // empty name. It is the only bubble, since the world and echo lines above do not float.
    chat->AddMessage(text, kSpeakerId, 255, 255, CHAT_LOCAL, 0);
    ASSERT_EQ(CChatBubbleUI::Find()->GetBubbles().size(), 1u);
    EXPECT_EQ(CChatBubbleUI::Find()->GetBubbles()[0].speakerName, L"");
}

TEST_F(ChatUITest, LongLinesWrapToTheListIntoIndentedLinesWithoutNames) {
    std::wstring words;
    // Grows the message until the full line is wider than two list widths, so that two lines
    // cannot hold it.
    while (Width(Msg("Local") + L"Ann" + kSeparator + words) <=
           2 * static_cast<int32_t>(recent->relativeRect.Width()))
        words += L"long words in chat ";
    // Ends the message in characters that have no spaces between them. It also keeps the text from
    // ending in a space, which the joined comparison below would be sensitive to.
    words += L"\u4F60\u597D\u4E16\u754C";
    Say(CHAT_LOCAL, L"Ann", words);
    // The pending lines are those of the recent list. It holds three, so the whole wrapped message
    // can still be read here.
    const std::vector<CChatUI::ChatLine>& lines = chat->GetPendingLines();
    ASSERT_EQ(lines.size(), 3u);
    std::wstring joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(Width(lines[i].text), recent->relativeRect.Width());
        EXPECT_EQ(lines[i].name, i == 0 ? L"Ann" : L"");
        if (i > 0) {
            // A continuation starts with exactly five spaces: the sixth character is no space, so
            // the one at the break was not carried over.
            ASSERT_EQ(lines[i].text.substr(0, 5), L"     ");
            EXPECT_NE(lines[i].text[5], L' ');
        }
        // Puts one space back in place of each indent. The result equals the original only if
        // every break used up a single space and lost nothing else.
        joined += i == 0 ? lines[i].text : L" " + lines[i].text.substr(5);
    }
    EXPECT_EQ(joined, Msg("Local") + L"Ann" + kSeparator + words);
}

TEST_F(ChatUITest, TheRecentListShowsTheThreeNewestAndTheHistoryKeepsSixtyOne) {
    for (int i = 1; i <= 4; ++i) Say(CHAT_WORLD, L"A", std::to_wstring(i));
    auto text = [](int i) { return Msg("World") + L"A" + kSeparator + std::to_wstring(i); };
    EXPECT_EQ(Shown(), (Lines{text(1), text(2), text(3), text(4)}));
    // With four messages the recent list keeps 2 to 4 and message 1 moves on. GetLines gives the
    // history followed by the pending lines, so message 1 stands right behind the welcome lines.
    ASSERT_EQ(chat->GetPendingLines().size(), 3u);
    EXPECT_EQ(chat->GetPendingLines()[0].text, text(2));
    EXPECT_EQ(chat->GetLines()[welcome].text, text(1)) << "the first line moved into the history";
    int32_t visible = 0;
    // Rows are counted by visibility, because the list may hold more rows than it shows.
    for (int32_t i = 0; i < recent->GetItemCount(); ++i) visible += recent->GetItem(i)->visible ? 1 : 0;
    EXPECT_EQ(visible, 3);
    // Child 4 of a row is the element that holds the line's text.
    EXPECT_EQ(recent->GetItem(recent->GetItemCount() - 1)->children[4]->GetText(), text(4));

    // Enough messages to fill both lists to their limits and push out the welcome lines as well.
    for (int i = 5; i <= 80; ++i) Say(CHAT_WORLD, L"A", std::to_wstring(i));
    EXPECT_EQ(history->GetItemCount(), CChatUI::kMaxHistoryRows);
    EXPECT_EQ(recent->GetItemCount(), CChatUI::kMaxRecentRows);
    const std::vector<CChatUI::ChatLine> all = chat->GetLines();
    // Of 80 messages the recent list holds 78 to 80 and the history the 61 before them, 17 to 77.
    // So 80 - 3 - 61 + 1 = 17 is the oldest one left.
    EXPECT_EQ(all.front().text, text(80 - 3 - 61 + 1));
    EXPECT_EQ(all.back().text, text(80));
}

TEST_F(ChatUITest, PagingUpHoldsTheViewUntilPagedToTheEndOrJumpedToTheNewest) {
    for (int i = 0; i < 20; ++i) Say(CHAT_WORLD, L"A", std::to_wstring(i));
    const int32_t visible = chat->GetVisibleHistoryRows();
    ASSERT_EQ(visible, 9) << "the history shows nine rows above its page-down button";
    // The top row when the view stands at the end, so that the newest history row is the last one
    // visible. The down and jump buttons are disabled there, having nowhere to go.
    const int32_t newest = history->GetItemCount() - visible;
    EXPECT_EQ(chat->GetHistoryTop(), newest);
    auto* up = Find<UI::GUIButton>("HistoryListBoxPgUpBtn");
    auto* down = Find<UI::GUIButton>("HistoryListBoxPgDownBtn");
    auto* jump = Find<UI::GUIButton>("HistoryMessageScroll");
    EXPECT_FALSE(down->IsEnable());
    EXPECT_FALSE(jump->IsEnable());

    // Each click moves the view by one row, and paging up also locks it.
    Event(up, UI::Clicked);
    Event(up, UI::Clicked);
    EXPECT_EQ(chat->GetHistoryTop(), newest - 2);
    EXPECT_TRUE(chat->IsHistoryLocked());
    EXPECT_TRUE(down->IsEnable());
    EXPECT_TRUE(jump->IsEnable());
    EXPECT_TRUE(history->GetItem(newest - 2)->visible);
    EXPECT_FALSE(history->GetItem(history->GetItemCount() - 1)->visible);
    // The line pushes another row into the history, yet the top stays at the row reached before.
    // Without the lock the view would follow the end.
    Say(CHAT_WORLD, L"A", L"new");
    EXPECT_EQ(chat->GetHistoryTop(), newest - 2) << "a new line leaves the paged view alone";

    Event(jump, UI::Clicked);
    EXPECT_FALSE(chat->IsHistoryLocked());
    // Computed anew from the row count, because the history has grown since newest was taken.
    EXPECT_EQ(chat->GetHistoryTop(), history->GetItemCount() - visible);
    EXPECT_TRUE(history->GetItem(history->GetItemCount() - 1)->visible);

    // Up and down again brings the view back to the end but keeps the lock. It takes one more
    // click down, with nothing left to scroll, to release it.
    Event(up, UI::Clicked);
    Event(down, UI::Clicked);
    EXPECT_TRUE(chat->IsHistoryLocked());
    Event(down, UI::Clicked);
    EXPECT_FALSE(chat->IsHistoryLocked()) << "paging down at the end unlocks";
}

TEST_F(ChatUITest, ANameLightsUpUnderTheMouseAndItsClickOpensTheMenuOnIt) {
    Say(CHAT_WORLD, L"Ann", L"hi");
    UI::GUIText* name = NameRegion(recent, recent->GetItemCount() - 1);
    // Kept to check that leaving the name brings back its exact former colour.
    const Color clear = name->fontColor;
    // The hover is acted on but reported as not handled, unlike the click on a name further down,
    // which returns true.
    EXPECT_FALSE(Event(name, UI::Hovered));
    EXPECT_EQ(name->fontColor.r, 0xD8);
    EXPECT_EQ(name->fontColor.g, 0x99);
    EXPECT_EQ(g_nCursorKind, 3);
    Event(name, UI::Left);
    EXPECT_TRUE(SameColour(name->fontColor, clear));
    EXPECT_EQ(g_nCursorKind, 0);

    UI::IGUIElement* menu = Find<UI::IGUIElement>("ChatPopMenu");
    const float height = menu->relativeRect.Height();
    // The menu is placed from the cursor: its left edge is 20 to the right, 100 + 20 = 120, and
    // its bottom edge 10 above, 300 - 10 = 290. Its height must not change by the move.
    g_ptCursor = platform::POINT{100, 300};
    EXPECT_TRUE(Event(name, UI::TextClicked));
    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(chat->GetPopupName(), L"Ann");
    EXPECT_EQ(name->fontColor.b, 0);
    EXPECT_EQ(menu->relativeRect.left, 120.0f);
    EXPECT_EQ(menu->relativeRect.bottom, 290.0f);
    EXPECT_EQ(menu->relativeRect.Height(), height);
    struct Entry {
        const char* name;
        bool enabled;
    };
    // The state of each menu button for a player without a guild. CheckGuild is off for that
    // reason and turns on below.
    const Entry entries[] = {{"ObjInfo", false},      {"TeamInvite", true}, {"RequestTrade", false},
                             {"RequestFriend", true}, {"MeetScret", true},  {"CheckStall", false},
                             {"CheckGuild", false}};
    for (const Entry& entry : entries) EXPECT_EQ(Find<UI::GUIButton>(entry.name)->IsEnable(), entry.enabled);

    // The buttons are set each time the menu is shown, so the new guild takes effect with the next
    // ShowPopMenu.
    hero->consortia = std::make_unique<Consortia>();
    chat->ShowPopMenu(L"Bob", 10.0f, 20.0f);
    EXPECT_TRUE(Find<UI::GUIButton>("CheckGuild")->IsEnable()) << "a guild member can invite";
    EXPECT_EQ(chat->GetPopupName(), L"Bob");

    // The first history row is a welcome line. It has a region like the others but no name in it,
    // so the click is not handled and the open menu closes.
    UI::GUIText* unnamed = NameRegion(history, 0);
    EXPECT_FALSE(Event(unnamed, UI::TextClicked));
    EXPECT_FALSE(menu->visible) << "a click beside the names closes the menu";
}

// The comparison goes one way: "boss" replaces "boss comes", because the old line begins with the
// new one, while "boss comes" after "boss" leaves both. A seventh line pushes out the oldest.
TEST_F(ChatUITest, TheStripReplacesALineThatBeginsWithTheNewOneAndKeepsSix) {
    struct Case {
        Lines posted;
        Lines shown;
    };
    const Case cases[] = {
        {{L"boss", L"boss"}, {L"boss"}},
        {{L"boss comes", L"boss"}, {L"boss"}},
        {{L"boss", L"boss comes"}, {L"boss", L"boss comes"}},
        {{L"a", L"b", L"c", L"d", L"e", L"f", L"g"}, {L"b", L"c", L"d", L"e", L"f", L"g"}},
    };
    // The strip carries over from row to row, so updates run until it is empty before the next
    // lines are posted.
    for (const Case& c : cases) {
        while (!chat->GetSystemLines().empty()) chat->Update();
        for (const std::wstring& line : c.posted) chat->AddSystemLine(line);
        EXPECT_EQ(chat->GetSystemLines(), c.shown);
    }
}

TEST_F(ChatUITest, StripLinesFadeOutOneAfterTheOtherAndAboveThreeGoAtOnce) {
    chat->AddSystemLine(L"alone");
    // After 500 steps the line has faded out but is still in the list. The step after that removes
    // it, hence the single update below.
    for (int step = 0; step < 500; ++step) chat->Update();
    EXPECT_EQ(chat->GetSystemLines(), Lines{L"alone"}) << "faded out after 500 steps";
    chat->Update();
    EXPECT_TRUE(chat->GetSystemLines().empty());

    // Five lines are two over the three that may fade. One surplus line goes with each update,
    // oldest first, so two updates bring the strip to three.
    for (const wchar_t* line : {L"1", L"2", L"3", L"4", L"5"}) chat->AddSystemLine(line);
    chat->Update();
    EXPECT_EQ(chat->GetSystemLines(), (Lines{L"2", L"3", L"4", L"5"}));
    chat->Update();
    EXPECT_EQ(chat->GetSystemLines(), (Lines{L"3", L"4", L"5"}));
    // Then the three fade, the oldest fastest: 0.005 a step goes in 200 steps.
    for (int step = 0; step < 200; ++step) chat->Update();
    EXPECT_EQ(chat->GetSystemLines().size(), 3u);
    // The faded line leaves one step after its 200, as the lone one did. The two younger lines
    // fade more slowly and stay.
    chat->Update();
    EXPECT_EQ(chat->GetSystemLines(), (Lines{L"4", L"5"}));
}

TEST_F(ChatUITest, MonsterNoticesTakeTheLocalesWordOrderAndAlsoReachTheStrip) {
    // The names come from the table under the same ids that are passed to AddMonsterMessage below.
    const std::wstring wolf = TextTable::Instance()->GetQuestMonster(101);
    const std::wstring place = TextTable::Instance()->GetQuestRegion(1);
    struct Case {
        bool chinese;
        int32_t minutes;
        std::wstring notice;
    };
    // With the Chinese locale the time comes before the place, otherwise it comes last. Zero
    // minutes means the monster is already there and drops the time. Outside Chinese, 1 minute
    // takes the singular "AfterTime" and 5 the plural "AfterTimes", and the zero case has its own
    // verb, "Refreshs".
    const Case cases[] = {
        {true, 5,
         wolf + L" " + Msg("WillBe") + L" 5 " + Msg("AfterTime") + L" " + Msg("At") + L" " + place + L" " +
             Msg("Refresh")},
        {true, 0, wolf + L" " + Msg("Already") + L" " + Msg("At") + L" " + place + L" " + Msg("Refresh")},
        {false, 1,
         wolf + L" " + Msg("Will") + L" " + Msg("Refresh") + L" " + Msg("At") + L" " + place + L" 1 " +
             Msg("AfterTime")},
        {false, 5,
         wolf + L" " + Msg("Will") + L" " + Msg("Refresh") + L" " + Msg("At") + L" " + place + L" 5 " +
             Msg("AfterTimes")},
        {false, 0, wolf + L" " + Msg("Already") + L" " + Msg("Refreshs") + L" " + Msg("At") + L" " + place},
    };
    // The locale is a global that other tests read too. The loop uses only non-fatal checks, so
    // the line that restores it is always reached.
    const bool locale = g_bLocaleZhCn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        g_bLocaleZhCn = c.chinese;
        chat->AddMonsterMessage(CHAT_MONSTER_REFRESH, 0, 101, 1, c.minutes);
        const CChatUI::ChatLine& last = chat->GetLastLine();
        EXPECT_EQ(last.text, Msg("System") + c.notice);
        // A notice has no speaker, so there is no name to click.
        EXPECT_TRUE(last.name.empty());
        EXPECT_EQ(last.kind, CHAT_MONSTER_REFRESH);
        EXPECT_TRUE(SameColour(last.colour, TemplateColour("T_GMColor")));
        // The same notice goes to both places under different prefixes: "System" in the chat and
        // "Notice" on the strip.
        EXPECT_EQ(chat->GetSystemLines().back(), Msg("Notice") + c.notice);
    }
    g_bLocaleZhCn = locale;
    // Group 9 is asked for phrase 0, and the expected text is phrase 1. A plain colon follows the
    // monster's name here, not the fullwidth separator of player messages.
    chat->AddMonsterMessage(CHAT_MONSTER_TALK, 9, 101, 0, 0);
    EXPECT_EQ(chat->GetLastLine().text,
              Msg("Monster") + wolf + L":" + TextTable::Instance()->GetMonsterText(9, 1))
        << "a group without phrases says its first";
    EXPECT_TRUE(SameColour(chat->GetLastLine().colour, TemplateColour("T_MonsterColor")));
    const size_t shown = chat->GetLines().size();
    // A kind that is no monster notice adds nothing. The count can show this because the history
    // is still far from its limit, where a new line would push out an old one.
    chat->AddMonsterMessage(137, 1, 101, 1, 0);
    EXPECT_EQ(chat->GetLines().size(), shown);
}

TEST_F(ChatUITest, TheLogTakesEachShownMessageWithItsLocalTime) {
    const char* zone = std::getenv("TZ");
    // Copied before setenv runs, since that may invalidate the string getenv returned. After that
    // the pointer is only tested for null.
    const std::string savedZone = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read the changed TZ, so that local time in the log equals UTC.
    tzset();
    platform::ManualClock clock;
    clock.Set(1233824587000);  // 2009-02-05 09:03:07 UTC
    platform::SetClockSource(&clock);
    const auto path = dir.path() / "Histroy.log";
    chat->chatLogFile = std::fopen(path.c_str(), "w+b");
    // The test opens the log itself and sets both the handle and the switch. Closing it is left to
    // the chat.
    chat->chatLogOn = 1;

    Say(CHAT_WORLD, L"Ann", L"\u4F60\u597D");
    chat->AddMonsterMessage(CHAT_MONSTER_REFRESH, 0, 101, 1, 0);
    // Closes the file, which also flushes it, so the entries are on disk before the test reads
    // them.
    chat->CloseLogAtGameEnd();

    // The clock is a local object, so it must be taken out before the test returns and leaves a
    // dangling pointer behind.
    platform::SetClockSource(nullptr);
    if (zone)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const std::string log = dir.Read("Histroy.log");
    // An entry is a line break, the time without leading zeros, so 09:03:07 reads 9:3:7, and the
    // shown line with its prefix in the ANSI code page.
    const std::string first =
        "\n( 2009-2-5 9:3:7 )\n" + platform::WideToAnsiText(Msg("World") + L"Ann\uFF1A\u4F60\u597D");
    EXPECT_EQ(log.substr(0, first.size()), first);
    // Searched for anywhere in the log, since it follows the first entry. The clock stands still,
    // so both entries have the same time.
    EXPECT_NE(log.find("\n( 2009-2-5 9:3:7 )\n" + platform::WideToAnsiText(Msg("System"))),
              std::string::npos);
}

// Needs no screen or layout: the chat is used without Init, and only its log handle and switch are
// set.
TEST(ChatUI, TheGameEndBannerClosesAnOpenLogAfterItsEntries) {
    testsupport::ScopedTempDir dir;
    const auto path = dir.path() / "Histroy.log";
    CChatUI* chat = CChatUI::GetInstance();
    chat->chatLogFile = std::fopen(path.c_str(), "at+");
    ASSERT_NE(chat->chatLogFile, nullptr);
    chat->chatLogOn = 1;
    // Written through the chat's own handle, so the banner has to follow it in the same file.
    std::fputs("\n( 2009-2-5 9:3:7 )\nhello", chat->chatLogFile);

    chat->CloseLogAtGameEnd();

    const std::string banner = "\n\n" + std::string(15, '=') +
                               platform::WideToAnsiText(L"\u6e38\u620f\u7ed3\u675f") + std::string(15, '=') +
                               "\n\n";
    // Two line breaks, 15 signs, four characters of two bytes each, 15 signs and two line breaks:
    // 2 + 15 + 8 + 15 + 2 = 42. This also fails if the code page conversion yields other lengths.
    ASSERT_EQ(banner.size(), 42u);
    EXPECT_EQ(dir.Read("Histroy.log"), "\n( 2009-2-5 9:3:7 )\nhello" + banner);
    EXPECT_EQ(chat->chatLogFile, nullptr);
    EXPECT_EQ(chat->chatLogOn, 0);

    // The first call cleared the handle and the switch, so a second one must leave the file as it
    // is: 25 bytes of entry and 42 of banner.
    chat->CloseLogAtGameEnd();
    EXPECT_EQ(dir.Read("Histroy.log").size(), 25u + 42u) << "a closed log gets nothing";
    CChatUI::DestroyInstance();
}

}  // namespace
