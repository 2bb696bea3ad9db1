// The settings window's audio panel as the player sees it, and the screenshot of that screen,
// drawn through the engine on the OpenGL device.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "ui/gui_fake_engine.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/status/screenshot.h"
#include "windows/status/system_setup_ui.h"

namespace {

namespace fs = std::filesystem;

// The settings window built from its layout on the content's screen.
class SystemSetupScreenGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        g_dMusicVolume = 1.0;
        g_dSoundVolume = 0.75;
        setup = CSystemSetupUI::GetInstance();
        ASSERT_TRUE(setup->Load());
    }
    void TearDown() override {
        CSystemSetupUI::DestroyInstance();
        windowstest::ContentScreenGl::TearDown();
    }

    CSystemSetupUI* setup = nullptr;
};

TEST_F(SystemSetupScreenGl, TheAudioPanelShowsBothVolumes) {
    setup->Show(true);
    ClickElement("AudioBtn");
    ASSERT_TRUE(setup->IsAudioPanelShown());
    setup->Show(false);
    // Into the test window's 480 x 320 corner of the screen.
    UI::IGUIElement* panel = gui->GetElementByName("AudioSetupUI", false);
    panel->SetPosition(80.0f, 60.0f);
    panel->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/system_setup_audio_panel.png", Frame()));
}

TEST_F(SystemSetupScreenGl, AScreenshotIsTheFrameAtTheScreensSize) {
    setup->Show(true);
    const testsupport::Image frame = Frame();
    ASSERT_FALSE(frame.pixels.empty());
    ASSERT_TRUE(SaveScreenshot(system->get_device(), 1024, 768));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(directory.path() / "ScreensHot"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The picture is the GUI screen's 1024 x 768; the frame read back fills its top left.
    EXPECT_EQ(written, EncodeScreenshotBmp(frame, 1024, 768));
    EXPECT_NE(frame.width, 1024);
}

}  // namespace
