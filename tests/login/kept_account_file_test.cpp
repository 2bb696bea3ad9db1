// The account 记住帐号 keeps for the next start, in the user's settings file.
#include "login/kept_account_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sbase/data_root.h"
#include "support/temp_dir.h"
#include "ui/user_settings_file.h"

namespace {

// Drives KeptAccountFile against a data root inside a temporary folder made for each test, so a
// test begins with no settings file. SetUp points the localization root there before the file is
// touched. WriteFile and FileText reach the same file without KeptAccountFile, so a test can plant
// any text or check the stored text itself, not just whether Read and Write agree with each other.
class KeptAccountFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.path() / "root");
        sbase::SetLocalizationRoot((dir.path() / "root").string());
    }
    void WriteFile(const std::string& text) const { dir.Write("root/Settings/User/LoginSetup.xml", text); }
    std::string FileText() const { return dir.Read("root/Settings/User/LoginSetup.xml"); }

    testsupport::ScopedTempDir dir;
};

// SetUp makes only the root folder, so the first Read has no file to open and must answer with an
// empty account instead of failing.
TEST_F(KeptAccountFileTest, AnAccountWrittenIsReadBackAndAnEmptyOneKeepsNone) {
    EXPECT_EQ(KeptAccountFile::Read(), "");
    KeptAccountFile::Write("hero_01");
    EXPECT_EQ(KeptAccountFile::Read(), "hero_01");
    // The match pins the element's name, its edition and the order of its attributes, which a
    // round trip through Read would not show.
    EXPECT_NE(FileText().find("<Login edition=\"1005\" ACCOUNT=\"hero_01\""), std::string::npos)
        << FileText();
    KeptAccountFile::Write("");
    EXPECT_EQ(KeptAccountFile::Read(), "");
    EXPECT_EQ(FileText().find("hero_01"), std::string::npos) << FileText();
    // What a login could not send is not kept either.
    KeptAccountFile::Write("hero-01");
    EXPECT_EQ(FileText().find("hero-01"), std::string::npos) << FileText();
}

TEST_F(KeptAccountFileTest, OnlyAnAccountALoginCouldSendIsReadBack) {
    const auto file = [](const std::string& element) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<LoginSetup>\n" + element + "\n</LoginSetup>\n";
    };
    struct Case {
        std::string text;
        const char* account;
    } cases[] = {
        {file("<Login edition=\"1005\" ACCOUNT=\"Hero_07\" />"), "Hero_07"},
        {file("<Login edition=\"1005\" ACCOUNT=\"" + std::string(31, 'a') + "\" />"),
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        // One byte more than the login request's field holds.
        {file("<Login edition=\"1005\" ACCOUNT=\"" + std::string(32, 'a') + "\" />"), ""},
        {file("<Login edition=\"1005\" ACCOUNT=\"hero one\" />"), ""},
        {file("<Login edition=\"1005\" ACCOUNT=\"\xE8\x8B\xB1\xE9\x9B\x84\" />"), ""},
        {file("<Login edition=\"1005\" ACCOUNT=\"\" />"), ""},
        {file("<Login edition=\"1005\" />"), ""},
        {file("<Login edition=\"1002\" ACCOUNT=\"Hero_07\" />"), ""},
        {file("<System edition=\"1005\" ACCOUNT=\"Hero_07\" />"), ""},
        {"<LoginSetup><Login edition=\"1005\" ACCOUNT=\"Hero_07\"", ""},
        {"", ""},
    };
    // Every row overwrites the same file, so Read has to look at the file again each time: an
    // account remembered from the Hero_07 row would fail the next one.
    for (const Case& c : cases) {
        WriteFile(c.text);
        EXPECT_EQ(KeptAccountFile::Read(), c.account) << c.text;
    }
}

TEST_F(KeptAccountFileTest, WritingKeepsWhatElseTheFileHolds) {
    WriteFile(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<LoginSetup>\n<Other value=\"1\" />\n"
        "<Login edition=\"1005\" ACCOUNT=\"old_one\" />\n</LoginSetup>\n");
    // The file already holds old_one, so the new account must take its place while the
    // neighbouring element survives as text.
    KeptAccountFile::Write("new_one");
    EXPECT_EQ(KeptAccountFile::Read(), "new_one");
    EXPECT_NE(FileText().find("<Other value=\"1\" />"), std::string::npos) << FileText();
}

}  // namespace
