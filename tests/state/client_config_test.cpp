/*
 * Checks how the client turns its ini file into global settings, and how a window's mode, place,
 * size, mouse scale and title follow from such settings. The reading tests write a config.ini into
 * a temporary directory, pass it through ReadClientConfig and look at the globals and the
 * localization root. The placement and title tests hand their inputs over as arguments, so they
 * need no file and no earlier read. Placement is table-driven, with the expected numbers worked
 * out against a 1024x768 design screen.
 */
#include "state/client_config.h"

#include <gtest/gtest.h>

#include "sbase/data_root.h"
#include "support/temp_dir.h"

namespace {

// The values are the process's own: each test leaves them as a new process has them.
class ClientConfig : public ::testing::Test {
protected:
    // Reading a config also sets the localization root, which is held in sbase for the whole
    // process, so it is cleared here together with the client's globals. Otherwise a later test
    // could see the locale folder of an earlier one.
    void TearDown() override {
        ResetClientConfig();
        sbase::SetLocalizationRoot("");
    }
};

TEST_F(ClientConfig, ReadsEveryValueAndTheLocale) {
    testsupport::ScopedTempDir dir;
    dir.Write("config.ini",
              "[SYSTEM]\nSCREENWIDTH=800\nSCREENHEIGHT=600\nISWINDOWS=1\nFULL_WINDOWS=2\nSOUND=1\nRegion=2\n"
              "Locals=zh_cn\n[DEBUG]\nMAP_TERRAIN=1\nMAP_WATER=0\nSKILL_DISPLAY=1\nAVATAR=1\n");
    // The bare file name finds the file just written only while the temporary directory is the
    // working directory, so dir has to be created first and outlive the read.
    sbase::CIni ini("config.ini", false);
    ReadClientConfig(ini);
    EXPECT_EQ(g_nScreenWidth, 800);
    EXPECT_EQ(g_nScreenHeight, 600);
    EXPECT_EQ(g_nIsWindows, 1);
    EXPECT_EQ(g_nFullWindows, 2);
    EXPECT_EQ(g_nSound, 1);
    EXPECT_EQ(g_nRegion, 2);
    EXPECT_EQ(g_nMapTerrain, 1);
    EXPECT_EQ(g_nSkillDisplay, 1);
    EXPECT_EQ(g_nAvatar, 1);
    EXPECT_TRUE(g_bLocaleZhCn);
    // The Locals value serves twice: compared with zh_cn it sets the flag, and appended to
    // ./Localization/ it becomes the root.
    EXPECT_EQ(sbase::GetLocalizationRoot(), "./Localization/zh_cn");

    ResetClientConfig();
    // A reset leaves the screen size at 0x0. The 1024x768 fallback comes from ReadClientConfig, so
    // code that runs between a reset and a read must not count on a usable size.
    for (int32_t value : {g_nScreenWidth, g_nScreenHeight, g_nIsWindows, g_nFullWindows, g_nSound, g_nRegion,
                          g_nMapTerrain, g_nMapWater, g_nSkillDisplay, g_nAvatar})
        EXPECT_EQ(value, 0);
    EXPECT_FALSE(g_bLocaleZhCn);
}

TEST_F(ClientConfig, OnlyTheExactLocaleNameCountsAndMissingValuesReadAsZero) {
    testsupport::ScopedTempDir dir;
    // Upper case, a trailing space and another language must each fail the match, so the
    // comparison neither folds case nor trims.
    for (const char* locals : {"ZH_CN", "zh_cn ", "en"}) {
        dir.Write("config.ini", std::string("[SYSTEM]\nLocals=") + locals + "\n");
        sbase::CIni ini("config.ini", false);
        ReadClientConfig(ini);
        EXPECT_FALSE(g_bLocaleZhCn) << locals;
        EXPECT_EQ(g_nIsWindows, 0);
    }
    dir.Write("config.ini", "");
    sbase::CIni empty("config.ini", false);
    ReadClientConfig(empty);
    // With no Locals key the root still gets a folder name, the literal text NULL, rather than
    // ending at the slash.
    EXPECT_EQ(sbase::GetLocalizationRoot(), "./Localization/NULL");
}

// The two sides are judged together: if either is missing, zero or negative, both are replaced.
// 800x0 therefore becomes 1024x768 and not 800x768, while 1x1 has an area and is kept.
TEST_F(ClientConfig, AScreenSizeWithoutAreaGivesTheDesignScreen) {
    testsupport::ScopedTempDir dir;
    struct Case {
        const char* text;
        int32_t width, height;
    } cases[] = {
        {"", 1024, 768},
        {"SCREENWIDTH=800\nSCREENHEIGHT=0\n", 1024, 768},
        {"SCREENWIDTH=-800\nSCREENHEIGHT=600\n", 1024, 768},
        {"SCREENWIDTH=1\nSCREENHEIGHT=1\n", 1, 1},
    };
    for (const Case& c : cases) {
        dir.Write("config.ini", std::string("[SYSTEM]\n") + c.text);
        sbase::CIni ini("config.ini", false);
        ReadClientConfig(ini);
        EXPECT_EQ(g_nScreenWidth, c.width) << c.text;
        EXPECT_EQ(g_nScreenHeight, c.height) << c.text;
    }
}

// A nonzero isWindows gives Popup whatever fullWindows holds. With isWindows 0, fullWindows
// decides: 0 is Captioned, 1 is DesktopCovering, and other values such as 7 or -1 fall back to
// Popup. The mouse scale is the design side divided by the final side, each axis on its own:
// 1000x500 gives 1024/1000 = 1.024 and 768/500 = 1.536.
TEST_F(ClientConfig, WindowRulesPickModeSizeAndMouseScale) {
    const RECT desktop{0, 0, 1920, 1080};
    struct Case {
        int32_t isWindows, fullWindows, screenWidth, screenHeight;
        platform::WindowMode mode;
        int width, height, renderWidth, renderHeight;
        float scaleX, scaleY;
    } cases[] = {
        // Every window of a configured size renders at that size and scales the mouse to it,
        // whether it has a caption or not.
        {1, 0, 800, 600, platform::WindowMode::Popup, 800, 600, 800, 600, 1.28f, 1.28f},
        {1, 0, 1280, 960, platform::WindowMode::Popup, 1280, 960, 1280, 960, 0.8f, 0.8f},
        {1, 0, 1024, 768, platform::WindowMode::Popup, 1024, 768, 1024, 768, 1.0f, 1.0f},
        {1, 1, 1280, 960, platform::WindowMode::Popup, 1280, 960, 1280, 960, 0.8f, 0.8f},
        {0, 7, 800, 600, platform::WindowMode::Popup, 800, 600, 800, 600, 1.28f, 1.28f},
        {0, -1, 1280, 960, platform::WindowMode::Popup, 1280, 960, 1280, 960, 0.8f, 0.8f},
        {0, 0, 800, 600, platform::WindowMode::Captioned, 800, 600, 800, 600, 1.28f, 1.28f},
        {0, 0, 1280, 960, platform::WindowMode::Captioned, 1280, 960, 1280, 960, 0.8f, 0.8f},
        {0, 0, 1000, 500, platform::WindowMode::Captioned, 1000, 500, 1000, 500, 1.024f, 1.536f},
        // A side larger than the desktop shrinks to it, and the mouse scales to what is left.
        {1, 0, 2560, 1440, platform::WindowMode::Popup, 1920, 1080, 1920, 1080, 1024.0f / 1920,
         768.0f / 1080},
        {0, 0, 2560, 1440, platform::WindowMode::Captioned, 1920, 1080, 1920, 1080, 1024.0f / 1920,
         768.0f / 1080},
        {1, 0, 2400, 900, platform::WindowMode::Popup, 1920, 900, 1920, 900, 1024.0f / 1920, 768.0f / 900},
        {0, 0, 1600, 1200, platform::WindowMode::Captioned, 1600, 1080, 1600, 1080, 0.64f, 768.0f / 1080},
        // Covering the desktop takes the desktop's size, whatever the configured one.
        {0, 1, 800, 600, platform::WindowMode::DesktopCovering, 1920, 1080, 1920, 1080, 1024.0f / 1920,
         768.0f / 1080},
    };
    for (const auto& c : cases) {
        MainWindowPlacement p =
            PlaceMainWindow(c.isWindows, c.fullWindows, c.screenWidth, c.screenHeight, desktop);
        // The expectations below carry no message of their own, so this trace is what tells which
        // table row failed.
        SCOPED_TRACE(testing::Message()
                     << c.isWindows << "/" << c.fullWindows << " " << c.screenWidth << "x" << c.screenHeight);
        EXPECT_EQ(p.mode, c.mode);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.renderWidth, c.renderWidth);
        EXPECT_EQ(p.renderHeight, c.renderHeight);
        // Quotients such as 768/1080 have no exact float form, so the comparison allows a few
        // units of rounding.
        EXPECT_FLOAT_EQ(p.mouseScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(p.mouseScaleY, c.scaleY);
        // Each fits the desktop and lies wholly on it.
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.width, desktop.right);
        EXPECT_LE(p.y + p.height, desktop.bottom);
    }
}

// Each offset is the desktop's edge plus half the free space, with 10 taken off vertically and the
// result held at the top edge. For 800x600 on the desktop from (100, 50) to (1124, 818), x is 100
// + 224/2 = 212 and y is 50 + 168/2 - 10 = 124. For 1200x1020 on 1280x1024, y would be 2 - 10 = -8
// and becomes 0.
TEST_F(ClientConfig, AWindowIsCentredByItsOwnSizeAndKeptOnTheDesktop) {
    struct Case {
        int32_t isWindows, screenWidth, screenHeight;
        RECT desktop;
        int x, y;
    } cases[] = {
        // Centred, 10 pixels above the middle.
        {1, 1280, 960, RECT{0, 0, 1920, 1080}, 320, 50},
        {0, 1280, 960, RECT{0, 0, 1920, 1080}, 320, 50},
        {1, 1024, 768, RECT{0, 0, 1920, 1080}, 448, 146},
        {1, 800, 600, RECT{0, 0, 1280, 1024}, 240, 202},
        {1, 1024, 768, RECT{0, 0, 1280, 1024}, 128, 118},
        {1, 1280, 960, RECT{0, 0, 1280, 1024}, 0, 22},
        {0, 1280, 960, RECT{0, 0, 1280, 1024}, 0, 22},
        // The lift never raises a window above the desktop's top.
        {1, 1200, 1020, RECT{0, 0, 1280, 1024}, 40, 0},
        // As large as the desktop or larger: from its top-left corner.
        {1, 1920, 1080, RECT{0, 0, 1920, 1080}, 0, 0},
        {0, 1920, 1080, RECT{0, 0, 1920, 1080}, 0, 0},
        {1, 1024, 768, RECT{0, 0, 1024, 768}, 0, 0},
        {1, 1024, 768, RECT{0, 0, 800, 600}, 0, 0},
        // A desktop that does not start at the origin.
        {1, 800, 600, RECT{100, 50, 1124, 818}, 212, 124},
    };
    for (const auto& c : cases) {
        // With fullWindows fixed at 0, isWindows alone switches between Popup and Captioned, and
        // rows that differ only in it expect the same position.
        MainWindowPlacement p = PlaceMainWindow(c.isWindows, 0, c.screenWidth, c.screenHeight, c.desktop);
        SCOPED_TRACE(testing::Message()
                     << c.isWindows << " " << c.screenWidth << "x" << c.screenHeight << " on "
                     << c.desktop.right - c.desktop.left << "x" << c.desktop.bottom - c.desktop.top);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

// Shrinking comes before centring, so a clipped side has no free space and starts at the desktop's
// edge. 1920x900 on 1280x1024 becomes 1280x900 at x 0, and y is 124/2 - 10 = 52.
TEST_F(ClientConfig, AWindowLargerThanTheDesktopShrinksToItInBothModes) {
    struct Case {
        int32_t isWindows, screenWidth, screenHeight;
        RECT desktop;
        int x, y, width, height;
    } cases[] = {
        {1, 1920, 1080, RECT{0, 0, 1280, 1024}, 0, 0, 1280, 1024},
        {0, 1920, 1080, RECT{0, 0, 1280, 1024}, 0, 0, 1280, 1024},
        // Only the side that does not fit shrinks; the other keeps its size and is centred.
        {1, 1920, 900, RECT{0, 0, 1280, 1024}, 0, 52, 1280, 900},
        {0, 1024, 1200, RECT{0, 0, 1280, 1024}, 128, 0, 1024, 1024},
        // A desktop that does not start at the origin.
        {1, 1920, 1080, RECT{100, 50, 1380, 1074}, 100, 50, 1280, 1024},
    };
    for (const auto& c : cases) {
        MainWindowPlacement p = PlaceMainWindow(c.isWindows, 0, c.screenWidth, c.screenHeight, c.desktop);
        SCOPED_TRACE(testing::Message() << c.isWindows << " " << c.screenWidth << "x" << c.screenHeight);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        // The client renders at the size it got, and the mouse maps that size to the design screen.
        EXPECT_EQ(p.renderWidth, c.width);
        EXPECT_EQ(p.renderHeight, c.height);
        // The scale must use the shrunk size: a width of 1920 cut to 1280 gives 0.8, where the
        // configured width would give about 0.53 and put clicks in the wrong place.
        EXPECT_FLOAT_EQ(p.mouseScaleX, 1024.0f / static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(p.mouseScaleY, 768.0f / static_cast<float>(c.height));
    }
}

// A suffix needs both the locale flag and region 1 or 2; otherwise the base title comes back
// unchanged.
TEST_F(ClientConfig, TitleNamesTheRegionOnlyInTheZhCnLocale) {
    EXPECT_EQ(MainWindowTitle(L"Game", true, 1), L"Game [\u4e00\u533a\u7535\u4fe1]");
    EXPECT_EQ(MainWindowTitle(L"Game", true, 2), L"Game [\u4e8c\u533a\u7f51\u901a]");
    EXPECT_EQ(MainWindowTitle(L"Game", true, 3), L"Game");
    EXPECT_EQ(MainWindowTitle(L"Game", false, 1), L"Game");
    // A title is cut to 255 characters, so the 400 given here lose their last 145.
    EXPECT_EQ(MainWindowTitle(std::wstring(400, L'x').c_str(), false, 0).size(), 255u);
}

}  // namespace
