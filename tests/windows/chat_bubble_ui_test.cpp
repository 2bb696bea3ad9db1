// Speech bubbles: the cut of long texts, the sizes, one bubble per speaker, one expiry a step,
// speakers out of view and the two body styles.
#include "windows/social/chat_bubble_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/login_stage_screen.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kAnnId = 300;
constexpr int32_t kBobId = 301;

// The bubbles on the login stage's screen, whose fonts measure as the game's do, with the
// players Ann and Bob in the scene and a clock the test sets.
class ChatBubbleUITest : public ::testing::Test {
protected:
    // The screen comes first because the layouts, the GUI and the fonts depend on it, and the
    // clock is set before a bubble can be timed. The expected widths and line heights are measured
    // with the T_Window template's font rather than written down as constants.
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A fatal assertion inside Open returns only from Open, so it is checked here before the
        // rest works on a half-built screen.
        if (HasFatalFailure()) return;
        windowstest::UseContentLayoutsIn(dir.path());
        platform::SetClockSource(&clock);
        clock.Set(1'000'000);
        SceneRegistry& registry = GetMainModuleState().registry;
        ann = registry.AddPlayer(kAnnId, "Ann", 0.0f, 0.0f, 0);
        bob = registry.AddPlayer(kBobId, "Bob", 1.0f, 0.0f, 1);
        Place(ann, 300, 200);
        Place(bob, 500, 260);
        bubbles = CChatBubbleUI::GetInstance();
        font = InterfaceMgr::GetInstance()->GetTemplate("T_Window")->GetFont();
    }
    // GoogleTest runs this even when SetUp stopped early. The bubbles go while the registry and
    // the screen still exist, and the clock source is reset because the clock is a member that
    // dies with the fixture.
    void TearDown() override {
        CChatBubbleUI::DestroyInstance();
        GetMainModuleState().registry.ReleaseAll();
        platform::SetClockSource(nullptr);
        screen.Close();
    }

    static void Place(CPlayer* player, float x, float y) {
        player->screenPosition[0] = x;
        player->screenPosition[1] = y;
    }
    void Say(int32_t id, const std::wstring& name, const std::wstring& words, uint8_t style = 0) {
        // Builds the line as the chat hands it over: name, full-width colon, words. The name's
        // length travels separately in one byte, and that count, not the colon, marks where the
        // name ends.
        bubbles->AddBubble(name + L"\uFF1A" + words, id, static_cast<uint8_t>(name.size()), style);
    }
    // A new bubble is put at the back, so this is the latest one said. Fetch it again after each
    // Say or Update instead of keeping the reference.
    const CChatBubbleUI::ChatBubble& Last() const { return bubbles->GetBubbles().back(); }
    int32_t Width(const std::wstring& text) const { return font->GetTextWidth(text.c_str()); }
    // A text of at most 42 letters exactly `width` pixels wide, wide letters first.
    std::wstring OfWidth(int32_t width) const {
        // Starts with as many W as fit and tops up with i until the width is met or passed, then
        // tries one W fewer. With a W of 12 pixels, for example, a width of 180 starts at 15 of
        // them. The limit of 42 letters keeps the result below the cut for long texts, which would
        // change its width.
        for (int wide = width / Width(L"W"); wide >= 0; --wide)
            for (int narrow = 0; wide + narrow <= 42; ++narrow) {
                const std::wstring text = std::wstring(static_cast<size_t>(wide), L'W') +
                                          std::wstring(static_cast<size_t>(narrow), L'i');
                if (Width(text) == width) return text;
                if (Width(text) > width) break;
            }
        // Empty means that no mix of the two letters hits the width, so callers must check for it.
        return std::wstring();
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    platform::ManualClock clock;
    CPlayer* ann = nullptr;
    CPlayer* bob = nullptr;
    CChatBubbleUI* bubbles = nullptr;
    UI::GUIFont* font = nullptr;
};

TEST_F(ChatBubbleUITest, FortyTwoCharactersShowWholeAndALongerTextEndsInTwoEllipses) {
    const std::wstring exact(42, L'a');
    Say(kAnnId, L"Ann", exact);
    EXPECT_EQ(Last().text.Get()->GetText(), exact);
    // The 43rd character is dropped, not shown before the dots: 42 letters plus two ellipsis
    // characters make 44.
    Say(kAnnId, L"Ann", exact + L"b");
    EXPECT_EQ(Last().text.Get()->GetText(), exact + L"\u2026\u2026");
    EXPECT_EQ(Last().speakerName, L"Ann");
    EXPECT_EQ(Last().speakerId, static_cast<uint32_t>(kAnnId));
}

// Up to 179 pixels a bubble is one line as wide as its text; from 180 it is 180 wide and a line
// taller per 180 pixels; the frame adds five pixels on every side.
TEST_F(ChatBubbleUITest, TheFrameIsAsWideAsTheTextUpTo180PixelsThenALineTallerPer180) {
    const int32_t line = font->GetLineHeight(nullptr);
    struct Case {
        int32_t textWidth;
        float width;
        float height;
    };
    // The frame adds 5 + 5 pixels each way: 179 gives 189 wide and one line, 180 gives 190 wide
    // and 1 + 180 / 180 = 2 lines, 360 gives 1 + 360 / 180 = 3 lines. A text that fills its line
    // exactly already counts the next one.
    const Case cases[] = {
        {179, 189.0f, static_cast<float>(line + 10)},
        {180, 190.0f, static_cast<float>(2 * line + 10)},
        {360, 190.0f, static_cast<float>(3 * line + 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textWidth);
        const std::wstring words = OfWidth(c.textWidth);
        ASSERT_FALSE(words.empty());
        // Ann's former bubble is replaced on each round, so Last() belongs to the current case.
        Say(kAnnId, L"Ann", words);
        const UI::GUIRect frame = Last().frame.Get()->relativeRect;
        EXPECT_EQ(frame.Width(), c.width);
        EXPECT_EQ(frame.Height(), c.height);
        EXPECT_EQ(Last().tail.Get()->relativeRect.top, c.height) << "the tail hangs under the frame";
        EXPECT_FALSE(Last().frame.Get()->visible) << "shown only once placed over its speaker";
    }
}

TEST_F(ChatBubbleUITest, ASpeakersNewWordsReplaceHisBubbleAtOnce) {
    Say(kAnnId, L"Ann", L"one");
    Say(kBobId, L"Bob", L"two");
    // Kept only to compare addresses; Ann's next words remove this bubble, so the pointer must not
    // be followed afterwards.
    UI::GUIWindow* first = bubbles->GetBubbles()[0].frame.Get();
    Say(kAnnId, L"Ann", L"three");
    ASSERT_EQ(bubbles->GetBubbles().size(), 2u);
    // Ann's old bubble leaves index 0, Bob's moves down into it and her new one joins at the back.
    EXPECT_EQ(bubbles->GetBubbles()[0].speakerName, L"Bob");
    EXPECT_EQ(Last().text.Get()->GetText(), L"three");
    EXPECT_EQ(bubbles->GetBubbles()[0].frame.Get() == first, false);
}

// Both bubbles are said at the same clock time, so they fall due together and only the limit of
// one removal per Update keeps them apart.
TEST_F(ChatBubbleUITest, BubblesFollowTheirSpeakersAndExpireOneAStep) {
    Say(kAnnId, L"Ann", L"hi");
    Say(kBobId, L"Bob", L"yo");
    bubbles->Update();
    // The pointer stays good across the next Update, as following a speaker moves the same frame
    // instead of building another.
    const UI::GUIWindow* frame = bubbles->GetBubbles()[0].frame.Get();
    EXPECT_TRUE(frame->visible);
    EXPECT_EQ(frame->relativeRect.left, 300.0f);
    EXPECT_EQ(frame->relativeRect.bottom, 200.0f) << "the bottom-left corner sits on the head";

    Place(ann, 320, 210);
    bubbles->Update();
    EXPECT_EQ(frame->relativeRect.left, 320.0f);
    EXPECT_EQ(bubbles->GetBubbles()[0].y, 210);

    clock.Advance(10000);
    bubbles->Update();
    EXPECT_EQ(bubbles->GetBubbles().size(), 2u) << "ten seconds are not yet past";
    // The age is now 10001 ms. At exactly 10000 the bubble still stands, so the comparison is a
    // strict one.
    clock.Advance(1);
    bubbles->Update();
    EXPECT_EQ(bubbles->GetBubbles().size(), 1u);
    bubbles->Update();
    EXPECT_TRUE(bubbles->GetBubbles().empty()) << "the second goes at the next step";
}

TEST_F(ChatBubbleUITest, ASpeakerOutOfViewHidesHisBubbleWhichShowsAgainOnHisReturn) {
    Say(kAnnId, L"Ann", L"hi");
    // No player 999 was added to the registry, yet the bubble is accepted; it just has nobody to
    // be placed over.
    Say(999, L"Zed", L"unseen");
    bubbles->Update();
    EXPECT_TRUE(bubbles->GetBubbles()[0].frame.Get()->visible);
    EXPECT_FALSE(bubbles->GetBubbles()[1].frame.Get()->visible) << "no such player in view";

    // The bubble outlives its speaker's removal and is only hidden. The old ann pointer must not
    // be used until the next AddPlayer replaces it.
    ASSERT_EQ(GetMainModuleState().registry.RemovePlayer(kAnnId), 1);
    bubbles->Update();
    EXPECT_FALSE(bubbles->GetBubbles()[0].frame.Get()->visible);
    ann = GetMainModuleState().registry.AddPlayer(kAnnId, "Ann", 0.0f, 0.0f, 0);
    Place(ann, 100, 100);
    bubbles->Update();
    EXPECT_TRUE(bubbles->GetBubbles()[0].frame.Get()->visible);

    // The id still matches but the name no longer does, so the bubble keeps its last place at 100
    // instead of jumping to 400.
    ann->SetName("Other");
    Place(ann, 400, 400);
    bubbles->Update();
    EXPECT_EQ(bubbles->GetBubbles()[0].frame.Get()->relativeRect.left, 100.0f)
        << "another player under the id does not take the bubble";
    // The clock has not moved since both lines were said, so this one step makes both due, and two
    // Updates are needed to remove them.
    clock.Advance(10001);
    bubbles->Update();
    bubbles->Update();
    EXPECT_TRUE(bubbles->GetBubbles().empty()) << "an unseen bubble still ages";
}

// A bubble is drawn over the world, never over a window: one said while a window is open goes
// behind it, as it does behind a window opened later.
TEST_F(ChatBubbleUITest, ABubbleGoesBehindTheOpenWindows) {
    UI::GUIManager* gui = UI::GUIManager::Instance();
    UI::GUIWindow* open = gui->AddWindow(UI::GUIRect{0.0f, 100.0f, 0.0f, 100.0f}, false, 0, nullptr, -1);
    Say(kAnnId, L"Ann", L"hello");
    const UI::IGUIElement* bubble = Last().frame.Get();
    const std::vector<UI::IGUIElement*>& layer = gui->GetLayer(0);
    const auto at = [&](const UI::IGUIElement* element) {
        return std::find(layer.begin(), layer.end(), element);
    };
    ASSERT_NE(at(bubble), layer.end());
    EXPECT_LT(at(bubble), at(open));
    // The layer is listed from back to front, so its first element lies behind every window in it.
    EXPECT_EQ(layer.front(), bubble);
}

TEST_F(ChatBubbleUITest, StyleOneDrawsTheBodyFromItsOwnCell) {
    struct Case {
        uint8_t style;
        float x;
        float y;
    };
    // Style 2 shows that a value other than 1 falls back to the common body, and running 0 after 1
    // shows that the special cell does not stick to later bubbles.
    for (const Case& c : {Case{1, 280.0f, 120.0f}, Case{0, 85.0f, 418.0f}, Case{2, 85.0f, 418.0f}}) {
        Say(kAnnId, L"Ann", L"hi", c.style);
        const UI::GUIText* body = Last().frame.Get()->GetFramePiece(UI::IGUIWindow::FrameBody);
        EXPECT_EQ(body->textureRect.left, c.x);
        EXPECT_EQ(body->textureRect.top, c.y);
        // Only the body changes with the style; the top right corner is cut from the same place in
        // all three cases.
        const UI::GUIText* corner = Last().frame.Get()->GetFramePiece(UI::IGUIWindow::FrameTopRight);
        EXPECT_EQ(corner->textureRect.left, 89.0f);
    }
}

TEST_F(ChatBubbleUITest, ANameLongerThanTheTextOrItsFieldStaysWithinBoth) {
    // The claimed length of 200 exceeds the three characters given, so the whole text becomes the
    // name and no words are left.
    bubbles->AddBubble(L"Ann", kAnnId, 200, 0);
    EXPECT_EQ(Last().speakerName, L"Ann");
    EXPECT_EQ(Last().text.Get()->GetText(), L"");
    // Here the length is true but the name field is shorter: 100 characters are cut to 63.
    bubbles->AddBubble(std::wstring(100, L'n') + L"\uFF1Ahi", kAnnId, 100, 0);
    EXPECT_EQ(Last().speakerName, std::wstring(63, L'n'));
}

}  // namespace
