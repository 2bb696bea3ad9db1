/*
 * Checks how data paths are resolved against the real directory entries, how text files are read
 * line by line, and how directories are made. The files are written to a temporary directory and
 * asked for by relative names, so that directory must be set up first in each test.
 */
#include "platform/win/data_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

TEST(DataFile, ResolvesBackslashesAndLetterCaseComponentByComponent) {
    testsupport::ScopedTempDir dir;
    dir.Write("Localization/zh_cn/Text/Message.dat", "x");
    struct Case {
        const char* asked;
        const char* resolved;
    } cases[] = {
        {"Localization/zh_cn/Text/Message.dat", "Localization/zh_cn/Text/Message.dat"},
        {".\\Localization\\zh_cn\\Text\\Message.dat", "./Localization/zh_cn/Text/Message.dat"},
        {"./localization/ZH_CN/text/message.DAT", "./Localization/zh_cn/Text/Message.dat"},
        {"localization/missing/file.dat", "localization/missing/file.dat"},
    };
    // A path that can't be matched comes back as it was asked.
    for (const auto& c : cases) EXPECT_EQ(platform::ResolveDataPath(c.asked), c.resolved) << c.asked;
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(platform::ReadDataFile("LOCALIZATION\\ZH_CN\\TEXT\\MESSAGE.DAT", bytes));
    EXPECT_EQ(bytes, std::vector<unsigned char>{'x'});
    EXPECT_FALSE(platform::ReadDataFile("nothing.dat", bytes));
}

TEST(DataFile, TextModeReadsCrLfAsLfAndKeepsLoneCr) {
    testsupport::ScopedTempDir dir;
    dir.Write("t.txt", "one\r\ntwo\rthree\nlast");
    platform::TextFile file;
    ASSERT_TRUE(file.Open("T.TXT"));
    char line[64];
    std::vector<std::string> lines;
    while (file.ReadLine(line, sizeof line)) lines.emplace_back(line);
    // The lone CR stays inside its line, and the last line is delivered without a line end.
    EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "two\rthree\n", "last"}));
}

TEST(DataFile, TextModeSplitsLongLinesLikeFgets) {
    testsupport::ScopedTempDir dir;
    dir.Write("t.txt", "abcdefg\r\n");
    platform::TextFile file;
    ASSERT_TRUE(file.Open("t.txt"));
    char line[4];
    std::vector<std::string> pieces;
    while (file.ReadLine(line, sizeof line)) pieces.emplace_back(line);
    // A 4-byte buffer takes three characters and the terminator. CR LF counts as one character, so
    // the last piece "g\n" fits.
    EXPECT_EQ(pieces, (std::vector<std::string>{"abc", "def", "g\n"}));
    // A file that was never opened reads as ended.
    EXPECT_FALSE(platform::TextFile().ReadLine(line, sizeof line));
}

TEST(DataFile, CreatesOneDirectoryLevel) {
    testsupport::ScopedTempDir dir;
    EXPECT_TRUE(platform::CreateDirectoryPath("Log"));
    // A directory that already exists counts as success; missing parents, as below, do not get
    // made.
    EXPECT_TRUE(platform::CreateDirectoryPath("Log"));
    EXPECT_FALSE(platform::CreateDirectoryPath("a/b/c"));
}

}  // namespace
