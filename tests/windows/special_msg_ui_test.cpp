/*
 * Runs the notice feed on the content's own layout and fonts, with a main player present because
 * the filter is stored under that player's role id. The first tests post notices and read them
 * back as wrapped lines, measured with the font the feed itself uses. Others save and reload the
 * filter, or send mouse events from lines of the world list. The reminder tests add a Lua listener
 * that appends each replayed reminder to one string, so a round trip is checked by saving, loading
 * and comparing that string. The files they write go to a temporary folder.
 */
#include "windows/social/special_msg_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_check_box.h"
#include "ui/gui_font.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_game.h"
#include "ui/xml_base.h"
#include "windows/login_stage_screen.h"
#include "windows/social/chat_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::wstring>;

// Relative to the data root, which SetUp points at the temporary folder, so Read, Write and the
// exists checks all join them to dir.
constexpr const char* kSettings = "data/Settings/User/PersonalMsgSet.xml";
constexpr const char* kEvents = "data/Settings/User/EventInfoSave.xml";

// The window from the content's layout on the login stage's screen, whose fonts measure as the
// game's do. The layouts come from the content tree; the user's files go to a data root of the
// test's own, so that nothing is written into the content.
class SpecialMsgUITest : public ::testing::Test {
protected:
    // The screen comes first, then the data root, then the main player, and the window after them:
    // it needs the layout, and its settings are looked up by role id.
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        if (HasFatalFailure()) return;
        windowstest::UseContentLayoutsIn(dir.path());
        hero = std::make_unique<CPlayer>();
        // The settings file names its elements after this id, here player11.
        hero->roleId = 11;
        MainPlayer = hero.get();
        notices = CSpecialMsgUI::GetInstance();
        ASSERT_TRUE(notices->Init());
        // A missing element and one of another type both end as null here, so the assertion below
        // covers the two.
        list = dynamic_cast<UI::GUIListBox*>(screen.gui->GetElementByName("PersonalMessageListBox", true));
        ASSERT_NE(list, nullptr);
        // Borrowed from the notice text in the layout, so that Width measures as the feed does
        // when it wraps. The element itself is not checked and has to be in the layout.
        font = screen.gui->GetElementByName("PersonalMessageText", true)->font;
        ASSERT_NE(font, nullptr);
    }
    // The script's way into the feed is cut before the feed is destroyed, and MainPlayer is
    // cleared while hero still exists, so neither is left pointing at something gone.
    void TearDown() override {
        UI::GetScriptGame().notice = nullptr;
        CSpecialMsgUI::DestroyInstance();
        MainPlayer = nullptr;
        screen.Close();
    }

    int32_t Width(const std::wstring& text) { return font->GetTextWidth(text.c_str()); }
    // Cut to whole pixels, the unit in which GetTextWidth answers.
    int32_t ListWidth() const { return static_cast<int32_t>(list->relativeRect.Width()); }
    bool Shows(int32_t kind) { return notices->IsKindShown(kind); }
    std::string Read(const char* file) const { return dir.Read(file); }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    std::unique_ptr<CPlayer> hero;
    CSpecialMsgUI* notices = nullptr;
    UI::GUIListBox* list = nullptr;
    UI::GUIFont* font = nullptr;
};

TEST_F(SpecialMsgUITest, TheFeedShowsAtEntryWithEveryKindAndTheOthersHidden) {
    EXPECT_TRUE(screen.gui->GetElementByName("PersonalMessageWin", false)->visible);
    EXPECT_FALSE(screen.gui->GetElementByName("WorldMessageWin", false)->visible);
    EXPECT_FALSE(screen.gui->GetElementByName("PersonalMsgSetWin", false)->visible);
    for (int32_t kind = PERSONAL_MSG_TRADE; kind <= PERSONAL_MSG_OTHER; ++kind) EXPECT_TRUE(Shows(kind));
    notices->ShowFilterWindow();
    EXPECT_TRUE(screen.gui->GetElementByName("PersonalMsgSetWin", false)->visible);
}

// 0 and 7 lie just outside the kinds, and an empty text, a null and a hidden kind post nothing
// either. "\n" and "\r" become one space each, so "two\nwords\r" keeps a space at its end.
TEST_F(SpecialMsgUITest, OnlyShownKindsWithTextArePostedLineBreaksAsSpaces) {
    notices->ShowKind(PERSONAL_MSG_QUEST, false);
    notices->AddMessage(0, L"zero");
    notices->AddMessage(7, L"seven");
    notices->AddMessage(PERSONAL_MSG_OTHER, L"");
    notices->AddMessage(PERSONAL_MSG_OTHER, nullptr);
    notices->AddMessage(PERSONAL_MSG_QUEST, L"quest");
    notices->AddMessage(PERSONAL_MSG_TRADE, L"two\nwords\r");
    notices->AddMessage(PERSONAL_MSG_TEAM, L"team");
    EXPECT_EQ(notices->GetLines(), (Lines{L"two words ", L"team"}));
}

// The text is made more than 40 pixels wider than the list, so it has to wrap. It ends in "end"
// and not in a space, because a line may not end in one.
TEST_F(SpecialMsgUITest, LatinWrapsAtTheLastSpaceThatFitsTheList) {
    std::wstring text;
    while (Width(text) <= ListWidth() + 40) text += L"notice words ";
    text += L"end";
    notices->AddMessage(PERSONAL_MSG_OTHER, text.c_str());
    const Lines lines = notices->GetLines();
    ASSERT_GE(lines.size(), 2u);
    std::wstring joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(Width(lines[i]), ListWidth());
        EXPECT_NE(lines[i].back(), L' ');
        // The space at a break is dropped, so joining the lines with one space has to give the
        // text back.
        joined += (i ? L" " : L"") + lines[i];
        // The next word would not have fitted.
        if (i + 1 < lines.size()) {
            // When the next line is a single word, find returns npos and substr takes the whole
            // line.
            const std::wstring next = lines[i + 1].substr(0, lines[i + 1].find(L' '));
            EXPECT_GT(Width(lines[i] + L" " + next), ListWidth());
        }
    }
    EXPECT_EQ(joined, text);
}

// A text over twice the list's width needs at least three lines. "ab " offers an early space at
// which the Latin rule could break, but a wide character that overflows is itself the place of the
// break.
TEST_F(SpecialMsgUITest, ChineseWrapsExactlyWhereTheWidthIsExceededSpaceOrNot) {
    std::wstring text = L"ab ";
    while (Width(text) <= 2 * ListWidth()) text += L"你获得了物品";
    notices->AddMessage(PERSONAL_MSG_TRADE, text.c_str());
    const Lines lines = notices->GetLines();
    ASSERT_GE(lines.size(), 3u);
    std::wstring joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(Width(lines[i]), ListWidth());
        if (i + 1 < lines.size()) {
            // One more character would not have fitted, so no line is broken too early.
            EXPECT_GT(Width(lines[i] + lines[i + 1].substr(0, 1)), ListWidth());
        }
        joined += lines[i];
    }
    // The first line keeps its space: the overflow was a wide character.
    EXPECT_EQ(joined, text);
}

// Nine short notices and one that wraps to two lines make eleven, so n1 drops out. n2 to n9 fill
// indices 0 to 7, and the long notice takes the last two.
TEST_F(SpecialMsgUITest, ElevenLinesKeepTheTenNewestALongNoticeCountingItsLines) {
    for (int i = 1; i <= 9; ++i) notices->AddMessage(PERSONAL_MSG_OTHER, (L"n" + std::to_wstring(i)).c_str());
    std::wstring text;
    while (Width(text) <= ListWidth()) text += L"long ";
    text += L"tail";
    notices->AddMessage(PERSONAL_MSG_OTHER, text.c_str());
    const Lines lines = notices->GetLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), L"n2");
    EXPECT_EQ(lines[7], L"n9");
    EXPECT_EQ(lines.back().substr(lines.back().size() - 4), L"tail");
    EXPECT_EQ(list->GetItemCount(), CSpecialMsgUI::kMaxLines);
}

TEST_F(SpecialMsgUITest, EqualEventsEachShowAndOnlyARefusalRepeatedWithinASecondShowsOnce) {
    platform::ManualClock clock;
    // Replaces the clock for the whole process until it is reset at the end of the test.
    platform::SetClockSource(&clock);
    clock.Set(50'000);
    // Two potions drunk and two equal drops picked up in the same moment: each is told.
    const wchar_t* drunk = L"您消耗了[&小型生命药水&]x 1";
    for (int i = 0; i < 2; ++i)
        WorldEvents().Raise(PlayerNotice{.channel = PERSONAL_MSG_OTHER, .text = drunk});
    for (int i = 0; i < 2; ++i) notices->AddMessage(PERSONAL_MSG_TRADE, L"picked");
    EXPECT_EQ(notices->GetLines(), (Lines{drunk, drunk, L"picked", L"picked"}));

    // A held skill key refused ten times in a second, again after another notice, twice more
    // within a second of the last refusal, then a second later.
    const auto refuse = [] {
        WorldEvents().Raise(PlayerNotice{.channel = PERSONAL_MSG_OTHER, .text = L"busy", .refusal = true});
    };
    // These fall at 50,000 to 50,891 and leave one line. After "other" the next come at 50,990 and
    // twice at 51,490, and together add one more.
    for (int i = 0; i < 10; ++i) {
        refuse();
        clock.Advance(99);
    }
    notices->AddMessage(PERSONAL_MSG_OTHER, L"other");
    refuse();
    clock.Advance(500);
    refuse();
    refuse();
    EXPECT_EQ(notices->GetLines(), (Lines{drunk, drunk, L"picked", L"picked", L"busy", L"other", L"busy"}));
    // Once kRepeatMs has passed since the last refusal, the same text is told again.
    clock.Advance(CSpecialMsgUI::kRepeatMs);
    refuse();
    EXPECT_EQ(notices->GetLines().back(), L"busy");
    EXPECT_EQ(notices->GetLines().size(), 8u);
    // The clock is a local variable, so the source has to be reset before it goes out of scope.
    // The checks above are EXPECTs, which do not return early and skip this.
    platform::SetClockSource(nullptr);
}

// The second save must leave player11's element in place beside the new player22. The filter
// belongs to the window and does not change with the role id, which is why the quest kind is
// switched on again by hand for 22.
TEST_F(SpecialMsgUITest, TheFilterIsKeptPerCharacterInOneFile) {
    notices->ShowKind(PERSONAL_MSG_QUEST, false);
    notices->SaveConfig();
    hero->roleId = 22;
    notices->ShowKind(PERSONAL_MSG_QUEST, true);
    notices->ShowKind(PERSONAL_MSG_PK, false);
    notices->SaveConfig();

    const std::string file = Read(kSettings);
    EXPECT_NE(file.find("<!--this is PersonalMsgConfig-->"), std::string::npos);
    // The expected text stops before the end of the element, so attributes may follow it without
    // failing the test.
    EXPECT_NE(file.find("<player11 edition=\"1005\" TradeMsg=\"1\" QuestMsg=\"0\" TeamMsg=\"1\" PKMsg=\"1\" "
                        "ConsortiaMsg=\"1\" OtherMsg=\"1\""),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("<player22 edition=\"1005\" TradeMsg=\"1\" QuestMsg=\"1\" TeamMsg=\"1\" PKMsg=\"0\""),
              std::string::npos)
        << file;

    hero->roleId = 11;
    notices->LoadConfig();
    EXPECT_FALSE(Shows(PERSONAL_MSG_QUEST));
    EXPECT_TRUE(Shows(PERSONAL_MSG_PK));
    hero->roleId = 22;
    notices->LoadConfig();
    EXPECT_TRUE(Shows(PERSONAL_MSG_QUEST));
    EXPECT_FALSE(Shows(PERSONAL_MSG_PK));
    // A character without an element keeps what it shows.
    hero->roleId = 33;
    notices->LoadConfig();
    // The personal kill kind is still hidden from player 22, as nothing was loaded over it.
    EXPECT_FALSE(Shows(PERSONAL_MSG_PK));
}

// The main player's element has edition 1002 where SaveConfig writes 1005. The whole file goes,
// player22's current element with it, and the zeros in the old element are not taken over.
TEST_F(SpecialMsgUITest, AnotherEditionDeletesTheFileAndEveryKindStaysShown) {
    dir.Write(kSettings,
              "<PersonalMsgConfig><player11 edition=\"1002\" TradeMsg=\"0\" QuestMsg=\"0\"/>"
              "<player22 edition=\"1005\" TradeMsg=\"0\"/></PersonalMsgConfig>");
    notices->LoadConfig();
    EXPECT_FALSE(fs::exists(dir.path() / kSettings));
    EXPECT_TRUE(Shows(PERSONAL_MSG_TRADE));
    EXPECT_TRUE(Shows(PERSONAL_MSG_QUEST));
    // Without a main player nothing is read or written.
    MainPlayer = nullptr;
    notices->SaveConfig();
    EXPECT_FALSE(fs::exists(dir.path() / kSettings));
}

TEST_F(SpecialMsgUITest, HoveringAWorldLineMarksItAndShowsTheHandUntilTheMouseLeaves) {
    auto* world = dynamic_cast<UI::GUIListBox*>(screen.gui->GetElementByName("WorldMessageListBox", true));
    ASSERT_NE(world, nullptr);
    // The row is built by hand with one text in it, the shape in which OnEvent looks for a world
    // line.
    UI::GUIListItem* row = world->AddItem();
    row->Create(nullptr, nullptr);
    UI::GUIText* line = screen.gui->AddText(UI::GUIRect{0, 15, 0, 200}, row, -1);
    line->Create(nullptr, font, Color(0.0f, 1.0f, 0.0f, 1.0f));
    line->SetText(L"Hero");
    // A copy, since hovering changes the line's own colour and the test needs the old one to
    // compare with.
    const Color green = line->fontColor;

    UI::GUIEvent event;
    event.caller = line;
    event.guiKind = UI::Hovered;
    EXPECT_FALSE(notices->OnEvent(&event));
    // Compared as arrays so that the four channels are checked in one go and a failure prints them
    // all.
    EXPECT_EQ(
        (std::array<uint8_t, 4>{line->fontColor.r, line->fontColor.g, line->fontColor.b, line->fontColor.a}),
        (std::array<uint8_t, 4>{0xD8, 0x99, 0x00, 0xFF}));
    EXPECT_EQ(g_nCursorKind, 3);
    event.guiKind = UI::Left;
    EXPECT_FALSE(notices->OnEvent(&event));
    EXPECT_EQ(line->fontColor.g, green.g);
    EXPECT_EQ(line->fontColor.r, green.r);
    EXPECT_EQ(g_nCursorKind, 0);

    // An empty line and a notice line are left alone.
    line->SetText(L"");
    event.guiKind = UI::Hovered;
    notices->OnEvent(&event);
    EXPECT_EQ(g_nCursorKind, 0);
    notices->AddMessage(PERSONAL_MSG_OTHER, L"mine");
    // The last child of a notice's row is its text, so the event comes from the same kind of
    // element but from the other list.
    event.caller = list->GetItem(0)->children.back();
    notices->OnEvent(&event);
    EXPECT_EQ(g_nCursorKind, 0);
}

// The chat window is needed because it owns the menu. The name is taken from the clicked line's
// text, and the menu is placed 20 left of the line's right edge and 210 above its top.
TEST_F(SpecialMsgUITest, ClickingAWorldLinesNameOpensTheChatMenuAboveIt) {
    CChatUI* chat = CChatUI::GetInstance();
    ASSERT_TRUE(chat->Init());
    auto* world = dynamic_cast<UI::GUIListBox*>(screen.gui->GetElementByName("WorldMessageListBox", true));
    ASSERT_NE(world, nullptr);
    UI::GUIListItem* row = world->AddItem();
    row->Create(nullptr, nullptr);
    UI::GUIText* line = screen.gui->AddText(UI::GUIRect{0, 15, 0, 200}, row, -1);
    line->Create(nullptr, font, Color(0.0f, 1.0f, 0.0f, 1.0f));
    line->SetText(L"Ann");
    UI::IGUIElement* menu = screen.gui->GetElementByName("ChatPopMenu", false);
    ASSERT_NE(menu, nullptr);

    UI::GUIEvent event;
    event.caller = line;
    event.guiKind = UI::TextClicked;
    notices->OnEvent(&event);
    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(chat->GetPopupName(), L"Ann");
    const UI::GUIRect at = line->GetAbsoluteRect();
    EXPECT_EQ(menu->GetAbsoluteRect().left, at.right - 20.0f);
    EXPECT_EQ(menu->GetAbsoluteRect().top, at.top - 210.0f);

    // The same event is sent again, now with no name under it.
    line->SetText(L"");
    notices->OnEvent(&event);
    EXPECT_FALSE(menu->visible) << "a click beside the names closes the menu";
    // Made by this test alone, so the fixture's TearDown does not cover it.
    CChatUI::DestroyInstance();
}

// Reminders as the scripts keep them: a recording script answers every replay.
class EventReminderTest : public SpecialMsgUITest {
protected:
    // The base SetUp makes the feed first. The script functions are then connected to it and
    // registered with Lua before the listener that uses them is bound.
    void SetUp() override {
        SpecialMsgUITest::SetUp();
        if (HasFatalFailure()) return;
        UI::GetScriptGame().notice = NoticeScriptPiece();
        lua_State* L = LuaSystem::Instance()->GetState();
        UI::RegisterGameScriptAPI(L);
        // Appends flags, day, time, name, link and content with a semicolon after each reminder:
        // flags 0, no day, "first" becomes "0020:00firstLC;".
        ASSERT_EQ(LuaSystem::Instance()->DoString(
                      "seen = '' function OnReminder() local f, d, t, n, l, c = GameAPI.GetEventInfo() "
                      "seen = seen .. f .. d .. t .. n .. l .. c .. ';' end"),
                  0);
        UI::GUIText* listener = screen.gui->AddText(UI::GUIRect{}, nullptr, -1);
        // The binding is what runs OnReminder on a replay; without it the string stays empty.
        listener->BindScriptEvent(103, "OnReminder()");
    }
    // The text is copied before the pop, because Lua keeps its pointer valid only while the value
    // is on the stack. The string grows with every load unless a test empties it.
    std::string Seen() {
        lua_State* L = LuaSystem::Instance()->GetState();
        lua_getglobal(L, "seen");
        std::string seen = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return seen;
    }
    // The record starts zeroed, and snprintf cuts each text to its field with the terminator kept.
    static UI::EventInfo Record(uint8_t flags, bool day, const char* name) {
        UI::EventInfo info{};
        info.Flags = flags;
        info.IsDay = day ? 1 : 0;
        std::snprintf(info.Time, sizeof info.Time, "20:00");
        std::snprintf(info.Name, sizeof info.Name, "%s", name);
        std::snprintf(info.Link, sizeof info.Link, "L");
        std::snprintf(info.Content, sizeof info.Content, "C");
        return info;
    }
};

TEST_F(EventReminderTest, SavedRemindersKeepTheirOrderAndFlagsOneStartsTheListAgain) {
    // No folder yet: the first save makes it.
    ASSERT_FALSE(fs::exists(dir.path() / "data/Settings"));
    notices->SaveEventInfo(Record(0, false, "first"));
    notices->SaveEventInfo(Record(0, false, "second"));
    notices->SaveEventInfo(Record(0, true, "third"));
    const std::string file = Read(kEvents);
    EXPECT_NE(file.find("<!--this is EventInfoSave-->"), std::string::npos);
    const size_t first = file.find(
        "<WeekInfo Flags=\"0\" IsDay=\"0\" Time=\"20:00\" Name=\"first\" Link=\"L\" "
        "Content=\"C\"");
    const size_t second = file.find("<WeekInfo Flags=\"0\" IsDay=\"0\" Time=\"20:00\" Name=\"second\"");
    const size_t third = file.find("<DayInfo Flags=\"0\" IsDay=\"1\" Time=\"20:00\" Name=\"third\"");
    // Asserting the last position is enough: if either of the others were missing it would be
    // npos, and the comparisons below would fail.
    ASSERT_NE(third, std::string::npos) << file;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    notices->LoadEventInfo();
    // Week and day reminders come back in the order they were saved, not grouped by element.
    EXPECT_EQ(Seen(), "0020:00firstLC;0020:00secondLC;0120:00thirdLC;");
    // After a load the window still holds the last reminder replayed.
    EXPECT_STREQ(notices->GetEventInfo().Name, "third");

    // Flags 1 clears the saved list before this one is written. The three in front of it in the
    // expected string are left over from the first load.
    notices->SaveEventInfo(Record(1, false, "only"));
    notices->LoadEventInfo();
    EXPECT_EQ(Seen(), "0020:00firstLC;0020:00secondLC;0120:00thirdLC;1020:00onlyLC;");
}

// A script cuts its texts by bytes, so a value it saves may end inside a character. Written as
// it stands, its last byte would take the closing quote into the character on reading, and the
// file would no longer load: every reminder in it would be lost. The saved value keeps its whole
// characters only, and the reminders saved before stay.
TEST_F(EventReminderTest, AValueTheScriptCutInsideACharacterIsSavedWithoutItAndTheFileStaysReadable) {
    notices->SaveEventInfo(Record(0, false, "first"));
    // Each text ends inside a character: a lead byte alone, "城战" short of its last byte, the
    // first three bytes of a four-byte character.
    ASSERT_EQ(
        LuaSystem::Instance()->DoString("GameAPI.SetEventInfo{Flags = 0, IsDay = true, Time = '20:00\\229', "
                                        "Name = '\\229\\159\\142\\230\\136', Link = 'L\\230', "
                                        "Content = 'C\\240\\159\\152'}"),
        0);
    notices->LoadEventInfo();
    // Time, link and content lose the lone bytes at their ends, and the name keeps its first
    // character and loses the cut second one.
    EXPECT_EQ(Seen(), "0020:00firstLC;0120:00\xE5\x9F\x8ELC;");
}

// A value broken inside, not only at its end: the file is read by the lead bytes' word, so the
// broken bytes would take what follows them into a character, a closing quote with it. Each
// broken sequence is saved as U+FFFD with the whole characters around it as they were, and the
// file goes on taking the reminders saved after it.
TEST_F(EventReminderTest, AValueBrokenInsideIsSavedWithReplacementsAndTheNextReminderToo) {
    // U+FFFD in UTF-8.
    const std::string r = "\xEF\xBF\xBD";
    // A sequence that starts well and stops short is replaced as a whole: E5 9F before a quote
    // gives one mark. Bytes that cannot form a character count singly, so C0 AF gives two and ED
    // A0 80 three. At the very end of a value a cut sequence is dropped without a mark. The first
    // case also shows that "&" and "<" survive the XML.
    const struct {
        const char* what;
        std::string value;
        std::string saved;
    } cases[] = {
        {"whole characters", "\xE5\x9F\x8E & <\xF0\x9F\x98\x80>", "\xE5\x9F\x8E & <\xF0\x9F\x98\x80>"},
        {"cut at the end", "a\xE5\x9F", "a"},
        {"cut before a quote", "\xE5\x9F\"q", r + "\"q"},
        {"cut by the next character", "a\xE6\xE5\x9F\x8E", "a" + r + "\xE5\x9F\x8E"},
        {"overlong", "\xC0\xAF/", r + r + "/"},
        {"surrogate", "\xED\xA0\x80-", r + r + r + "-"},
        {"stray continuation bytes", "\x80z\xBF", r + "z" + r},
        {"bytes that start nothing", "\xFFg\xF8h", r + "g" + r + "h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file and with an empty string, or the reminders of the case
        // before would be replayed as well.
        fs::remove(dir.path() / kEvents);
        ASSERT_EQ(LuaSystem::Instance()->DoString("seen = ''"), 0);
        UI::EventInfo broken = Record(0, true, "");
        // Name and content get the same bytes, so one case tests a value in the middle of the
        // element and one at its end.
        std::snprintf(broken.Name, sizeof broken.Name, "%s", c.value.c_str());
        std::snprintf(broken.Content, sizeof broken.Content, "%s", c.value.c_str());
        notices->SaveEventInfo(broken);
        notices->SaveEventInfo(Record(0, false, "next"));
        notices->LoadEventInfo();
        EXPECT_EQ(Seen(), "0120:00" + c.saved + "L" + c.saved + ";0020:00nextLC;");
    }
}

TEST_F(EventReminderTest, AStoredElementLoadsWhatItHoldsCutOnWholeCharacters) {
    // 40 bytes of three-byte characters: the 31 bytes the time holds take ten of them.
    std::string longTime;
    // 13 characters of three bytes and the "x" make 40. Ten whole characters take 30 bytes, and
    // the 31st would be the first byte of the next one.
    for (int i = 0; i < 13; ++i) longTime += "时";
    longTime += "x";
    dir.Write(kEvents, "<EventInfoSave><Other Name=\"bare\"/><DayInfo IsDay=\"0\" Flags=\"2\" Time=\"" +
                           longTime + "\"/></EventInfoSave>");
    notices->LoadEventInfo();
    std::string tenCharacters;
    for (int i = 0; i < 10; ++i) tenCharacters += "时";
    // An element of another name is replayed too, with 0 for the missing numbers and nothing for
    // the missing texts. For the second, the IsDay attribute decides and not the name DayInfo.
    EXPECT_EQ(Seen(), "00bare;20" + tenCharacters + ";");
    EXPECT_EQ(notices->GetEventInfo().Flags, 2);
    EXPECT_EQ(notices->GetEventInfo().IsDay, 0);
}

TEST_F(EventReminderTest, AFileWithoutItsRootReplaysNothingAndStartsAnewOnSaving) {
    // An empty file, a wrong root, and a root that is never closed.
    for (const char* text : {"", "<Other><WeekInfo Name=\"x\"/></Other>", "<EventInfoSave><WeekInfo"}) {
        SCOPED_TRACE(text);
        dir.Write(kEvents, text);
        // Takes whatever is printed during the load out of the test's output. Each capture has to
        // be ended by GetCapturedStdout before the next one starts.
        testing::internal::CaptureStdout();
        notices->LoadEventInfo();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Seen(), "");
    }
    testing::internal::CaptureStdout();
    // The file from the last round, with its unclosed root, is still there, so this save has to
    // replace it and not add to it.
    notices->SaveEventInfo(Record(0, false, "new"));
    testing::internal::GetCapturedStdout();
    notices->LoadEventInfo();
    EXPECT_EQ(Seen(), "0020:00newLC;");
}

}  // namespace
