// The window services as a player meets them in the game: the system bar at entry, the settings
// key opening the panel whose volume bar, dragged, is kept in the user's settings file; closing
// the window asks the server to leave and Cancel stays; Print Screen saves the frame on show.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/client_config.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "msg/message_id.h"
#include "ui/gui_button.h"
#include "ui/gui_message_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/user_settings_file.h"
#include "windows/chat_ui.h"
#include "windows/message_box_ui.h"
#include "windows/screenshot.h"
#include "windows/system_bar.h"
#include "windows/system_setup_ui.h"

namespace {

using e2e::Bytes;
using e2e::OfTypes;
using e2e::Put32;
using e2e::Request;

namespace fs = std::filesystem;

class WindowServicesTest : public e2e::ClientFixture {
protected:
    std::string Line(uint32_t cancel) const {
        Bytes exit = Request(MSG_EXIT_GAME, 8);
        Put32(exit, 4, cancel);
        return peer::RequestRecorder::Line(peer::Port::kGame, GamePort(), exit);
    }
    std::vector<std::string> ExitRequests() const { return OfTypes(Records(), {MSG_EXIT_GAME}); }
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
    const CChatUI::Line& line = CChatUI::Find()->GetLines().back();
    EXPECT_EQ(line.channel, CChatUI::kSystemChannel);
    EXPECT_EQ(line.text, TextTable::Instance()->GetMessage("ScreensHotText"));
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
