/*
 * Checks the settings window's logic: volumes read from and saved to the user's XML file, passed
 * on to the mixer and moved on the audio panel, and the countdown for leaving the game. One
 * fixture needs just a temporary settings root, one adds a manual clock and a fake net client for
 * the countdown, and one builds the real panels over a fake engine and clicks them. Time moves
 * when a test advances the clock, and the countdown notices it at the next UpdateExit. The
 * volumes, net client, clock source, GUI manager and window singletons are globals, so fixtures
 * set them up and detach them again.
 */
#include "windows/status/system_setup_ui.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"
#include "platform/audio/sound_stream_manager.h"
#include "platform/net/net_packet.h"
#include "platform/win/clock.h"
#include "platform/win/message_loop.h"
#include "platform/win/window_message.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "state/main_module_state.h"
#include "state/pending_request_queue.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"
#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_message_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "ui/xml_base.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/prentice.h"
#include "windows/social/special_msg_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

// The leading "root" has to match the folder the fixtures pass to SetLocalizationRoot; the path is
// relative to the temporary directory above it.
constexpr const char* kFile = "root/Settings/User/SystemSetup.xml";

// An attribute of "System" in the user's file below the test folder.
std::string SettingIn(const testsupport::ScopedTempDir& dir, const char* attribute) {
    // A missing root, "System" element or attribute gives an empty string, so the caller cannot
    // tell an absent attribute from an empty one. A file that fails to load marks the test as
    // failed.
    XMLBase file;
    EXPECT_TRUE(file.Load((dir.path() / kFile).c_str()));
    TiXmlElement* root = file.RootElement();
    TiXmlElement* system = root ? root->FirstChildElement("System") : nullptr;
    const char* value = system ? system->Attribute(attribute) : nullptr;
    return value ? value : "";
}

class SystemSetupUITest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.path() / "root");
        sbase::SetLocalizationRoot((dir.path() / "root").string());
        // 0.5 differs from the 1.0 that a new file brings, so a volume that was kept can be told
        // from one that was reset.
        g_dMusicVolume = 0.5;
        g_dSoundVolume = 0.5;
    }
    void TearDown() override { UninstallSound(); }

    std::string Setting(const char* attribute) { return SettingIn(dir, attribute); }

    testsupport::ScopedTempDir dir;
};

TEST_F(SystemSetupUITest, LoadConfigReadsTheUsersVolumes) {
    const struct {
        const char* file;
        double music, sound;
        // True where LoadConfig must replace the file with a fresh one of edition 1005, false
        // where the bytes on disk must stay as they were.
        bool rewritten;
    } cases[] = {
        {"<SystemSetup><System edition=\"1005\" MUSIC=\"0.25\" SOUND=\"0.75\"/></SystemSetup>", 0.25, 0.75,
         false},
        // Reading takes the first element whatever its name.
        {"<Other><System edition=\"1005\" MUSIC=\"0\" SOUND=\"1\"/></Other>", 0.0, 1.0, false},
        // A missing value keeps the volume, one outside 0 to 1 (or no number) reads as 1.
        {"<SystemSetup><System edition=\"1005\" SOUND=\"0.3\"/></SystemSetup>", 0.5, 0.3, false},
        {"<SystemSetup><System edition=\"1005\" MUSIC=\"-0.5\" SOUND=\"1.5\"/></SystemSetup>", 1.0, 1.0,
         false},
        {"<SystemSetup><System edition=\"1005\" MUSIC=\"nan\" SOUND=\"inf\"/></SystemSetup>", 1.0, 1.0,
         false},
        {"<SystemSetup><System edition=\"1005\" MUSIC=\"abc\" SOUND=\"\"/></SystemSetup>", 1.0, 1.0, false},
        // Another edition, no "System", a damaged or empty file: a new file with both at 1.
        {"<SystemSetup><System edition=\"1002\" MUSIC=\"0.25\" SOUND=\"0.25\"/></SystemSetup>", 1.0, 1.0,
         true},
        {"<SystemSetup><Audio edition=\"1005\" MUSIC=\"0.25\"/></SystemSetup>", 1.0, 1.0, true},
        {"<SystemSetup><System edition=\"1005\" MUSIC=", 1.0, 1.0, true},
        {"", 1.0, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dir.Write(kFile, c.file);
        // The globals carry over from the previous case. The case without MUSIC expects 0.5, which
        // holds just because the volume is set again here.
        g_dMusicVolume = 0.5;
        g_dSoundVolume = 0.5;
        CSystemSetupUI::GetInstance()->LoadConfig();
        EXPECT_DOUBLE_EQ(g_dMusicVolume, c.music);
        EXPECT_DOUBLE_EQ(g_dSoundVolume, c.sound);
        if (c.rewritten) {
            EXPECT_EQ(Setting("edition"), "1005");
            // Volumes are written with six decimals, so 1 appears as "1.000000".
            EXPECT_EQ(Setting("MUSIC"), "1.000000");
            EXPECT_EQ(Setting("SOUND"), "1.000000");
        } else {
            EXPECT_EQ(dir.Read(kFile), c.file) << "a good file is only read";
        }
    }
}

TEST_F(SystemSetupUITest, LoadConfigWritesANewFileWhereThereIsNone) {
    // SetUp made just the "root" folder, so Settings/User has to be created on the way to the new
    // file. Both volumes go from 0.5 to 1.
    CSystemSetupUI::GetInstance()->LoadConfig();
    EXPECT_DOUBLE_EQ(g_dMusicVolume, 1.0);
    EXPECT_DOUBLE_EQ(g_dSoundVolume, 1.0);
    const std::string text = dir.Read(kFile);
    EXPECT_NE(text.find("<!--this is SystemSetup-->"), std::string::npos) << text;
    EXPECT_NE(text.find("<SystemSetup>"), std::string::npos) << text;
    EXPECT_EQ(Setting("edition"), "1005");
}

TEST_F(SystemSetupUITest, VolumesGoToTheMusicStreamAndEveryLoadedSound) {
    // g_nSound is raised for InstallSound alone and lowered again before CreateSounds fills the
    // table.
    g_nSound = 1;
    ASSERT_TRUE(InstallSound(nullptr));
    g_nSound = 0;
    // The number in the file name is the index in the sound table: 003.wav lands at 3, 998.wav at
    // 998.
    dir.Write("sound/003.wav", testsupport::ToneWav(0.1));
    dir.Write("sound/998.wav", testsupport::ToneWav(0.1));
    CreateSounds();
    ASSERT_NE(g_pMusicStream, nullptr);

    g_dSoundVolume = 0.25;
    g_dMusicVolume = 0.75;
    CSystemSetupUI::GetInstance()->ApplySoundVolume();
    CSystemSetupUI::GetInstance()->ApplyMusicVolume();
    // SDL_mixer's full volume is 128, so 0.25 becomes 32 and the music's 0.75 becomes 96. Passing
    // -1 to Mix_VolumeMusic asks for the volume without changing it.
    EXPECT_EQ(g_pSoundTable[3]->mixer_volume(), 32);
    EXPECT_EQ(g_pSoundTable[998]->mixer_volume(), 32);
    EXPECT_EQ(Mix_VolumeMusic(-1), 96);

    // Without a stream the music volume has nowhere to go.
    UninstallSound();
    g_dMusicVolume = 0.0;
    CSystemSetupUI::GetInstance()->ApplyMusicVolume();
    // Nothing is asserted after the sounds are gone; getting through both calls is the check.
    CSystemSetupUI::GetInstance()->ApplySoundVolume();
}

// Leaving the game: the server is asked, a 20-second countdown runs, and the client quits when
// it ends unless the player takes the request back.
class ExitCountdownTest : public ::testing::Test {
protected:
    // The SDL event subsystem has to run before the message queue is used. TakeQuit then drops a
    // quit message that an earlier test may have left, which would otherwise read as an early end
    // of the countdown.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        TakeQuit();
        clock.Set(3000000);
        platform::SetClockSource(&clock);
        g_pNetClient = &net;
    }
    // The net client is detached before the windows are destroyed, so nothing their destruction
    // does can reach net. The clock source is given back before the clock member dies.
    void TearDown() override {
        g_pNetClient = nullptr;
        CSystemSetupUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        platform::SetClockSource(nullptr);
        TakeQuit();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Whether a quit message waits; the loop's queue is emptied.
    static bool TakeQuit() {
        platform::WindowMessage message{};
        // Once set, quit stays true while the loop reads on to the end of the queue. A second call
        // therefore returns false unless a new quit message has come.
        bool quit = false;
        while (platform::PeekMessage(message)) quit = quit || message.message == platform::WM_QUIT;
        return quit;
    }
    // The exit requests sent: 0 to leave, 1 to stay.
    std::vector<uint32_t> ExitRequests() const {
        std::vector<uint32_t> values;
        for (const auto& bytes : net.sent) {
            // A message of another length fails the test and is then skipped, so the byte reads
            // below stay within bounds.
            EXPECT_EQ(bytes.size(), 8u);
            if (bytes.size() != 8 || (bytes[0] | bytes[1] << 8) != 8 || (bytes[2] | bytes[3] << 8) != 10158)
                continue;
            // The value is little-endian from byte 4 on: 1, 0, 0, 0 reads as 1.
            values.push_back(
                static_cast<uint32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24));
        }
        return values;
    }

    platform::ManualClock clock;
    FakeNetClient net;
};

TEST_F(ExitCountdownTest, TheClientQuitsTwentySecondsAfterTheRequest) {
    CSystemSetupUI* setup = CSystemSetupUI::GetInstance();
    // Neither the panels nor the message box are built in this fixture, so the countdown has to
    // work without a window to show it.
    setup->RequestExit();
    EXPECT_EQ(ExitRequests(), std::vector<uint32_t>{0});
    EXPECT_TRUE(setup->IsExitRunning());
    // Checks the boundary from below: after 1 to 19 seconds no quit message may wait, and the step
    // at 20 seconds must post one. Advancing the clock alone does nothing; UpdateExit does the
    // comparing.
    for (int second = 1; second < 20; ++second) {
        clock.Advance(1000);
        setup->UpdateExit();
        ASSERT_FALSE(TakeQuit()) << second;
    }
    clock.Advance(1000);
    setup->UpdateExit();
    EXPECT_TRUE(TakeQuit());
}

TEST_F(ExitCountdownTest, CancellingTellsTheServerAndStopsTheCountdown) {
    CSystemSetupUI* setup = CSystemSetupUI::GetInstance();
    setup->RequestExit();
    clock.Advance(5000);
    setup->CancelExit();
    EXPECT_FALSE(setup->IsExitRunning());
    // The order counts: 0 went out with the request, 1 with the cancel.
    EXPECT_EQ(ExitRequests(), (std::vector<uint32_t>{0, 1}));
}

}  // namespace

namespace {

TEST(SystemSetupVolumeBar, TheBarCoversTheAudibleHalfOfTheVolume) {
    const struct {
        float position;
        double volume;
    } toVolume[] = {{0.0f, 0.0}, {0.005f, 0.0}, {0.01f, 0.505}, {0.5f, 0.75}, {1.0f, 1.0}};
    for (const auto& c : toVolume)
        EXPECT_NEAR(CSystemSetupUI::VolumeFromPosition(c.position), c.volume, 1e-6) << c.position;
    // The way back is (volume - 0.5) / 0.5 and no lower than 0: 0.75 gives 0.5. The two are not
    // exact inverses, since volume 0.5 gives position 0, which turns into volume 0.
    const struct {
        double volume;
        float position;
    } toPosition[] = {{0.0, 0.0f}, {0.009, 0.0f}, {0.5, 0.0f}, {0.75, 0.5f}, {1.0, 1.0f}};
    for (const auto& c : toPosition)
        EXPECT_NEAR(CSystemSetupUI::PositionFromVolume(c.volume), c.position, 1e-6) << c.volume;
}

TEST_F(SystemSetupUITest, SaveConfigKeepsTheOtherCharactersAndStampsTheEdition) {
    // The old "System" has edition 1002, which LoadConfig would discard. Saving must raise it to
    // 1005 in place while the player elements on both sides survive.
    dir.Write(kFile,
              "<SystemSetup><player12 edition=\"1005\" X=\"7\"/>"
              "<System edition=\"1002\" MUSIC=\"1\" SOUND=\"1\" Extra=\"kept\"/>"
              "<player34 Y=\"8\"/></SystemSetup>");
    g_dMusicVolume = 0.25;
    g_dSoundVolume = 0.75;
    CSystemSetupUI::SaveConfig();
    EXPECT_EQ(Setting("edition"), "1005");
    EXPECT_EQ(Setting("MUSIC"), "0.250000");
    EXPECT_EQ(Setting("SOUND"), "0.750000");
    const std::string text = dir.Read(kFile);
    EXPECT_NE(text.find("<player12 edition=\"1005\" X=\"7\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<player34 Y=\"8\" />"), std::string::npos) << text;

    // Both volumes are moved away from the saved ones, so the values checked next can have come
    // just from the file.
    g_dMusicVolume = g_dSoundVolume = 0.5;
    CSystemSetupUI::LoadConfig();
    EXPECT_DOUBLE_EQ(g_dMusicVolume, 0.25);
    EXPECT_DOUBLE_EQ(g_dSoundVolume, 0.75);
}

// The panels built from the content tree's layout on the GUI over the fake engine, driven by
// mouse clicks; the user's file goes to a test folder.
class SystemSetupPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path root = dir.path() / "root";
        std::filesystem::create_directories(root);
        // Linking the content's UI folder into the temporary root lets layouts load from the
        // content while Settings is written to the test folder. canonical makes the target
        // absolute; a relative one would be resolved from the link's own folder.
        std::filesystem::create_directory_symlink(
            std::filesystem::canonical(testsupport::ContentDir() / "Localization" / "zh_cn" / "UI"),
            root / "UI");
        sbase::SetLocalizationRoot(root.string());
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        clock.Set(5000000);
        platform::SetClockSource(&clock);
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(root.string() + "/UI/Base/template.xml", false));
        // Starting at full volume puts both bars at their right end, which is where the arrow
        // presses are counted from.
        g_dMusicVolume = 1.0;
        g_dSoundVolume = 1.0;
        setup = CSystemSetupUI::GetInstance();
        ASSERT_TRUE(setup->Load());
    }
    // The windows and the interface manager go while the GUI manager is still set; the globals are
    // cleared before the members they point to are destroyed.
    void TearDown() override {
        CSystemSetupUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        InterfaceMgr::Release();
        platform::SetClockSource(nullptr);
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
    }
    UI::IGUIElement* Element(int32_t id) { return fixture.gui->GetElementById(id, true); }
    // A left click in the middle of the element, as the player makes it.
    void Click(int32_t id) {
        UI::IGUIElement* element = Element(id);
        // ASSERT leaves this helper alone: the test is marked as failed but runs on after the
        // call.
        ASSERT_NE(element, nullptr) << id;
        Click(element);
    }
    void Click(const UI::IGUIElement* element) { windowstest::ClickCentre(fixture, element); }
    // The id has to name an existing scroll bar, since neither the lookup nor the cast is checked.
    float BarPosition(int32_t id) { return static_cast<UI::GUIScrollBar*>(Element(id))->GetScrollPos(); }
    bool MainShown() { return setup->IsShown(); }

    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    FakeNetClient net;
    platform::ManualClock clock;
    CSystemSetupUI* setup = nullptr;
};

TEST_F(SystemSetupPanelTest, TheMainPanelsButtonsOpenTheAudioPanelLeaveOrHide) {
    // The exit button has to be the last row. Its countdown keeps running afterwards, and the
    // other rows expect none.
    const struct {
        int32_t id;
        bool mainShown, audioShown, exitRunning;
    } cases[] = {
        // Graphics and game settings are not offered: the buttons are disabled.
        {CSystemSetupUI::kGraphicButton, true, false, false},
        {CSystemSetupUI::kGameButton, true, false, false},
        {CSystemSetupUI::kAudioButton, true, true, false},
        {CSystemSetupUI::kReturnGameButton, false, false, false},
        {CSystemSetupUI::kCloseButton, false, false, false},
        {CSystemSetupUI::kExitButton, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Toggle opens the main panel because the end of the previous round hid it.
        setup->Toggle();
        ASSERT_TRUE(MainShown());
        Click(c.id);
        EXPECT_EQ(MainShown(), c.mainShown);
        EXPECT_EQ(setup->IsAudioPanelShown(), c.audioShown);
        EXPECT_EQ(setup->IsExitRunning(), c.exitRunning);
        setup->Show(false);
        // The audio panel is a window of its own that stays up when the main panel is hidden, so
        // it is closed separately.
        fixture.gui->GetElementByName("AudioSetupUI", false)->SetVisible(false);
    }
    // Only the exit button asked the server.
    EXPECT_EQ(net.sent.size(), 1u);
}

TEST_F(SystemSetupPanelTest, TheMessageButtonOpensTheNoticeFilter) {
    // The filter belongs to another singleton that this fixture does not make or destroy, so the
    // test does both.
    ASSERT_TRUE(CSpecialMsgUI::GetInstance()->Init());
    UI::IGUIElement* filter = fixture.gui->GetElementByName("PersonalMsgSetWin", false);
    ASSERT_FALSE(filter->visible);
    setup->Toggle();
    Click(CSystemSetupUI::kKeyBoardButton);
    EXPECT_TRUE(filter->visible);
    CSpecialMsgUI::DestroyInstance();
}

TEST_F(SystemSetupPanelTest, SevenArrowPressesSilenceTheMusicOKKeepsItAndCancelTakesItBack) {
    setup->Show(true);
    Click(CSystemSetupUI::kAudioButton);
    ASSERT_TRUE(setup->IsAudioPanelShown());
    EXPECT_FLOAT_EQ(BarPosition(CSystemSetupUI::kMusicBar), 1.0f);
    // Six steps from 1 must leave the bar above the silent end, and a seventh must reach it. With
    // a step of 0.15, for instance, six presses leave 0.10 and a volume of 0.55, and the seventh
    // stops at 0 instead of going negative.
    for (int press = 1; press <= 6; ++press) Click(CSystemSetupUI::kMusicLeft);
    EXPECT_GT(g_dMusicVolume, 0.5) << "six presses still leave the music audible";
    Click(CSystemSetupUI::kMusicLeft);
    EXPECT_EQ(BarPosition(CSystemSetupUI::kMusicBar), 0.0f);
    EXPECT_EQ(g_dMusicVolume, 0.0);
    EXPECT_EQ(g_dSoundVolume, 1.0) << "the sound bar did not move";
    // Further presses stay at the ends.
    Click(CSystemSetupUI::kMusicLeft);
    EXPECT_EQ(g_dMusicVolume, 0.0);
    Click(CSystemSetupUI::kSoundRight);
    EXPECT_EQ(g_dSoundVolume, 1.0);
    Click(CSystemSetupUI::kSoundLeft);
    // One press to the left puts the bar at 1 - kArrowStep, and the volume follows as position *
    // 0.5 + 0.5. The tolerance is there because the bar keeps its position as a float.
    EXPECT_NEAR(g_dSoundVolume, (1.0 - CSystemSetupUI::kArrowStep) * 0.5 + 0.5, 1e-6);

    Click(CSystemSetupUI::kAudioOK);
    EXPECT_FALSE(setup->IsAudioPanelShown());
    EXPECT_EQ(SettingIn(dir, "MUSIC"), "0.000000");

    // Moved again and cancelled: the saved volumes come back, on the bars as well.
    Click(CSystemSetupUI::kAudioButton);
    // One step up from silence already lands above 0.5, because the bar skips the quiet half of
    // the range.
    Click(CSystemSetupUI::kMusicRight);
    EXPECT_GT(g_dMusicVolume, 0.5);
    Click(CSystemSetupUI::kAudioCancel);
    EXPECT_FALSE(setup->IsAudioPanelShown());
    EXPECT_EQ(g_dMusicVolume, 0.0);
    EXPECT_EQ(BarPosition(CSystemSetupUI::kMusicBar), 0.0f);
}

TEST_F(SystemSetupPanelTest, TheCountdownTakesTheBoxFromAnotherQuestionAndCanBeCancelled) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    ASSERT_TRUE(box->Init());
    // This question is open before the countdown starts. It must give way now and come back later.
    box->Open(MSGBOX_NOTICE, MSGBOX_OK, L"another question");
    setup->RequestExit();
    ASSERT_TRUE(setup->IsExitRunning());
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, MSGBOX_EXIT_GAME) << "the countdown is shown, not left to run behind";
    clock.Advance(3000);
    setup->UpdateExit();
    // Three of the 20 seconds are gone, and the text begins with the 17 that are left.
    EXPECT_EQ(box->GetMainText()->text.substr(0, 2), L"17");

    // Builds the event a press on Cancel would raise and gives it straight to the box. The caller
    // is set to the box's own GUI element, as it would be for a real press.
    UI::GUIEvent cancel;
    cancel.caller = box->GetBox();
    cancel.guiKind = UI::MessageBoxCancel;
    box->OnEvent(&cancel);
    EXPECT_FALSE(setup->IsExitRunning());
    const std::vector<std::vector<unsigned char>> expected{{8, 0, 0xAE, 0x27, 0, 0, 0, 0},
                                                           {8, 0, 0xAE, 0x27, 1, 0, 0, 0}};
    EXPECT_EQ(net.sent, expected) << "the request to leave, then its cancel";
    // The question it took the box from comes back at the box's next step.
    box->UpdatePerStep();
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, MSGBOX_NOTICE);
    EXPECT_EQ(box->GetMainText()->text, L"another question");
}

// Whatever changes or closes the box while the countdown runs (the messages come in the pump, the
// countdown's step after it), the countdown is back in it by that step, with its Cancel; a
// server's question waits behind it.
TEST_F(SystemSetupPanelTest, TheCountdownKeepsItsBoxInSightAndCancellableUntilItEnds) {
    MessageBoxUI* box = MessageBoxUI::GetInstance();
    ASSERT_TRUE(box->Init());
    UI::GUIMessageBox* frame = box->GetBox();
    // Each intrusion disturbs the box in another way: through a world event, a replacing question,
    // a changed text and buttons, or by hiding it.
    const struct {
        const char* what;
        std::function<void()> intrude;
    } cases[] = {
        {"a scene change", [] { WorldEvents().Raise(SceneLeft{}); }},
        {"a server's question", [] { ReplaceLoginBox(MSGBOX_GUILD_NOTICE, MSGBOX_OK, L"refused"); }},
        {"a server's note",
         [box] {
             box->SetText(L"note");
             box->SetButtons(MSGBOX_OK);
         }},
        {"a closed box", [box] { box->Show(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the size checked below counts this round's two messages alone.
        net.sent.clear();
        setup->RequestExit();
        clock.Advance(1000);
        setup->UpdateExit();
        clock.Advance(1000);
        c.intrude();
        // This single call has to bring the box back; the box's own step is not run in this test.
        // Two seconds have passed, so the text begins with 18.
        setup->UpdateExit();
        ASSERT_TRUE(box->IsShown());
        EXPECT_EQ(box->code, MSGBOX_EXIT_GAME);
        EXPECT_EQ(box->GetMainText()->text.substr(0, 2), L"18");
        ASSERT_TRUE(frame->GetCancelButton()->visible);
        Click(frame->GetCancelButton());
        EXPECT_FALSE(setup->IsExitRunning());
        // The server's question may still be waiting here, but it would show at the box's next
        // step, which is not taken.
        EXPECT_FALSE(box->IsShown());
        ASSERT_EQ(net.sent.size(), 2u);
        // Byte 4 is the low byte of the value: 1 means staying.
        EXPECT_EQ(net.sent[1][4], 1) << "the request to leave taken back";
    }
}

// An apprentice invitation and a team invitation that come while the countdown runs: the first
// waits behind the countdown in the box, the second for the request button. The countdown called
// off, the first shows and its answer goes out; the client quitting instead, by the box's OK or
// by the time, refuses both as their Cancel would.
TEST_F(SystemSetupPanelTest, InvitationsDuringTheCountdownWaitAndAreRefusedWhenTheClientQuits) {
    using Bytes = std::vector<unsigned char>;
    // Builds a zeroed message with its size in bytes 0 and 1 and its type in bytes 2 and 3. The
    // zeros end the names that are copied in later.
    auto record = [](uint16_t type, uint16_t size) {
        Bytes m(size, 0);
        std::memcpy(m.data(), &size, 2);
        std::memcpy(m.data() + 2, &type, 2);
        return m;
    };
    // The master and apprentice record from "Mia" to the player, with its operation.
    auto prentice = [&](int32_t operation) {
        // The operation sits at byte 4, the inviter's name at 8 and the player's at 40. In this
        // test 0 is the invitation, 6 accepts it and 7 refuses it.
        Bytes m = record(MSG_PRENTICE, 72);
        std::memcpy(m.data() + 4, &operation, 4);
        std::memcpy(m.data() + 8, "Mia", 3);
        std::memcpy(m.data() + 40, "Hero", 4);
        return m;
    };
    // The refusal by name; the invitation's message, which tells the inviter's id, is not played.
    Bytes teamRefusal = record(MSG_TEAM_REFUSE, 136);
    // Four 0xFF bytes make the id field -1, standing for an inviter whose id is not known. The
    // names start at 8 and 72, the second filling the record up to its 136 bytes.
    std::memset(teamRefusal.data() + 4, 0xFF, 4);
    std::memcpy(teamRefusal.data() + 8, "Rex", 3);
    std::memcpy(teamRefusal.data() + 72, "Hero", 4);

    MessageBoxUI* box = MessageBoxUI::GetInstance();
    ASSERT_TRUE(box->Init());
    UI::GUIMessageBox* frame = box->GetBox();
    CPrentice::GetInstance()->SetReady(true);
    // The answers carry the player's name, so the main player has to be called "Hero" like the
    // name in the expected records.
    MainPlayer = GetMainModuleState().registry.AddPlayer(7, "Hero", 0.0f, 0.0f, 1);
    PendingRequestStack& invitations = *GetMainModuleState().pendingRequests;
    enum class End { Cancel, OK, Time };
    const struct {
        const char* what;
        End end;
        std::vector<Bytes> answers;
    } cases[] = {
        {"called off, then the invitation taken", End::Cancel, {prentice(6)}},
        {"quit by the box's OK", End::OK, {prentice(7), teamRefusal}},
        {"quit by the time", End::Time, {prentice(7), teamRefusal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The round that calls the countdown off leaves the team invitation unanswered in the
        // stack; without this it would be refused in the next round as well.
        ClearPendingRequests(invitations);
        setup->RequestExit();
        clock.Advance(1000);
        setup->UpdateExit();
        const Bytes invitation = prentice(0);
        CPrentice::Find()->OnInvite(NetPacket(invitation.data(), static_cast<uint16_t>(invitation.size())));
        // The team invitation is pushed directly, not played as a message, so its refusal has just
        // the name "Rex" to go by.
        auto* text = new PendingRequestText();
        text->Set("Rex", "Hero", "team?");
        PushPendingRequest(invitations, new PendingRequest(text, MSGBOX_TEAM_INVITATION));
        // The interface step after the messages: the countdown's, then the box's.
        setup->UpdateExit();
        box->UpdatePerStep();
        ASSERT_TRUE(box->IsShown());
        // The apprentice invitation has arrived by now and must not have taken the box from the
        // countdown.
        ASSERT_EQ(box->code, MSGBOX_EXIT_GAME);
        ASSERT_TRUE(frame->GetCancelButton()->visible);
        // Drops the request to leave, so what follows is the answer to the ending chosen below.
        net.sent.clear();
        switch (c.end) {
            case End::Cancel:
                Click(frame->GetCancelButton());
                EXPECT_FALSE(setup->IsExitRunning());
                // The waiting invitation comes up at the box's own step, not at the click that
                // cancels the countdown.
                box->UpdatePerStep();
                ASSERT_TRUE(box->IsShown()) << "the invitation shows once the countdown is called off";
                ASSERT_EQ(box->code, MSGBOX_PRENTICE_INVITATION);
                Click(frame->GetOKButton());
                break;
            case End::OK:
                Click(frame->GetOKButton());
                break;
            case End::Time:
                // One second had already passed, so 19 were left and 20 are more than enough.
                clock.Advance(20000);
                setup->UpdateExit();
                break;
        }
        std::vector<Bytes> answers;
        // Keeps the answers to invitations and leaves out exit messages, such as the one that
        // takes the request back in the first round. The type is read from bytes 2 and 3.
        for (const Bytes& sent : net.sent)
            if ((sent[2] | sent[3] << 8) != MSG_EXIT_GAME) answers.push_back(sent);
        // Compares order as well as content: on quitting, the apprentice refusal goes out before
        // the team's. When called off, the acceptance is the single answer and the team invitation
        // gets none.
        EXPECT_EQ(answers, c.answers);
    }
    // The fixture's TearDown does not cover the stack, CPrentice or the registry, so they are
    // emptied here. MainPlayer came from the registry and must not be kept after ReleaseAll.
    ClearPendingRequests(invitations);
    CPrentice::DestroyInstance();
    GetMainModuleState().registry.ReleaseAll();
    MainPlayer = nullptr;
}

}  // namespace
