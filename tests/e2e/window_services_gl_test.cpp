// The window services as a player meets them in the game: the system bar at entry, the settings
// key opening the panel whose volume bar, dragged, is kept in the user's settings file; closing
// the window asks the server to leave and Cancel stays; Print Screen saves the frame on show; a
// team invitation waits behind the request button until the player answers it in the box.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "peer/byte_reader.h"
#include "peer/team_messages.h"
#include "peer/team_requests.h"
#include "protocol/message_id.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_message_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/igui_manager.h"
#include "ui/user_settings_file.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/status/screenshot.h"
#include "windows/status/system_bar.h"
#include "windows/status/system_setup_ui.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put;
using e2e::Put32;
using e2e::Request;

namespace fs = std::filesystem;

class WindowServicesTest : public e2e::ClientFixture {
protected:
    std::string Line(uint32_t cancel) const {
        Bytes exit = Request(MSG_EXIT_GAME, 8);
        Put32(exit, 4, cancel);
        return GameLine(exit);
    }
    std::vector<std::string> ExitRequests() const { return OfTypes(Records(), {MSG_EXIT_GAME}); }
    // The bytes of a record line: its last field, in hexadecimal.
    static Bytes LineBytes(const std::string& line) {
        const std::string hex = line.substr(line.rfind(' ') + 1);
        Bytes bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return bytes;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(WindowServicesTest, SettingsPanelExitCountdownAndScreenshot) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(PeerDefaults()));
    ASSERT_NE(SystemBar::Find(), nullptr);
    EXPECT_TRUE(Shown(SystemBar::Find()->GetFrame())) << "the bar shows at entry";

    // O opens the settings; its audio page's music bar dragged to the right and kept with OK.
    CSystemSetupUI* settings = CSystemSetupUI::Find();
    ASSERT_NE(settings, nullptr);
    Press(SDLK_o);
    ASSERT_TRUE(settings->IsShown());
    Click(Element("AudioBtn"));
    ASSERT_TRUE(settings->IsAudioPanelShown());
    auto* music = dynamic_cast<UI::GUIScrollBar*>(Element("ScrollBar1"));
    ASSERT_NE(music, nullptr);
    const double musicBefore = g_dMusicVolume;
    const UI::GUIRect thumb = music->GetThumb()->GetAbsoluteRect();
    const int x = static_cast<int>((thumb.left + thumb.right) / 2 / g_fMouseScaleX);
    const int y = static_cast<int>((thumb.top + thumb.bottom) / 2 / g_fMouseScaleY);
    Drag(x, y, x - 40, y);
    EXPECT_LT(g_dMusicVolume, musicBefore) << "the bar moved the music volume";
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/settings_audio_panel.png", Capture(), 8));
    Click(Element("ok"));
    char kept[32];
    std::snprintf(kept, sizeof kept, "%f", g_dMusicVolume);
    const std::string file = ReadFile(UserSettingsFile::PathOf("SystemSetup.xml"));
    EXPECT_NE(file.find(kept), std::string::npos) << file;

    // Closing the window asks to leave: the request goes out and the countdown's box shows;
    // its Cancel tells the server the player stays.
    CloseWindow();
    ASSERT_TRUE(WaitUntil("the exit request", [&] { return ExitRequests().size() == 1; }));
    EXPECT_EQ(ExitRequests(), std::vector<std::string>{Line(0)});
    MessageBoxUI* box = MessageBoxUI::Find();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, MSGBOX_EXIT_GAME);
    Click(box->GetBox()->GetCancelButton());
    ASSERT_TRUE(WaitUntil("the cancel", [&] { return ExitRequests().size() == 2; }));
    EXPECT_EQ(ExitRequests(), (std::vector<std::string>{Line(0), Line(1)}));
    EXPECT_FALSE(settings->IsExitRunning());
    Frames(3);

    // Print Screen saves the frame on show, at the design screen's size.
    const testsupport::Image shown = Capture();
    Press(SDLK_PRINTSCREEN);
    std::vector<fs::path> shots;
    if (fs::exists("ScreensHot"))
        for (const fs::directory_entry& entry : fs::directory_iterator("ScreensHot"))
            shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    const std::string bmp = ReadFile(shots[0]);
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin(), bmp.end()), EncodeScreenshotBmp(shown, 1024, 768));
    // The chat history says where it went.
    ASSERT_NE(CChatUI::Find(), nullptr);
    ASSERT_FALSE(CChatUI::Find()->GetLines().empty());
    const CChatUI::ChatLine line = CChatUI::Find()->GetLines().back();
    EXPECT_EQ(line.kind, CHAT_SYSTEM);
    EXPECT_EQ(line.text, std::wstring(TextTable::Instance()->GetMessage("System")) +
                             TextTable::Instance()->GetMessage("ScreensHotText"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WindowServicesTest, TheSettingsPanelHoldsTheClicksOnItsGreyedButtonAndItsBareBack) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(PeerDefaults()));
    ASSERT_NE(MainPlayer, nullptr);
    Press(SDLK_o);
    ASSERT_TRUE(CSystemSetupUI::Find()->IsShown());
    const v3d::Vector3 standing = MainPlayer->GetPosition();
    const v3d::Vector3 destination = MainPlayer->clickDestination;
    // The greyed graphics button, and the panel's back below the last button.
    Click(Element("GraphicBtn"));
    const UI::GUIRect panel = CSystemSetupUI::Find()->GetFrame()->GetAbsoluteRect();
    ClickAt(static_cast<int>((panel.left + 12) / g_fMouseScaleX),
            static_cast<int>((panel.bottom - 8) / g_fMouseScaleY));
    Frames(30);
    EXPECT_EQ(GroundDistance(MainPlayer->GetPosition(), standing.x, standing.z), 0.0f) << "the player stood";
    EXPECT_EQ(MainPlayer->clickDestination.x, destination.x);
    EXPECT_EQ(MainPlayer->clickDestination.z, destination.z);
    EXPECT_TRUE(CSystemSetupUI::Find()->IsShown());
}

TEST_F(WindowServicesTest, ATeamInvitationWaitsBehindTheRequestButtonAndOKAcceptsIt) {
    const peer::PeerSettings settings = PeerDefaults();
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    SystemBar* bar = SystemBar::Find();
    MessageBoxUI* box = MessageBoxUI::Find();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(MainPlayer, nullptr);
    const std::string own = settings.roles.at(0).name;
    ASSERT_EQ(MainPlayer->GetName(), own);
    EXPECT_FALSE(bar->IsRequestButtonShown());

    // "Bob" invites the player: the question waits, the button shows.
    constexpr int32_t kInviter = 4242;
    PushMessage(peer::TeamInvitation(kInviter, "Bob", own));
    ASSERT_TRUE(WaitUntil("the request button", [&] { return bar->IsRequestButtonShown(); }));
    EXPECT_FALSE(box->IsShown());
    UI::IGUIElement* button = g_pGUIManager->GetElementById(SystemBar::kRequestButton, true);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Shown(button));
    // Caught on the step it appeared, one step into its fade.
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/request_button.png", Capture(), 8));

    // Its click asks in the box, its OK accepts for the inviter.
    Click(button);
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, MSGBOX_TEAM_INVITATION);
    EXPECT_STREQ(box->name, "Bob");
    Click(box->GetBox()->GetOKButton());
    EXPECT_FALSE(box->IsShown());
    const auto accepts = [&] { return OfTypes(Records(), {MSG_TEAM_ACCEPT}); };
    ASSERT_TRUE(WaitUntil("the acceptance", [&] { return accepts().size() == 1; }));
    Bytes expected = Request(MSG_TEAM_ACCEPT, 136);
    Put32(expected, 4, kInviter);
    Put(expected, 8, "Bob");
    Put(expected, 72, own);
    EXPECT_EQ(accepts(), std::vector<std::string>{GameLine(expected)});
    const Bytes sent = LineBytes(accepts().at(0));
    std::string fault;
    const std::optional<peer::TeamRequest> read =
        peer::ReadTeamRequest(peer::ByteReader(sent), peer::kMsgTeamAccept, &fault);
    ASSERT_TRUE(read) << fault;
    EXPECT_EQ(read->id, kInviter);
    EXPECT_EQ(read->first, "Bob");
    EXPECT_EQ(read->second, own);
    // Nothing waits any more: the button goes at the next step.
    ASSERT_TRUE(WaitUntil("the button gone", [&] { return !bar->IsRequestButtonShown(); }));
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
