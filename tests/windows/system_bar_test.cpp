/*
 * Drives the system bar with mouse events posted to the GUI and checks the windows, sounds,
 * tooltips and network messages that follow. The fixture opens the login stage's screen, gives the
 * nine windows of the bar a plain hidden frame and then loads the bar; the tests click buttons by
 * id and compare window state with the two sound table entries. Windows, bar, sound table and net
 * client are process-wide, so they are destroyed or reset before the next test. The last test
 * needs no screen: it reads level-up texts from files written to a temporary folder.
 */
#include "windows/status/system_bar.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text_table.h"
#include "platform/audio/sound_object.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "state/main_module_state.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/mall.h"
#include "windows/login_stage_screen.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/system_setup_ui.h"

namespace {

// Gives a window whose layout comes with its own work an element to show, as that layout will.
struct StandInFrame : GameWindowBase {
    // Naming SetFrame through StandInFrame gives a pointer to the base's member, which can be
    // applied to a window of another derived class. That gets past protected access; no
    // StandInFrame object is ever made.
    static void Give(GameWindowBase& window, UI::IGUIElement* frame) {
        (window.*&StandInFrame::SetFrame)(frame);
    }
};

// Creates the window's singleton and hands it a bare GUI window with the given id. The frame
// starts hidden, so the first click on a bar button opens the window instead of closing it.
template <class Window>
Window* MadeWithFrame(UI::GUIManager* gui, int32_t id) {
    Window* window = Window::GetInstance();
    UI::GUIWindow* frame = gui->AddWindow(UI::GUIRect{100, 300, 100, 300}, false, 0, nullptr, id);
    frame->SetVisible(false);
    StandInFrame::Give(*window, frame);
    return window;
}

// find is a function, not a pointer to the window, because the table is filled before a fixture
// runs and the singletons are destroyed and made again between tests.
struct Opened {
    int32_t button;
    const char* window;
    GameWindowBase* (*find)();
};

// The help button has no row since it opens nothing. Forge and mall open like the others, but
// HideWindows leaves those two alone.
const Opened kOpened[] = {
    {SystemBar::kPersonalInfoButton, "character sheet",
     [] { return (GameWindowBase*)CPersonalInfoUI::Find(); }},
    {SystemBar::kItemBagsButton, "bags", [] { return (GameWindowBase*)ItemBagsUI::Find(); }},
    {SystemBar::kSkillButton, "skills", [] { return (GameWindowBase*)CSkillViewWindowUI::Find(); }},
    {SystemBar::kQuestButton, "quest log", [] { return (GameWindowBase*)QuestInfoUI::Find(); }},
    {SystemBar::kRelationButton, "friends", [] { return (GameWindowBase*)CRelationUI::Find(); }},
    {SystemBar::kConsortiaButton, "guild", [] { return (GameWindowBase*)CConsortiaUI::Find(); }},
    {SystemBar::kSystemButton, "settings", [] { return (GameWindowBase*)CSystemSetupUI::Find(); }},
    {SystemBar::kForgeButton, "forge", [] { return (GameWindowBase*)EquipForgeUI::Find(); }},
    {SystemBar::kMallButton, "item mall", [] { return (GameWindowBase*)CMall::Find(); }},
};

// The bar from the content's layout on the login stage's screen, beside stand-ins of the
// windows it opens; the mouse goes through the GUI.
class SystemBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Five seconds keep a sound started by a click playing until Sounds() looks; a short tone
        // could end first and read as silence.
        dir.Write("sound/100.wav", testsupport::ToneWav(5.0));
        dir.Write("sound/101.wav", testsupport::ToneWav(5.0));
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A failed ASSERT inside Open returns from Open alone, so the failure has to be looked up
        // here before screen.gui is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        UI::GUIManager* gui = screen.gui;
        MadeWithFrame<CPersonalInfoUI>(gui, 280000);
        MadeWithFrame<ItemBagsUI>(gui, 110000);
        MadeWithFrame<CSkillViewWindowUI>(gui, 270000);
        MadeWithFrame<QuestInfoUI>(gui, 360000);
        MadeWithFrame<CRelationUI>(gui, 120200);
        MadeWithFrame<CConsortiaUI>(gui, 120300);
        MadeWithFrame<CSystemSetupUI>(gui, 240000);
        MadeWithFrame<EquipForgeUI>(gui, 370000);
        MadeWithFrame<CMall>(gui, 290000);
        bar = SystemBar::GetInstance();
        ASSERT_TRUE(bar->Load());
    }
    // The bar and its windows go before screen.Close() because their frames were added to that
    // screen's GUI. UninstallSound also runs after tests that did not call SoundOn.
    void TearDown() override {
        SystemBar::DestroyInstance();
        CPersonalInfoUI::DestroyInstance();
        ItemBagsUI::DestroyInstance();
        CSkillViewWindowUI::DestroyInstance();
        QuestInfoUI::DestroyInstance();
        CRelationUI::DestroyInstance();
        CConsortiaUI::DestroyInstance();
        CSystemSetupUI::DestroyInstance();
        EquipForgeUI::DestroyInstance();
        CMall::DestroyInstance();
        UninstallSound();
        screen.Close();
    }
    // g_nSound is 1 just while InstallSound runs and is 0 again before the table is filled. The
    // two table checks matter because Sounds() reads a missing entry as silence, which would let a
    // test that expects silence pass without a sound loaded.
    void SoundOn() {
        g_nSound = 1;
        ASSERT_TRUE(InstallSound(nullptr));
        g_nSound = 0;
        CreateSounds();
        ASSERT_NE(g_pSoundTable[kWindowOpenSound], nullptr);
        ASSERT_NE(g_pSoundTable[kWindowCloseSound], nullptr);
    }
    // Aims at the centre of the rectangle: 0 to 10 on both axes gives the point 5, 5. The event
    // goes to the GUI manager, which finds the element under it, so a covered or hidden button
    // would not react.
    void Mouse(int32_t kind, UI::GUIRect at) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        event.mouseX = static_cast<int32_t>((at.left + at.right) / 2);
        event.mouseY = static_cast<int32_t>((at.top + at.bottom) / 2);
        screen.gui->PostEvent(&event);
    }
    // An unknown id marks the test as failed but does not stop it; the caller goes on with a
    // default rectangle.
    UI::GUIRect Button(int32_t id) {
        UI::IGUIElement* button = screen.gui->GetElementById(id, true);
        EXPECT_NE(button, nullptr) << id;
        return button ? button->GetAbsoluteRect() : UI::GUIRect{};
    }
    // The move comes first so that the button is under the mouse when it is pressed. The rectangle
    // is looked up afresh for the three events.
    void Click(int32_t id) {
        Mouse(UI::MouseMove, Button(id));
        Mouse(UI::MouseLeftDown, Button(id));
        Mouse(UI::MouseLeftUp, Button(id));
    }
    // Which of the open and close sounds play; each is stopped after the look.
    std::pair<bool, bool> Sounds() {
        // With sound off the table has no open entry, and that counts as neither sound playing.
        if (!g_pSoundTable[kWindowOpenSound]) return {false, false};
        std::pair<bool, bool> playing{g_pSoundTable[kWindowOpenSound]->is_playing(),
                                      g_pSoundTable[kWindowCloseSound]->is_playing()};
        // Channel -1 halts all mixer channels, so the next look reports just what was started
        // after this one.
        Mix_HaltChannel(-1);
        return playing;
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    SystemBar* bar = nullptr;
};

TEST_F(SystemBarTest, TheBarShowsFixedInPlaceWithItsWaitingButtonsHidden) {
    UI::IGUIElement* frame = bar->GetFrame();
    EXPECT_TRUE(frame->visible);
    // The frame itself is disabled, yet its buttons must still take clicks, as the tests below
    // rely on.
    EXPECT_FALSE(frame->IsEnable());
    EXPECT_FALSE(static_cast<UI::GUIWindow*>(frame)->GetCloseButton()->visible);
    EXPECT_EQ(frame->texture, nullptr);
    for (const char* hidden : {"Msg", "LevUpMsg"})
        EXPECT_FALSE(frame->GetChildByName(hidden, true)->visible) << hidden;
    EXPECT_FALSE(screen.gui->GetElementById(SystemBar::kLevelUpWindow, false)->visible);
}

TEST_F(SystemBarTest, EachButtonOpensAndClosesItsWindowWithTheSounds) {
    // The mall spends its first click on asking for the catalogue and stays closed without a
    // sound. Doing that before the loop lets the mall's row behave like the others.
    Click(SystemBar::kMallButton);
    EXPECT_TRUE(CMall::Find()->IsCatalogueRequested());
    EXPECT_FALSE(CMall::Find()->IsShown()) << "the mall's first click asks for its catalogue";
    EXPECT_EQ(Sounds(), std::make_pair(false, false));
    // The silent pass has to come first, because SoundOn is not undone until TearDown. With sound
    // false both looks expect silence; with sound true an opening gives (true, false) and a
    // closing (false, true).
    for (bool sound : {false, true}) {
        if (sound) SoundOn();
        for (const Opened& c : kOpened) {
            SCOPED_TRACE(std::string(c.window) + (sound ? ", sound on" : ", sound off"));
            GameWindowBase* window = c.find();
            Click(c.button);
            EXPECT_TRUE(window->IsShown());
            EXPECT_EQ(Sounds(), std::make_pair(sound, false));
            Click(c.button);
            EXPECT_FALSE(window->IsShown());
            EXPECT_EQ(Sounds(), std::make_pair(false, sound));
        }
    }
    // The help button opens nothing.
    Click(SystemBar::kHelpButton);
    for (const Opened& c : kOpened) EXPECT_FALSE(c.find()->IsShown()) << c.window;
    EXPECT_EQ(Sounds(), std::make_pair(false, false));
}

TEST_F(SystemBarTest, TheGuildButtonAsksForTheGuildGoodsOnce) {
    FakeNetClient net;
    // net is local to this function and TearDown runs after it is gone, so the global is cleared
    // at the end of the body.
    g_pNetClient = &net;
    Click(SystemBar::kConsortiaButton);
    Click(SystemBar::kConsortiaButton);
    // Two little-endian 16-bit numbers lead the message: the size 8, then the type 0x27A2, which
    // is 10146. The second click closes the window and must add nothing.
    EXPECT_EQ(net.sent, (std::vector<std::vector<unsigned char>>{{8, 0, 0xA2, 0x27, 0, 0, 0, 0}}));
    g_pNetClient = nullptr;
}

TEST_F(SystemBarTest, AWindowWithoutItsElementIsLeftAlone) {
    SoundOn();
    // Destroying the sheet and making it again leaves an instance without the frame that SetUp
    // gave it.
    CPersonalInfoUI::DestroyInstance();
    CPersonalInfoUI* sheet = CPersonalInfoUI::GetInstance();
    Click(SystemBar::kPersonalInfoButton);
    EXPECT_FALSE(sheet->IsShown());
    EXPECT_EQ(Sounds(), std::make_pair(false, false));
    // Show changes the sheet's own state even with no element, which makes it visible here whether
    // HideWindows touched the sheet.
    sheet->Show(true);
    bar->HideWindows();
    EXPECT_TRUE(sheet->IsShown()) << "the state its own rules keep stays";
}

TEST_F(SystemBarTest, TheMouseOverAButtonShowsItsHotKeyToItsUpperLeft) {
    UI::GUIWindow* tip = CSuspendWin::Find()->GetWindow();
    const struct {
        int32_t button;
        const char* key;  // null: no tooltip
    } cases[] = {
        {SystemBar::kPersonalInfoButton, "PersonalInfoHotket"},
        {SystemBar::kItemBagsButton, "ItemBagsHotket"},
        {SystemBar::kSkillButton, nullptr},
        {SystemBar::kQuestButton, "QuestHotket"},
        {SystemBar::kRelationButton, "RelationHotket"},
        {SystemBar::kConsortiaButton, "ConsortialtHotket"},
        {SystemBar::kSystemButton, "SystemHotket"},
        {SystemBar::kHelpButton, "HelpHotket"},
        {SystemBar::kForgeButton, "ForgeEquip"},
        {SystemBar::kMallButton, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Point 5, 5 lies away from the bar's buttons. In the first round this checks that the
        // tooltip starts hidden, later that the previous one went away.
        Mouse(UI::MouseMove, UI::GUIRect{0, 10, 0, 10});
        EXPECT_FALSE(tip->visible) << "leaving a button clears the tooltip";
        const UI::GUIRect button = Button(c.button);
        Mouse(UI::MouseMove, button);
        EXPECT_EQ(tip->visible, c.key != nullptr);
        if (!c.key) continue;
        // Comparing with the text table, not with a literal, keeps the test valid when the
        // content's wording changes.
        EXPECT_EQ(CSuspendWin::Find()->GetText()->GetText(), TextTable::Instance()->GetMessage(c.key));
        // The tooltip ends 9 to the left of the button and 2 below its top edge: a button at left
        // 500, top 700 puts the tooltip's right at 491 and its bottom at 702.
        EXPECT_EQ(tip->GetAbsoluteRect().right, button.left - 9);
        EXPECT_EQ(tip->GetAbsoluteRect().bottom, button.top + 2);
    }
}

TEST_F(SystemBarTest, AMapChangeClosesTheBarsWindowsSilently) {
    SoundOn();
    // Show is called directly, without the bar, so the silence checked at the end covers these
    // openings as well as HideWindows.
    for (const Opened& c : kOpened) c.find()->Show(true);
    bar->HideWindows();
    for (const Opened& c : kOpened)
        EXPECT_EQ(c.find()->IsShown(),
                  c.button == SystemBar::kForgeButton || c.button == SystemBar::kMallButton)
            << c.window;
    EXPECT_EQ(Sounds(), std::make_pair(false, false));
}

TEST_F(SystemBarTest, TheRequestButtonShowsWhileInvitationsWaitAndFades) {
    UI::IGUIElement* request = bar->GetFrame()->GetChildByName("Msg", true);
    bar->SetRequestButton(false);
    EXPECT_FALSE(request->visible);
    // The second call matters: after two calls the alpha stands at 0.8. Hiding the button must put
    // it back to 1, or the next invitation would start half faded.
    bar->SetRequestButton(true);
    bar->SetRequestButton(true);
    EXPECT_TRUE(request->visible);
    EXPECT_FLOAT_EQ(request->imageColor.fa, 0.8f);
    bar->SetRequestButton(false);
    EXPECT_FALSE(request->visible);
    EXPECT_FLOAT_EQ(request->imageColor.fa, 1.0f);
}

TEST_F(SystemBarTest, TheRequestButtonPutsTheNewestRequestInTheBoxWithTheOpenSound) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    ASSERT_TRUE(box->Init());
    PendingRequestStack& requests = *GetMainModuleState().pendingRequests;
    // Requests form a stack, so the one pushed last goes to the box and "older" stays behind as
    // the single one left.
    for (const char* name : {"older", "newest"}) {
        auto* text = new PendingRequestText();
        text->Set(name, "me", "join?");
        requests.push(new PendingRequest(text, 4));
    }
    SoundOn();
    // The button is hidden after loading and has to be shown before a click can reach it.
    bar->SetRequestButton(true);
    Click(SystemBar::kRequestButton);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(std::string(box->name), "newest");
    EXPECT_EQ(box->code, 4);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(Sounds(), std::make_pair(true, false));
    // The stack belongs to the main module state and outlives this test, so the request left in it
    // is cleared here.
    ClearPendingRequests(requests);
    MessageBoxUI::DestroyInstance();
}

TEST_F(SystemBarTest, TheContentsLevelUpTextsServeBothCampsTheLaterOfALevelKept) {
    const std::map<int32_t, std::wstring>& athens = bar->AthensLevelUps();
    const std::map<int32_t, std::wstring>& sparta = bar->SpartaLevelUps();
    EXPECT_EQ(athens.size(), 3u);
    EXPECT_EQ(sparta.size(), 3u);
    ASSERT_TRUE(sparta.count(20));
    EXPECT_EQ(sparta.at(20), L"你已达到20级，斯巴达城的铁匠可以为你锻造装备了。");
    // at() throws when a camp has no level 10, which fails the test as well.
    EXPECT_NE(athens.at(10), sparta.at(10));
}

TEST(SystemBarLevelUpTexts, AreReadWithinTheirLimits) {
    testsupport::ScopedTempDir dir;
    sbase::SetLocalizationRoot(dir.path().string());
    const std::string longText(600, 'a');
    // Counts are the entries kept for a camp. In the skipping case one of four Athens entries has
    // both a numeric level and a text, giving 1; the Sparta entry counts although its tag is Any
    // and its level -5. A damaged file gives 0 even though its entry is complete.
    const struct {
        const char* label;
        std::string file;  // empty: no file
        size_t athens, sparta;
    } cases[] = {
        {"no file", "", 0, 0},
        {"another root", "<LevelUp><Athens><M Level='1' Text='a'/></Athens></LevelUp>", 0, 0},
        {"a damaged file", "<LevUpMsg><Athens><M Level='1' Text='a'/>", 0, 0},
        {"entries without a level or a text are skipped",
         "<LevUpMsg><Athens><M Level='1' Text='a'/><M Text='b'/><M Level='x' Text='c'/><M "
         "Level='3'/></Athens>"
         "<Sparta><Any Level='-5' Text='d'/></Sparta></LevUpMsg>",
         1, 1},
        {"one camp only",
         "<LevUpMsg><Sparta><M Level='1' Text='a'/><M Level='2' Text='b'/></Sparta></LevUpMsg>", 0, 2},
        {"a long text", "<LevUpMsg><Athens><M Level='1' Text='" + longText + "'/></Athens></LevUpMsg>", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes the previous case's file; remove_all accepts a folder that does not exist, as in
        // the first round.
        std::filesystem::remove_all(dir.path() / "Settings");
        if (!c.file.empty()) dir.Write("Settings/Sys/LevUpMsg.xml", c.file);
        // A new bar for each case starts with empty maps, so the counts come from this file alone.
        SystemBar* bar = SystemBar::GetInstance();
        bar->LoadLevelUpTexts();
        EXPECT_EQ(bar->AthensLevelUps().size(), c.athens);
        EXPECT_EQ(bar->SpartaLevelUps().size(), c.sparta);
        for (const auto& [level, text] : bar->AthensLevelUps())
            EXPECT_LE(text.size(), SystemBar::kMaxLevelUpText) << level;
        SystemBar::DestroyInstance();
    }
}

}  // namespace
