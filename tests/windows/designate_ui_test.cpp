/*
 * Runs the title window and the character sheet on the login stage's screen and checks their
 * texts, lists, tooltips and messages. The fixture shares one player between the two windows;
 * tests change that player directly, rebuild or refresh the window, then hand it GUI notices and
 * read the elements back by name or id. The tooltip is a separate shared window that both of them
 * fill on hover. The sheet's title label joins the two, as clicking it opens and closes the title
 * window.
 */
#include "windows/status/designate_ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "windows/login_stage_screen.h"
#include "windows/services/suspend_win.h"
#include "windows/status/personal_info_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Expected texts are looked up under the same keys as the windows should use, so rewording the
// table does not break the tests.
std::wstring Msg(const char* key) { return TextTable::Instance()->GetMessage(key); }

// The title window and the character sheet from the content's layouts on the login stage's
// screen, with the shared tooltip, for a main player owning a few titles.
class TitlesAndSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A failed ASSERT inside Open returns only from Open. Without this check the set-up would
        // go on with a screen that never came up.
        if (HasFatalFailure()) return;
        // The hover tests read their text from this tooltip, so it must be initialised before
        // them.
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        player.SetName("Hero");
        // The player and the net client are published before either window is created.
        MainPlayer = &player;
        g_pNetClient = &net;
        titles = DesignateUI::GetInstance();
        titles->Init(&player);
        // An inert window would ignore the test's steps, so the set-up stops here instead of
        // letting later checks fail for no clear reason.
        ASSERT_FALSE(titles->IsInert());
        sheet = CPersonalInfoUI::GetInstance();
        ASSERT_TRUE(sheet->Init());
    }
    // Both windows are destroyed while the player, the net client and the screen still exist; the
    // screen closes last.
    void TearDown() override {
        DesignateUI::DestroyInstance();
        CPersonalInfoUI::DestroyInstance();
        g_pNetClient = nullptr;
        MainPlayer = nullptr;
        screen.Close();
    }

    // Titles of type 0: ids 1 and 2, the second limited by kind `kind` with `minutes` left.
    void OwnTitles(uint8_t kind, int32_t minutes) {
        // The first argument of Load is the id of the worn title, here 0 for none; the sheet test
        // passes 1 and sees title 1 worn.
        const TitleEntry entries[] = {{1, 0, 0, {}, 0}, {2, 0, kind, {}, minutes}};
        player.titleList.Load(0, 2, entries);
        // The window's lists were built from the earlier titles, so they are emptied and rebuilt
        // after each Load.
        titles->Clear();
        titles->BuildTypeList();
    }
    static UI::IGUIElement* Element(const char* name) {
        // A name that the layouts lack is reported here, so the log shows which one before the
        // caller uses the null pointer.
        UI::IGUIElement* element = g_pGUIManager->GetElementByName(name, true);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    // Hands the notice straight to the given window, so the result is that window's own answer and
    // not that of a receiver further up.
    static bool Notify(GameWindowBase* window, UI::IGUIElement* caller, int32_t kind) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return window->OnEvent(&event);
    }
    // A row of a list clicked, as the list reports it.
    bool ClickRow(const char* list, int32_t row) {
        // The row is made active before the notice goes out, because the notice itself carries no
        // row. Rows count from 0, so row 1 of the title list is title 2.
        auto* box = dynamic_cast<UI::GUIListBox*>(Element(list));
        box->SetActive(row);
        return Notify(titles, box, UI::ItemClicked);
    }
    static std::wstring TooltipText() {
        // A hidden tooltip reads as empty, so text left over from an earlier hover does not count
        // as shown.
        CSuspendWin* tooltip = CSuspendWin::Find();
        return tooltip->GetWindow()->visible ? std::wstring(tooltip->GetText()->GetText()) : L"";
    }

    // Declared before the screen, so the directory is removed only after the screen is gone.
    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    CPlayer player;
    DesignateUI* titles = nullptr;
    CPersonalInfoUI* sheet = nullptr;
};

// Only the largest fitting unit is shown and the rest is dropped: 1500 minutes are 25 hours and
// read as 1 day, and 86400 minutes are 60 days and read as 2 "Mouth". Below one hour the text is
// "<1" rather than 0. Kinds 2 and 3 get the line; kind 1 gets none, however many minutes are left.
TEST_F(TitlesAndSheetTest, ALimitedTitleTellsItsTimeLeftInItsLargestUnit) {
    const std::wstring surplus = Msg("DesigSurplus") + L": ";
    const struct {
        uint8_t kind;
        int32_t minutes;
        std::wstring line;  // empty: no time line
    } cases[] = {
        {2, 50000, surplus + L"1" + Msg("Mouth")}, {3, 86400, surplus + L"2" + Msg("Mouth")},
        {2, 1500, surplus + L"1" + Msg("Day")},    {3, 60, surplus + L"1" + Msg("Hour")},
        {2, 59, surplus + L"<1" + Msg("Hour")},    {1, 50000, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << ", " << c.minutes << " minutes");
        OwnTitles(c.kind, c.minutes);
        EXPECT_TRUE(ClickRow("ListBox", 1));
        EXPECT_EQ(Element("DesNameText")->GetText(), TextTable::Instance()->GetDesigName(2));
        // The time line is added under the title's own description, so without one the description
        // has to stand alone with no trailing line break.
        const std::wstring info = TextTable::Instance()->GetDesigInfo(2);
        EXPECT_EQ(Element("DesInfoText")->GetText(), c.line.empty() ? info : info + L"\n" + c.line);
    }
}

// Both owned titles have type 0, so choosing type 3 must empty the title list, drop the selection
// to -1 and show the text of the type in place of a title's.
TEST_F(TitlesAndSheetTest, TheListsFollowTheChosenType) {
    OwnTitles(0, 0);
    EXPECT_EQ(dynamic_cast<UI::GUIListBox*>(Element("ListBoxType"))->GetItemCount(), 5);
    EXPECT_EQ(dynamic_cast<UI::GUIListBox*>(Element("ListBox"))->GetItemCount(), 2);
    EXPECT_EQ(Element("DesTypeText")->GetText(), Msg("DesigType0"));
    EXPECT_TRUE(ClickRow("ListBoxType", 3));
    EXPECT_EQ(titles->GetSelectedType(), 3);
    EXPECT_EQ(dynamic_cast<UI::GUIListBox*>(Element("ListBox"))->GetItemCount(), 0);
    EXPECT_EQ(Element("DesInfoText")->GetText(), Msg("DesigInfo3"));
    EXPECT_EQ(titles->GetSelectedTitle(), -1);
}

// Both buttons send the same 8-byte message, and the byte at offset 4 tells them apart: the chosen
// title's id for a change, 0 for hiding.
TEST_F(TitlesAndSheetTest, ChangingAndHidingSendOnlyWhatThereIsToSend) {
    OwnTitles(0, 0);
    UI::IGUIElement* change = Element(DesignateUI::kChangeButton);
    UI::IGUIElement* hide = Element(DesignateUI::kHideButton);
    // Nothing selected, nothing worn: both buttons send nothing, though the clicks end here.
    EXPECT_TRUE(Notify(titles, change, UI::Clicked));
    EXPECT_TRUE(Notify(titles, hide, UI::Clicked));
    EXPECT_TRUE(net.sent.empty());

    // Selecting a row sends nothing by itself, since the single message counted below is the one
    // from the button.
    ClickRow("ListBox", 1);
    Notify(titles, change, UI::Clicked);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], (Bytes{8, 0, 0xB3, 0x27, 2, 0, 0, 0}));

    // The worn title is set by hand because no server answer is fed to the test. Hiding has
    // something to send only when a title is worn.
    player.titleList.currentId = 2;
    player.titleList.shown = 1;
    Notify(titles, hide, UI::Clicked);
    ASSERT_EQ(net.sent.size(), 2u);
    EXPECT_EQ(net.sent[1], (Bytes{8, 0, 0xB3, 0x27, 0, 0, 0, 0}));
    // The player's record is cleared at once on the click, without waiting for an answer.
    EXPECT_EQ(player.titleList.currentId, 0);
    EXPECT_EQ(player.titleList.shown, 0);

    // A click somewhere else offered to the window is not the window's.
    EXPECT_FALSE(Notify(titles, Element(CPersonalInfoUI::kTitleLabel), UI::Clicked));
}

// The hover is answered with false in both cases, so the return value does not tell whether a
// tooltip appeared.
TEST_F(TitlesAndSheetTest, HidingExplainsTheGuildTitleOnlyToAGuildMember) {
    UI::IGUIElement* hide = Element(DesignateUI::kHideButton);
    EXPECT_FALSE(Notify(titles, hide, UI::Hovered));
    EXPECT_EQ(TooltipText(), L"");
    // The guild is added after the window was built, so the window has to look at the player at
    // the moment of the hover.
    player.consortia = std::make_unique<Consortia>();
    EXPECT_FALSE(Notify(titles, hide, UI::Hovered));
    EXPECT_EQ(TooltipText(), L"隐藏称谓后将显示公会称谓");
}

TEST_F(TitlesAndSheetTest, DraggedPastTheTopLeftTheWindowComesBack) {
    UI::IGUIElement* window = titles->GetFrame();
    // The move itself is not limited. The window corrects the position when the notice arrives,
    // and here both coordinates go back to 0.
    window->SetPosition(-40.0f, -15.0f);
    EXPECT_FALSE(Notify(titles, window, UI::WindowMoved));
    EXPECT_EQ(window->GetAbsoluteRect().left, 0.0f);
    EXPECT_EQ(window->GetAbsoluteRect().top, 0.0f);
}

// The values are picked for their edges: 65535 must not turn into -1, -3 must keep its sign, a
// maximum of 0 shows "0" and not a blank, and the fractions always carry two decimals.
TEST_F(TitlesAndSheetTest, TheSheetWritesEveryValueAsItIsKept) {
    player.level = 12;
    player.experience = 3400;
    player.nextExperience = 5000;
    player.maxHp = 820;
    player.maxMp = 0;
    player.playerClass = 2;
    player.duty = 6;
    player.sheetValues.belief = 1;
    player.sheetValues.popularity = 65535;
    player.sheetValues.contribution = -3;
    player.sheetValues.healing = 1.5f;
    // 0.125 is exact in binary and lies halfway between 0.12 and 0.13; the expected text takes the
    // even digit, 0.12.
    player.sheetValues.physicalBonus = 0.125f;
    player.sheetValues.magicBonus = 12.0f;
    player.sheetValues.absorption = 7;
    // The fields were written directly, so the sheet has to be told to read them again.
    sheet->Refresh();
    const std::pair<const char*, std::wstring> shown[] = {
        {"RoleNameText", L"Hero"},
        {"BeliefText", Msg("B1")},
        {"ClassText", Msg("2")},
        {"CreditText", L"65535"},
        {"KnightText", L""},
        {"UnionText", L""},
        {"DutyText", Msg("G6")},
        {"ContributeText", L"-3"},
        {"LevelText", L"12"},
        {"EXPText", L"3400"},
        {"NextExpText", L"5000"},
        {"HPText", L"820"},
        {"MPText", L"0"},
        {"CureText", L"1.50"},
        {"PhyDamageAppendText", L"0.12"},
        {"MagicDamageAppendText", L"12.00"},
        {"DamageSorbText", L"7"},
    };
    for (const auto& [name, text] : shown) EXPECT_EQ(Element(name)->GetText(), text) << name;

    // A worn title and a guild show by name.
    const TitleEntry worn[] = {{1, 0, 0, {}, 0}};
    // Title 1 is loaded as both owned and worn, which is what fills KnightText; with nothing worn
    // it was empty above.
    player.titleList.Load(1, 1, worn);
    player.consortia = std::make_unique<Consortia>();
    std::snprintf(player.consortia->name, sizeof player.consortia->name, "Argo");
    sheet->Refresh();
    EXPECT_EQ(Element("KnightText")->GetText(),
              L"\u2605" + std::wstring(TextTable::Instance()->GetDesigName(1)) + L"\u2605");
    EXPECT_EQ(Element("UnionText")->GetText(), L"Argo");
}

// Hovering a label shows its explanation, while hovering the value beside it shows nothing. Both
// notices are answered with false.
TEST_F(TitlesAndSheetTest, OnlyTheSheetsLabelsExplainThemselves) {
    const struct {
        const char* element;
        const char* key;  // null: no tooltip
    } cases[] = {
        {"Belief", "Faithpro"},          {"MagicDamageAppend", "MagDamageAppendpro"},
        {"DamageSorb", "DamageSorbpro"}, {"BeliefText", nullptr},
        {"RoleNameText", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // Empties the shared tooltip, so a text from the row before cannot pass for this one.
        CSuspendWin::Find()->Clear();
        UI::IGUIElement* element = Element(c.element);
        EXPECT_FALSE(Notify(sheet, element, UI::Hovered));
        EXPECT_EQ(TooltipText(), c.key ? Msg(c.key) : L"");
        EXPECT_FALSE(Notify(sheet, element, UI::Left));
        EXPECT_EQ(TooltipText(), L"");
    }
}

TEST_F(TitlesAndSheetTest, TheTitleLabelOpensAndClosesTheTitleWindow) {
    UI::IGUIElement* label = Element(CPersonalInfoUI::kTitleLabel);
    // The label reports to the sheet, so a real click would arrive where the notices below are
    // sent.
    EXPECT_EQ(label->eventReceiver, sheet);
    EXPECT_FALSE(titles->IsShown());
    // The click opens the title window and is still answered with false; a second click closes it
    // again.
    EXPECT_FALSE(Notify(sheet, label, UI::Clicked));
    EXPECT_TRUE(titles->IsShown());
    Notify(sheet, label, UI::Clicked);
    EXPECT_FALSE(titles->IsShown());
    // Another label opens nothing.
    Notify(sheet, Element("Belief"), UI::Clicked);
    EXPECT_FALSE(titles->IsShown());
}

TEST_F(TitlesAndSheetTest, EscClosesTheSheet) {
    sheet->Show(true);
    auto* window = dynamic_cast<UI::GUIWindow*>(sheet->GetFrame());
    ASSERT_NE(window, nullptr);
    UI::GUIEvent key;
    key.type = UI::GUIEventKey;
    key.keyCode = 27;
    // The sheet closes on the release of the key, code 27 for Esc. The event goes to the window
    // element and has to reach the sheet from there.
    key.keyDown = false;
    EXPECT_TRUE(window->OnEvent(&key));
    EXPECT_FALSE(sheet->IsShown());
}

}  // namespace
