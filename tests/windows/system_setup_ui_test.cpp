#include "windows/system_setup_ui.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/client_config.h"
#include "core/global_sound.h"
#include "msg/fake_net_client.h"
#include "msg/message_pump.h"
#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"
#include "platform/audio/sound_stream_manager.h"
#include "platform/win/clock.h"
#include "platform/win/message_loop.h"
#include "platform/win/window_message.h"
#include "sbase/data_root.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"
#include "ui/xml_base.h"
#include "windows/message_box_ui.h"

namespace {

constexpr const char* kFile = "root/Settings/User/SystemSetup.xml";

class SystemSetupUITest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.path() / "root");
        sbase::SetLocalizationRoot((dir.path() / "root").string());
        g_dMusicVolume = 0.5;
        g_dSoundVolume = 0.5;
    }
    void TearDown() override { UninstallSound(); }

    std::string Setting(const char* attribute) {
        XMLBase file;
        EXPECT_TRUE(file.Load((dir.path() / kFile).c_str()));
        TiXmlElement* root = file.RootElement();
        TiXmlElement* system = root ? root->FirstChildElement("System") : nullptr;
        const char* value = system ? system->Attribute(attribute) : nullptr;
        return value ? value : "";
    }

    testsupport::ScopedTempDir dir;
};

TEST_F(SystemSetupUITest, LoadConfigReadsTheUsersVolumes) {
    const struct {
        const char* file;
        double music, sound;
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
        g_dMusicVolume = 0.5;
        g_dSoundVolume = 0.5;
        CSystemSetupUI::GetInstance()->LoadConfig();
        EXPECT_DOUBLE_EQ(g_dMusicVolume, c.music);
        EXPECT_DOUBLE_EQ(g_dSoundVolume, c.sound);
        if (c.rewritten) {
            EXPECT_EQ(Setting("edition"), "1005");
            EXPECT_EQ(Setting("MUSIC"), "1.000000");
            EXPECT_EQ(Setting("SOUND"), "1.000000");
        } else {
            EXPECT_EQ(dir.Read(kFile), c.file) << "a good file is only read";
        }
    }
}

TEST_F(SystemSetupUITest, LoadConfigWritesANewFileWhereThereIsNone) {
    CSystemSetupUI::GetInstance()->LoadConfig();
    EXPECT_DOUBLE_EQ(g_dMusicVolume, 1.0);
    EXPECT_DOUBLE_EQ(g_dSoundVolume, 1.0);
    const std::string text = dir.Read(kFile);
    EXPECT_NE(text.find("<!--this is SystemSetup-->"), std::string::npos) << text;
    EXPECT_NE(text.find("<SystemSetup>"), std::string::npos) << text;
    EXPECT_EQ(Setting("edition"), "1005");
}

TEST_F(SystemSetupUITest, VolumesGoToTheMusicStreamAndEveryLoadedSound) {
    g_nSound = 1;
    ASSERT_TRUE(InstallSound(nullptr));
    g_nSound = 0;
    dir.Write("sound/003.wav", testsupport::ToneWav(0.1));
    dir.Write("sound/998.wav", testsupport::ToneWav(0.1));
    CreateSounds();
    ASSERT_NE(g_pMusicStream, nullptr);

    g_dSoundVolume = 0.25;
    g_dMusicVolume = 0.75;
    CSystemSetupUI::GetInstance()->ApplySoundVolume();
    CSystemSetupUI::GetInstance()->ApplyMusicVolume();
    EXPECT_EQ(g_pSoundTable[3]->mixer_volume(), 32);
    EXPECT_EQ(g_pSoundTable[998]->mixer_volume(), 32);
    EXPECT_EQ(Mix_VolumeMusic(-1), 96);

    // Without a stream the music volume has nowhere to go.
    UninstallSound();
    g_dMusicVolume = 0.0;
    CSystemSetupUI::GetInstance()->ApplyMusicVolume();
    CSystemSetupUI::GetInstance()->ApplySoundVolume();
}

// Leaving the game: the server is asked, a 20-second countdown runs, and the client quits when
// it ends unless the player takes the request back.
class ExitCountdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        TakeQuit();
        clock.Set(3000000);
        platform::SetClockSource(&clock);
        g_pNetClient = &net;
    }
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
        bool quit = false;
        while (platform::PeekMessage(message)) quit = quit || message.message == platform::WM_QUIT;
        return quit;
    }
    // The exit requests sent: 0 to leave, 1 to stay.
    std::vector<uint32_t> ExitRequests() const {
        std::vector<uint32_t> values;
        for (const auto& bytes : net.sent) {
            EXPECT_EQ(bytes.size(), 8u);
            if (bytes.size() != 8 || (bytes[0] | bytes[1] << 8) != 8 || (bytes[2] | bytes[3] << 8) != 10158)
                continue;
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
    setup->RequestExit();
    EXPECT_EQ(ExitRequests(), std::vector<uint32_t>{0});
    EXPECT_TRUE(setup->IsExitRunning());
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
    EXPECT_EQ(ExitRequests(), (std::vector<uint32_t>{0, 1}));
}

}  // namespace
