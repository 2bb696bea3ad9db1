/*
 * Checks how a window built on GameWindowOf loads its layout, binds its elements, answers notices,
 * shows itself and stays on screen. The small windows defined here are singletons: a test writes
 * an XML layout into a temporary directory, gets the instance, calls Init, then hands notices
 * straight to OnEvent and looks at the answer and at what the handlers recorded. A layout or
 * required element that cannot be found makes the window inert. The GUI manager, the sound table
 * and the window instances are shared globals, so the fixture sets the manager up before a test
 * and destroys the windows after it.
 */
#include "windows/services/game_window_base.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/sound_object.h"
#include "sbase/data_root.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"
#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "windows/window_test_support.h"

namespace {

// These two ids are spelled out again as text in the layouts below, so a change here has to be
// made there too.
constexpr int32_t kCloseButton = 901001;
constexpr int32_t kCaption = 901002;

// A window of the test's own: one layout, a button it needs by name, a text it needs by id,
// and a click on the button counted.
class PanelUI : public GameWindowOf<PanelUI> {
public:
    bool Init() override {
        if (!LoadLayout("Panel.xml", "PanelWin")) return false;
        // The results of the two lookups are not tested one by one: a failed Require marks the
        // window inert, and the last line of Init reports that for both.
        Require(close_, "CloseBtn");
        Require(caption_, kCaption);
        // Reached even when a Require above has failed, so On has to cope with whatever Get gives
        // for an element that was not found.
        On(close_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
            ++clicks;
            return true;
        });
        return !IsInert();
    }
    int clicks = 0;

private:
    // The constructor is private, so outside code has to go through GetInstance; the base needs
    // friendship to construct the object.
    friend class GameWindowOf<PanelUI>;
    PanelUI() = default;

    UI::ElementRef<UI::GUIButton> close_;
    UI::ElementRef<UI::GUIText> caption_;
};

// A page of two top-level windows, which needs the button below the second one; the first one
// holds a button of the same name.
class TwoWindowPageUI : public GameWindowOf<TwoWindowPageUI> {
public:
    bool Init() override {
        // The inner Require runs first and its result is where the outer one searches. Searching
        // the whole page for "Btn" instead could pick the button of the first window.
        Require(button_, Require(second_, "SecondWin"), "Btn");
        return !IsInert();
    }
    UI::GUIButton* Button() const { return button_.Get(); }

private:
    friend class GameWindowOf<TwoWindowPageUI>;
    TwoWindowPageUI() = default;

    UI::ElementRef<UI::IGUIElement> second_;
    UI::ElementRef<UI::GUIButton> button_;
};

// A window whose layout comes with its own work: nothing to show yet.
class BareUI : public GameWindowOf<BareUI> {
private:
    friend class GameWindowOf<BareUI>;
    BareUI() = default;
};

// A window the player drags about.
class DraggedUI : public GameWindowOf<DraggedUI> {
public:
    bool Init() override {
        if (!LoadLayout("Panel.xml", "PanelWin")) return false;
        // From here on a WindowMoved notice from the frame is answered with true, and the frame is
        // put back within the screen.
        KeepOnScreen();
        return true;
    }

private:
    friend class GameWindowOf<DraggedUI>;
    DraggedUI() = default;
};

// A window binding its elements every way the table offers, each answer written down.
class RoutedUI : public GameWindowOf<RoutedUI> {
public:
    static constexpr int32_t kFirstButton = 902001;
    static constexpr int32_t kBox = 902010;

    bool Init() override {
        if (!LoadLayout("Panel.xml", "PanelWin")) return false;
        UI::IGUIElement* frame = GetFrame();
        // The gate is asked before the bindings. An empty optional passes the event on to them; a
        // value ends the matter and becomes the answer of OnEvent.
        Before([this](UI::GUIEvent&) -> std::optional<bool> {
            if (!closed) return std::nullopt;
            heard.push_back("gate");
            return true;
        });
        // Bound to the element itself, not to its id, so a second element with the same id does
        // not match.
        OnElement(frame->GetChildById(kCaption, true), UI::Clicked, Answer("caption", true));
        // The second argument is a count, not a last id: 902001 and 902002 match, 902003 does not.
        OnIds(kFirstButton, 2, UI::Clicked, Answer("range", false));
        // A row is a direct child of the box. The box itself is not one, and elements deeper down
        // go to the next binding.
        OnRows(frame->GetChildById(kBox, true), UI::Clicked, Answer("row", true));
        OnRowChildren(frame->GetChildById(kBox, true), UI::Clicked, Answer("inside a row", false));
        // Any element matches, but just for this kind: a hover over the caption lands here because
        // the caption's own binding is for clicks.
        OnAny(UI::Hovered, Answer("any hover", false));
        OnRest(Answer("rest", true));
        return true;
    }
    // Names of the handlers that ran, in order, so a test can tell both which one answered and
    // that no second one did.
    std::vector<std::string> heard;
    bool closed = false;

private:
    friend class GameWindowOf<RoutedUI>;
    RoutedUI() = default;

    // The handler keeps the pointer to the name, not a copy of the text, so callers pass string
    // literals.
    Handler Answer(const char* name, bool answer) {
        return [this, name, answer](UI::GUIEvent&) {
            heard.emplace_back(name);
            return answer;
        };
    }
};

class GameWindowBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layouts are looked up relative to the current directory, where the temporary directory's
        // files are found as "./UI/XML/...".
        sbase::SetLocalizationRoot(".");
        g_pGUIManager = fixture.gui;
    }
    void TearDown() override {
        // The windows go first, while the elements still exist, because a window being destroyed
        // detaches itself from the elements it was bound to. A test seldom makes each of these
        // windows, so DestroyInstance has to accept one that was never made or is already gone.
        PanelUI::DestroyInstance();
        TwoWindowPageUI::DestroyInstance();
        BareUI::DestroyInstance();
        DraggedUI::DestroyInstance();
        RoutedUI::DestroyInstance();
        InterfaceMgr::Release();
        g_pGUIManager = nullptr;
    }
    // Wraps the children in the frame PanelUI, DraggedUI and RoutedUI load. Rectangle reads left,
    // top, right, bottom, so the frame is 200 wide and 100 high, the size the dragging test counts
    // on.
    void WriteLayout(const std::string& children) {
        dir.Write("UI/XML/Panel.xml",
                  "<PanelWin Type='Window' Rectangle='100,100,300,200'>" + children + "</PanelWin>");
    }
    static UI::GUIEvent Notice(UI::IGUIElement* caller, int32_t kind) {
        return windowstest::GuiNotice(caller, kind);
    }

    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
};

const char* const kWholeLayout =
    "<CloseBtn Type='Button' ID='901001' Rectangle='10,10,50,30'/>"
    "<Caption Type='Text' ID='901002' Rectangle='60,10,190,30'/>";

// Find must not create the window as a side effect, which is why it is asked before GetInstance
// and again after the destruction.
TEST_F(GameWindowBaseTest, NobodyFindsAWindowItsOwnerDidNotMake) {
    EXPECT_EQ(PanelUI::Find(), nullptr);
    PanelUI* made = PanelUI::GetInstance();
    EXPECT_EQ(PanelUI::Find(), made);
    PanelUI::DestroyInstance();
    EXPECT_EQ(PanelUI::Find(), nullptr);
}

TEST_F(GameWindowBaseTest, TheEventTableAnswersOnlyNoticesOfItsKindsAndElements) {
    WriteLayout(kWholeLayout);
    PanelUI* panel = PanelUI::GetInstance();
    ASSERT_TRUE(panel->Init());
    UI::IGUIElement* close = panel->GetFrame()->GetChildById(kCloseButton, true);
    UI::IGUIElement* caption = panel->GetFrame()->GetChildById(kCaption, true);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->eventReceiver, panel) << "the window receives its bound elements' events";
    EXPECT_FALSE(panel->IsShown()) << "a window starts hidden";

    UI::GUIEvent click = Notice(close, UI::Clicked);
    EXPECT_TRUE(panel->OnEvent(&click));
    EXPECT_EQ(panel->clicks, 1);

    // Four near misses, each wrong in one respect: the kind, the element, no caller at all, and an
    // event type that is not a GUI notice.
    UI::GUIEvent other[] = {Notice(close, UI::Hovered), Notice(caption, UI::Clicked),
                            Notice(nullptr, UI::Clicked), Notice(close, UI::Clicked)};
    other[3].type = UI::GUIEventMouse;
    for (UI::GUIEvent& event : other) EXPECT_FALSE(panel->OnEvent(&event));
    EXPECT_EQ(panel->clicks, 1);

    // The elements outlive the window: deleted, it no longer receives their events.
    PanelUI::DestroyInstance();
    EXPECT_EQ(close->eventReceiver, nullptr);
    EXPECT_FALSE(close->OnEvent(&click));
}

// The first binding, in the order they were made, that matches the kind and the element answers:
// one element itself, a range of ids, a list's rows, what lies inside them, any element, then
// whatever is left.
TEST_F(GameWindowBaseTest, TheFirstMatchingBindingAnswers) {
    WriteLayout(std::string(kWholeLayout) +
                "<Btn1 Type='Button' ID='902001' Rectangle='10,40,50,60'/>"
                "<Btn2 Type='Button' ID='902002' Rectangle='60,40,100,60'/>"
                "<Btn3 Type='Button' ID='902003' Rectangle='110,40,150,60'/>"
                "<Box Type='Window' ID='902010' Rectangle='10,70,190,100'>"
                "<Row Type='Text' ID='902011' Rectangle='0,0,100,20'/>"
                "<Row2 Type='Window' ID='902012' Rectangle='0,20,100,40'>"
                "<Name Type='Text' ID='902013' Rectangle='0,0,50,20'/></Row2></Box>");
    RoutedUI* window = RoutedUI::GetInstance();
    ASSERT_TRUE(window->Init());
    const auto element = [](int32_t id) { return g_pGUIManager->GetElementById(id, true); };
    ASSERT_NE(element(902011), nullptr);
    ASSERT_NE(element(902013), nullptr);
    // Another element of the caption's id is not the caption.
    UI::IGUIElement* twin = g_pGUIManager->AddText(UI::GUIRect{0.0f, 10.0f, 0.0f, 10.0f}, nullptr, kCaption);
    // The table is filled after the twin was added, so looking up the caption's id must still give
    // the layout's caption, or the first case would hear "rest".
    const struct {
        UI::IGUIElement* caller;
        int32_t kind;
        const char* heard;
        bool answer;
    } cases[] = {
        {element(kCaption), UI::Clicked, "caption", true},
        {twin, UI::Clicked, "rest", true},
        {element(902001), UI::Clicked, "range", false},
        {element(902002), UI::Clicked, "range", false},
        {element(902003), UI::Clicked, "rest", true},
        {element(902011), UI::Clicked, "row", true},
        {element(902010), UI::Clicked, "rest", true},
        {element(902012), UI::Clicked, "row", true},
        {element(902013), UI::Clicked, "inside a row", false},
        {element(kCaption), UI::Hovered, "any hover", false},
        {element(902003), UI::RClicked, "rest", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heard);
        // Cleared for each case because the whole list is compared below.
        window->heard.clear();
        UI::GUIEvent event = Notice(c.caller, c.kind);
        EXPECT_EQ(window->OnEvent(&event), c.answer);
        // Exactly one name means the search stops at the first match even when its handler answers
        // false: a click on 902001 hears "range" and is not passed on to "rest".
        EXPECT_EQ(window->heard, std::vector<std::string>{c.heard});
    }

    // The gate answers before the table, every event it takes.
    window->closed = true;
    window->heard.clear();
    // With the gate open this click gives "range" and false; now true and "gate" alone show that
    // the bindings were not reached.
    UI::GUIEvent click = Notice(element(902001), UI::Clicked);
    EXPECT_TRUE(window->OnEvent(&click));
    EXPECT_EQ(window->heard, std::vector<std::string>{"gate"});
}

TEST_F(GameWindowBaseTest, AMissingElementLeavesTheWindowInert) {
    struct Case {
        const char* label;
        bool layout;
        const char* children;
    } cases[] = {
        {"no layout file", false, ""},
        {"the button missing", true, "<Caption Type='Text' ID='901002' Rectangle='60,10,190,30'/>"},
        {"the text of another type", true,
         "<CloseBtn Type='Button' ID='901001' Rectangle='10,10,50,30'/>"
         "<Caption Type='Button' ID='901002' Rectangle='60,10,190,30'/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes the previous case's file, so a case without a layout cannot load a stale one.
        std::filesystem::remove_all(dir.path() / "UI");
        if (c.layout) WriteLayout(c.children);
        PanelUI* panel = PanelUI::GetInstance();
        EXPECT_FALSE(panel->Init());
        EXPECT_TRUE(panel->IsInert());
        // An inert window ignores both ways of opening it.
        panel->Show(true);
        panel->Toggle();
        EXPECT_FALSE(panel->IsShown());
        // The button exists in the last case alone. There it was found and bound, yet its click
        // goes unanswered because the caption, a button where a text is needed, made the whole
        // window inert.
        if (UI::IGUIElement* close = fixture.gui->GetElementById(kCloseButton, true)) {
            UI::GUIEvent click = Notice(close, UI::Clicked);
            EXPECT_FALSE(panel->OnEvent(&click));
        }
        EXPECT_EQ(panel->clicks, 0);
        // The window is destroyed before the elements it may be attached to. Releasing them then
        // keeps the next case from finding leftovers by id or name.
        PanelUI::DestroyInstance();
        fixture.gui->ReleaseAll();
    }
}

TEST_F(GameWindowBaseTest, AnElementNeededBelowOneOfSeveralWindowsIsLookedUpThereOnly) {
    // This button has an id of its own, so a search that strays into the first window shows up as
    // 902001 instead of 902002 or 0.
    const std::string first =
        "<FirstWin Type='Window' Rectangle='0,0,100,100'>"
        "<Btn Type='Button' ID='902001' Rectangle='10,10,50,30'/></FirstWin>";
    struct Case {
        const char* label;
        std::string layout;
        int32_t found;  // the id of the button the page holds; 0 for an inert page
    } cases[] = {
        {"both windows",
         first + "<SecondWin Type='Window' Rectangle='200,0,300,100'>"
                 "<Btn Type='Button' ID='902002' Rectangle='10,10,50,30'/></SecondWin>",
         902002},
        {"the second window without the button",
         first + "<SecondWin Type='Window' Rectangle='200,0,300,100'/>", 0},
        {"no second window", first, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dir.Write("UI/XML/Pages.xml", c.layout);
        // The test loads the page itself, since the Init of TwoWindowPageUI only looks up elements
        // that are already there.
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI("./UI/XML/Pages.xml", false));
        TwoWindowPageUI* page = TwoWindowPageUI::GetInstance();
        EXPECT_EQ(page->Init(), c.found != 0);
        EXPECT_EQ(page->IsInert(), c.found == 0);
        EXPECT_EQ(page->Button() ? page->Button()->GetID() : 0, c.found);
        TwoWindowPageUI::DestroyInstance();
        fixture.gui->ReleaseAll();
    }
}

TEST_F(GameWindowBaseTest, TogglingPlaysTheOpenAndCloseSoundsOnlyWithSoundOn) {
    // Both files must exist before CreateSounds runs, as the table entries checked below are made
    // there.
    dir.Write("sound/100.wav", testsupport::ToneWav(5.0));
    dir.Write("sound/101.wav", testsupport::ToneWav(5.0));
    WriteLayout(kWholeLayout);
    PanelUI* panel = PanelUI::GetInstance();
    ASSERT_TRUE(panel->Init());

    // Sound off: nothing is loaded, nothing plays, the window still opens and closes.
    panel->Toggle();
    EXPECT_TRUE(panel->IsShown());
    panel->Toggle();
    EXPECT_FALSE(panel->IsShown());

    // The order matters here and in the second installation below: g_nSound is 1 while
    // InstallSound runs, then 0 before the sounds are created and played.
    g_nSound = 1;
    ASSERT_TRUE(InstallSound(nullptr));
    g_nSound = 0;
    CreateSounds();
    ASSERT_NE(g_pSoundTable[kWindowOpenSound], nullptr);
    ASSERT_NE(g_pSoundTable[kWindowCloseSound], nullptr);
    panel->Toggle();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(g_pSoundTable[kWindowOpenSound]->is_playing());
    EXPECT_FALSE(g_pSoundTable[kWindowCloseSound]->is_playing());
    panel->Toggle();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(g_pSoundTable[kWindowCloseSound]->is_playing());

    // Show never plays a sound.
    UninstallSound();
    // Installing afresh gives new sound objects, so a sound still running from the toggles above
    // cannot be mistaken for one started by Show. The comma sets g_nSound before InstallSound is
    // called.
    ASSERT_TRUE((g_nSound = 1, InstallSound(nullptr)));
    g_nSound = 0;
    CreateSounds();
    panel->Show(true);
    panel->Show(false);
    EXPECT_FALSE(g_pSoundTable[kWindowOpenSound]->is_playing());
    EXPECT_FALSE(g_pSoundTable[kWindowCloseSound]->is_playing());

    // A window with nothing to show neither opens nor closes for the player, nor sounds.
    BareUI* bare = BareUI::GetInstance();
    // Init was not called on this window, and that alone does not make it inert; a failed lookup
    // does.
    EXPECT_FALSE(bare->IsInert());
    bare->Toggle();
    EXPECT_FALSE(bare->IsShown());
    // Show changes the state even without a frame, while Toggle leaves it as it is: it neither
    // opened the window above nor closes it here.
    bare->Show(true);
    bare->Toggle();
    EXPECT_TRUE(bare->IsShown());
    EXPECT_FALSE(g_pSoundTable[kWindowOpenSound]->is_playing());
    EXPECT_FALSE(g_pSoundTable[kWindowCloseSound]->is_playing());
    UninstallSound();
}

TEST_F(GameWindowBaseTest, ADraggedWindowComesBackInsideTheScreen) {
    // The screen is 1024 x 768; the panel 200 x 100.
    const struct {
        // The furthest position kept is x = 1024 - 200 = 824 and y = 768 - 100 = 668. A frame
        // exactly on an edge, at 0 or 824, is already inside and does not move.
        const char* label;
        float x, y;          // where the drag left it
        float keptX, keptY;  // where it stays
    } cases[] = {
        {"inside", 300, 200, 300, 200},
        {"past the left edge", -40, 200, 0, 200},
        {"on the left edge", 0, 200, 0, 200},
        {"past the right edge", 900, 200, 824, 200},
        {"its right edge on the screen's", 824, 200, 824, 200},
        {"above the top", 300, -10, 300, 0},
        {"below the foot", 300, 700, 300, 668},
        {"out at a corner", -50, 720, 0, 668},
    };
    WriteLayout(kWholeLayout);
    DraggedUI* window = DraggedUI::GetInstance();
    ASSERT_TRUE(window->Init());
    UI::IGUIElement* frame = window->GetFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Stands in for the drag: the frame is placed first, then the window is told of it, and
        // the correction is expected by the time OnEvent returns.
        frame->SetPosition(c.x, c.y);
        UI::GUIEvent moved = Notice(frame, UI::WindowMoved);
        EXPECT_TRUE(window->OnEvent(&moved));
        // GUIRect lists top, bottom, left, right, unlike the layout's Rectangle. The corner case,
        // left at (-50, 720), ends as 668, 768, 0, 200, moved on both axes with its size
        // unchanged.
        EXPECT_EQ(frame->GetAbsoluteRect(), (UI::GUIRect{c.keptY, c.keptY + 100, c.keptX, c.keptX + 200}));
    }
    // A screen narrower than the window: the right edge wins, as the order of the steps says.
    EXPECT_EQ(ClampToScreen(UI::GUIRect{10, 110, -10, 290}, UI::GUIRect{0, 768, 0, 250}),
              (UI::GUIRect{10, 110, -50, 250}));
}

}  // namespace
