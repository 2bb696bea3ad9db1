/*
 * Tests the client version's decoding and display, and the logo screen that leads to the login
 * module. The version tests scramble text themselves and feed it to the decoder as bytes or
 * through a file. The screen tests draw into a recording font, so texts, positions and colours can
 * be compared call by call. Page, version and module switch are globals shared between tests, so
 * each test or the fixture's teardown puts back what it changed.
 */
#include "app/logo_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/module_switch.h"
#include "login/login_module.h"
#include "login/login_module_manager.h"
#include "login/login_previews.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/client_version.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "support/temp_dir.h"
#include "ui/recording_font.h"
#include "windows/status/system_setup_ui.h"
#include "world/npc.h"

namespace {

// XOR with a repeating eight-byte key undoes itself, so the decoder gets the original text back by
// applying the same key.
std::string Scramble(const std::string& text) {
    std::string bytes = text;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ kVersionKey[i % 8]);
    return bytes;
}

// The size is passed along because the bytes may hold zeros, which would cut a C string short.
uint32_t Decode(const std::string& bytes) {
    return DecodeClientVersion(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(ClientVersion, TheTextBeforeTheFirstZeroOfTheFirstSixteenBytesIsTheVersion) {
    // The third case needs the explicit length 1, since a plain "\0" literal would make an empty
    // string. Its "999" starts at byte 8, where the key begins again, so it is scrambled just as
    // it would be in place. In the twenty-digit case only the first sixteen digits count, leaving
    // 1234. Text that is no number, or one too large for 32 bits such as 99999999999, gives 0.
    struct Case {
        std::string bytes;
        uint32_t version;
    } cases[] = {
        {Scramble("1002003"), 1002003},
        {Scramble("15"), 15},
        {Scramble("1002003") + std::string("\0", 1) + Scramble("999"), 1002003},
        // Sixteen bytes without a zero still end inside the buffer.
        {Scramble("0000000000001234"), 1234},
        {Scramble("00000000000012345678"), 1234},
        {"", 0},
        {Scramble("v1.2"), 0},
        {Scramble("99999999999"), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.version) << c.version;
}

TEST(ClientVersion, IsReadFromTheFileAsTheContentToolWroteIt) {
    EXPECT_EQ(ReadClientVersion((testsupport::ContentDir() / "patch.vn").c_str()), 1002003u);
    testsupport::ScopedTempDir dir;
    // The directory is still empty here: a file that cannot be found reads as version 0.
    EXPECT_EQ(ReadClientVersion("patch.vn"), 0u);
    dir.Write("patch.vn", Scramble("15"));
    EXPECT_EQ(ReadClientVersion("patch.vn"), 15u);
}

TEST(ClientVersion, ShowsMajorMinorAndThreeDigitBuild) {
    // The number splits by thousands: 1002003 is 1 million, 2 thousand and 3, and only the last
    // part is padded to three digits. The largest 32-bit value shows that the major part may grow
    // past three digits.
    EXPECT_EQ(FormatClientVersion("Version", 1002003), "Version 1.2.003");
    EXPECT_EQ(FormatClientVersion("Version", 15), "Version 0.0.015");
    EXPECT_EQ(FormatClientVersion("Version", 4294967295u), "Version 4294.967.295");
}

class LogoModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        // The shipped tables, with the user's settings written here rather than into the tree.
        std::filesystem::create_directories(dir.path() / "zh_cn" / "Settings");
        std::filesystem::create_directory_symlink(
            testsupport::ContentDir() / "Localization" / "zh_cn" / "Settings" / "Sys",
            dir.path() / "zh_cn" / "Settings" / "Sys");
        sbase::SetLocalizationRoot((dir.path() / "zh_cn").string());
        // The font is a member of the fixture, so the teardown has to clear this pointer before
        // the fixture is destroyed.
        g_pMainFont = &font;
    }
    void TearDown() override {
        g_pMainFont = nullptr;
        // The test that moves on to the login module leaves a switch request behind, which would
        // otherwise be seen by the next test.
        g_bSwitchModule = false;
        g_nNextModuleID = MODULE_NULL;
        platform::SetMessageBoxService(nullptr);
    }
    testsupport::ScopedTempDir dir;
    CLogoModule logo;
    RecordingFont font;
    platform::MessageBoxRecorder boxes;
};

TEST_F(LogoModuleTest, DrawsTheLogoTextOverItsShadowAndTheVersion) {
    g_nClientVersion = 1002003;
    logo.Render();
    // Four half-transparent black copies, each one pixel off to a side, come first, then the
    // yellow text at (320, 745) on top of them, and last the white version line. Drawn in another
    // order, the shadow would cover the text.
    ASSERT_EQ(font.drawn.size(), 6u);
    struct Expected {
        float left, top, r, g, b, a;
    } expected[] = {
        {319, 745, 0, 0, 0, 0.5f}, {321, 745, 0, 0, 0, 0.5f}, {320, 744, 0, 0, 0, 0.5f},
        {320, 746, 0, 0, 0, 0.5f}, {320, 745, 1, 1, 0, 1},    {20, 750, 1, 1, 1, 1},
    };
    for (size_t i = 0; i < 6; ++i) {
        const RecordingFont::Drawn& d = font.drawn[i];
        EXPECT_EQ(d.rect.left, expected[i].left) << i;
        EXPECT_EQ(d.rect.top, expected[i].top) << i;
        // The expected width is 20 units per character, so the rectangle has to follow the length
        // of the text.
        EXPECT_EQ(d.rect.right - d.rect.left, 20.0f * static_cast<float>(d.text.size())) << i;
        EXPECT_EQ((std::vector<float>{d.r, d.g, d.b, d.a}),
                  (std::vector<float>{expected[i].r, expected[i].g, expected[i].b, expected[i].a}))
            << i;
    }
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(font.drawn[i].text, font.drawn[0].text);
    const std::wstring& version = font.drawn[5].text;
    // The last eight characters are the space and the number, which leaves the label before them
    // open.
    EXPECT_EQ(version.substr(version.size() - 8), L" 1.2.003");
    g_nClientVersion = 0;
}

// A player who comes back to the login page (from the server list or the role page) is in the
// login module by then: the page looks as it did before the first login.
TEST_F(LogoModuleTest, TheLoginModuleShowsTheTitleTextsOnTheLoginPageOnly) {
    g_nClientVersion = 1002003;
    logo.Render();
    // A copy, because the font's record is cleared for every page below.
    const std::vector<RecordingFont::Drawn> title = font.drawn;
    ASSERT_EQ(title.size(), 6u);
    CLoginModule login;
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    for (const int32_t page :
         {LOGIN_PAGE_LOGIN, LOGIN_PAGE_WAIT, LOGIN_PAGE_SERVER, LOGIN_PAGE_ROLE, LOGIN_PAGE_CREATE_ROLE}) {
        pages->SetPage(page);
        font.drawn.clear();
        login.Render();
        if (page != LOGIN_PAGE_LOGIN && page != LOGIN_PAGE_WAIT) {
            EXPECT_TRUE(font.drawn.empty()) << page;
            continue;
        }
        // Stops the test on a differing count, as the loop below indexes both lists by the title's
        // size.
        ASSERT_EQ(font.drawn.size(), title.size()) << page;
        for (size_t i = 0; i < title.size(); ++i) {
            EXPECT_EQ(font.drawn[i].text, title[i].text) << page << " " << i;
            EXPECT_EQ(font.drawn[i].rect.left, title[i].rect.left) << page << " " << i;
            EXPECT_EQ(font.drawn[i].rect.top, title[i].rect.top) << page << " " << i;
            EXPECT_EQ(font.drawn[i].a, title[i].a) << page << " " << i;
        }
    }
    // The page manager is a shared instance that outlives this test, so the login page is put
    // back.
    pages->SetPage(LOGIN_PAGE_LOGIN);
    g_nClientVersion = 0;
}

TEST_F(LogoModuleTest, EnteringShowsTheLoginPageAndReadsTheNpcAndPetTables) {
    // Starts on another page and with a volume other than 1.0, so the checks below can only pass
    // if entering really changes both.
    CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_ROLE);
    g_dMusicVolume = 0.25;
    logo.Enter();
    // The avatar skin layout is made and the user's volumes read (a first run writes them).
    EXPECT_NE(g_pAvatarSkinRects, nullptr);
    EXPECT_EQ(g_dMusicVolume, 1.0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "zh_cn" / "Settings" / "User" / "SystemSetup.xml"));
    EXPECT_TRUE(logo.IsReady());
    EXPECT_EQ(CLoginModuleManager::GetInstance()->GetPage(), LOGIN_PAGE_LOGIN);
    ASSERT_NE(g_pNpcIni, nullptr);
    ASSERT_NE(g_pPetIni, nullptr);
    EXPECT_TRUE(g_pNpcIni->HasSection("npc_smith"));
    EXPECT_TRUE(g_pPetIni->HasSection("parameter"));
    EXPECT_TRUE(boxes.boxes.empty());

    // Both tables are critical: a missing one is reported.
    sbase::SetLocalizationRoot("./nowhere");
    logo.Enter();
    // One box for each of the two tables. The first entry left none, so both come from the second.
    EXPECT_EQ(boxes.boxes.size(), 2u);
    // The skin layout made on entering is given up here, and its global goes back to null.
    ReleaseModules();
    EXPECT_EQ(g_pAvatarSkinRects, nullptr);
}

TEST_F(LogoModuleTest, MovesOnToTheLoginModuleOnceTheAccountIsAccepted) {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->SetPage(LOGIN_PAGE_WAIT);
    // While the page still waits for the answer, a tick must not ask for a switch. Only the server
    // page makes the same call set both the flag and the next module.
    logo.TickUI();
    EXPECT_FALSE(g_bSwitchModule);
    pages->SetPage(LOGIN_PAGE_SERVER);
    logo.TickUI();
    EXPECT_TRUE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_LOGIN);
    pages->SetPage(LOGIN_PAGE_LOGIN);
}

}  // namespace
