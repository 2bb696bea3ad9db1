/*
 * Checks the log writer, its failure macros and two small helpers, RandGet and SafeStrCopy. The
 * log tests write through LogMsg or WriteLog and then read the day's file back from ./Log in a
 * temporary folder. LogTest covers entries written at once; HeldLogTest runs with the logs held
 * open, where lines stay in memory until a flush, a release or a full file. Both modes must leave
 * the same text behind.
 */
#include "sbase/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// Builds the name from the local date without zero padding, for example "Log/SYS 2024-3-5.log". It
// must follow the writer's own format, or the tests would look for the wrong file.
std::string TodayLogName(const char* name) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char path[128];
    std::snprintf(path, sizeof path, "Log/%s %d-%d-%d.log", name, local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return path;
}

class LogTest : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
    // The folder has to exist first, because the log does not create it.
    void SetUp() override { std::filesystem::create_directory("Log"); }
};

TEST_F(LogTest, EntriesAppendToTheDaysFileEachFollowedByAnEmptyLine) {
    sbase::LogMsg("first %d", 1);
    sbase::LogMsg("second %s", "entry");
    std::string text = dir.Read(TodayLogName("SYS"));
    auto first = text.find("first 1 -- ");
    auto second = text.find("second entry -- ");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // ctime's own line end, then the entry's empty line.
    EXPECT_NE(text.find("\n\nsecond"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST_F(LogTest, WrittenTextIsNotFormattedAgain) {
    // The text is data here, not a format: its percent signs must come out unchanged, with no
    // arguments read for them.
    sbase::WriteLog("SYS", "100% %d %s");
    EXPECT_NE(dir.Read(TodayLogName("SYS")).find("100% %d %s -- "), std::string::npos);
}

TEST_F(LogTest, NullNameOrTextWritesNothing) {
    sbase::WriteLog(nullptr, "text");
    sbase::WriteLog("SYS", nullptr);
    EXPECT_FALSE(std::filesystem::exists(TodayLogName("SYS")));
}

TEST_F(LogTest, LongTextIsCutAt1023Characters) {
    std::string longText(3000, 'x');
    sbase::WriteLog("SYS", longText.c_str());
    std::string text = dir.Read(TodayLogName("SYS"));
    EXPECT_NE(text.find(std::string(1023, 'x') + " -- "), std::string::npos);
    // No run of 1024 may exist, which proves the cut; the line above proves that nothing shorter
    // was kept.
    EXPECT_EQ(text.find(std::string(1024, 'x')), std::string::npos);
}

TEST_F(LogTest, AFullFileIsSetAsideAndTheNextEntryStartsANewOne) {
    std::string path = TodayLogName("SYS");
    {
        std::ofstream big(path, std::ios::binary);
        // The file already holds the full limit, so the next entry is still added to it and the
        // file is set aside within that same call.
        big << std::string(sbase::kLogSetAsideBytes, 'a');
    }
    sbase::LogMsg("tips it over");
    EXPECT_FALSE(std::filesystem::exists(path));
    int asides = 0;
    // Drops the four characters of "Log/" and the four of ".log": a path of 20 characters leaves
    // 12, as in "SYS 2024-3-5".
    std::string stem = path.substr(4, path.size() - 8);  // "SYS y-m-d"
    for (auto& entry : std::filesystem::directory_iterator("Log")) {
        std::string name = entry.path().filename().string();
        if (name.rfind(stem + ".", 0) == 0 && name != stem + ".log") ++asides;
    }
    EXPECT_EQ(asides, 1);
    sbase::LogMsg("fresh");
    // rfind with position 0 matches only at the start, so the new file holds nothing ahead of this
    // entry.
    EXPECT_EQ(dir.Read(path).rfind("fresh -- ", 0), 0u);
}

TEST_F(LogTest, ASetAsideLeavesTheLogsNewestThreeSetAsideFiles) {
    for (const char* old : {"Log/SYS 2000-1-1.1.log", "Log/SYS 2000-1-2.1.log", "Log/SYS 2000-1-3.1.log"})
        dir.Write(old, "old");
    const std::string path = TodayLogName("SYS");
    dir.Write(path, "");
    // Growing the file by resizing gives it the limit's length without writing the content out.
    std::filesystem::resize_file(path, sbase::kLogSetAsideBytes);
    sbase::LogMsg("tips it over");
    std::vector<std::string> files;
    for (auto& entry : std::filesystem::directory_iterator("Log"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // Three old files and the new one make four, so the oldest, of 2000-1-1, is removed.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], "SYS 2000-1-2.1.log");
    EXPECT_EQ(files[1], "SYS 2000-1-3.1.log");
    EXPECT_EQ(files[2].rfind(path.substr(4, path.size() - 8) + ".", 0), 0u) << files[2];
}

TEST_F(LogTest, MissingLogDirectoryLosesTheEntryQuietly) {
    std::filesystem::remove("Log");
    sbase::LogMsg("nowhere to go");
    EXPECT_FALSE(std::filesystem::exists("Log"));
}

// Held logs keep their files open and their lines in memory; letting go leaves nothing held, for
// the next test's folder.
class HeldLogTest : public LogTest {
protected:
    void SetUp() override {
        LogTest::SetUp();
        sbase::HoldLogsOpen(true);
    }
    // Letting go closes the files while the temporary folder still exists, since the fixture's
    // members outlive TearDown.
    void TearDown() override { sbase::HoldLogsOpen(false); }
};

TEST_F(HeldLogTest, LinesWaitForTheFlushThenReadAsIfWrittenAtOnce) {
    const std::string path = TodayLogName("SYS");
    sbase::LogMsg("first %d", 1);
    sbase::WriteLog("SYS", "100% %d %s");
    sbase::WriteLog("OTHER", "elsewhere");
    EXPECT_EQ(dir.Read(path).find("first 1"), std::string::npos) << "not written before the flush";
    // One flush covers each held log, SYS and OTHER alike.
    sbase::FlushLogs();
    std::string text = dir.Read(path);
    EXPECT_EQ(text.rfind("first 1 -- ", 0), 0u) << text;
    EXPECT_NE(text.find("\n\n100% %d %s -- "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    EXPECT_EQ(dir.Read(TodayLogName("OTHER")).rfind("elsewhere -- ", 0), 0u);
    sbase::LogMsg("last");
    sbase::HoldLogsOpen(false);
    EXPECT_NE(dir.Read(path).find("\n\nlast -- "), std::string::npos) << "letting go flushes";
}

TEST_F(HeldLogTest, AFullFileIsSetAsideAndTheNextLineStartsANewOne) {
    std::string path = TodayLogName("SYS");
    {
        std::ofstream big(path, std::ios::binary);
        // Starts ten bytes below the limit, so the held line has to count towards the size for the
        // file to be set aside.
        big << std::string(sbase::kLogSetAsideBytes - 10, 'a');
    }
    sbase::LogMsg("tips it over");
    // No flush was asked for: reaching the limit is enough to write the held line and move the
    // file.
    EXPECT_FALSE(std::filesystem::exists(path));
    sbase::LogMsg("fresh");
    sbase::FlushLogs();
    EXPECT_EQ(dir.Read(path).rfind("fresh -- ", 0), 0u);
    std::string aside;
    for (auto& entry : std::filesystem::directory_iterator("Log"))
        if (entry.path().string() != path) aside = dir.Read(entry.path().string());
    // The line that crosses the limit stays whole in the old file: 16 characters up to the dashes,
    // then 26 for ctime's 25 with its line end and the empty line.
    EXPECT_EQ(aside.size(), sbase::kLogSetAsideBytes - 10 + std::string("tips it over -- ").size() + 26);
}

TEST_F(HeldLogTest, MissingLogDirectoryLosesTheLinesQuietly) {
    std::filesystem::remove("Log");
    sbase::LogMsg("nowhere to go");
    sbase::FlushLogs();
    EXPECT_FALSE(std::filesystem::exists("Log"));
}

TEST_F(LogTest, FailedChecksLogConditionFileAndLine) {
    auto check = [](int value) -> bool {
        // The macro takes the statement after it as its body, which runs when the condition is
        // false, after the failure is logged.
        IF_NOT(value > 0) return false;
        return true;
    };
    EXPECT_FALSE(check(0));
    EXPECT_TRUE(check(1));
    // A failed ASSERT only logs; execution goes on to the checks below.
    ASSERT(1 == 2);
    std::string text = dir.Read(TodayLogName("SYS"));
    EXPECT_NE(text.find("\xA1\xEFIF_NOT(value > 0)\xA1\xEF in "), std::string::npos);
    // The literal is split because a hex escape takes every hex digit that follows, and the A of
    // ASSERT would be read as part of \xEF.
    EXPECT_NE(text.find("\xA1\xEF"
                        "ASSERT(1 == 2)\xA1\xEFin "),
              std::string::npos);
    EXPECT_NE(text.find("log_test.cpp, "), std::string::npos);
}

struct ThrowsOnDelete {
    // Destructors are noexcept by default, and a throw would then end the program before
    // SAFE_DELETE could catch it.
    ~ThrowsOnDelete() noexcept(false) { throw 1; }
};
struct ThrowsOnRelease {
    void Release() { throw 2; }
};

TEST_F(LogTest, GuardedDeleteAndReleaseLogFailuresAndClearThePointer) {
    auto* deleted = new ThrowsOnDelete;
    SAFE_DELETE(deleted);
    // The pointer is cleared although the destructor threw, so a second SAFE_DELETE would not
    // reach the same object.
    EXPECT_EQ(deleted, nullptr);
    ThrowsOnRelease released;
    // Points at a local object, which works because Release here only throws and frees nothing.
    ThrowsOnRelease* pointer = &released;
    SAFE_RELEASE(pointer);
    EXPECT_EQ(pointer, nullptr);
    std::string text = dir.Read(TodayLogName("SYS"));
    EXPECT_NE(text.find("CATCH: *** SAFE_DELETE() crash! *** at "), std::string::npos);
    EXPECT_NE(text.find("CATCH: *** SAFE_RELEASE() crash! *** at "), std::string::npos);
}

TEST(RandGet, CountsOfZeroOrBelowAnswerZeroAndResultsStayInRange) {
    // Zero and negative counts need their own answer, as there is no range to draw from; a count
    // of 1 leaves only 0.
    for (int n : {0, -5, 1}) EXPECT_EQ(sbase::RandGet(n), 0) << n;
    sbase::RandGet(10, true);
    for (int i = 0; i < 1000; ++i) {
        int value = sbase::RandGet(7);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 7);
        // Results stop at 32767 even for a larger count, so RandGet(100000) does not reach its
        // whole range.
        EXPECT_LE(sbase::RandGet(100000), 32767);
    }
}

TEST(SafeStrCopy, CopiesAtMostMaxCharactersAndTerminates) {
    struct Case {
        const char* src;
        // Counts characters without the terminator, so the destination needs max + 1 bytes:
        // "abcdef" with 3 writes "abc" and a zero.
        size_t max;
        const char* expected;
    } cases[] = {{"abcdef", 3, "abc"}, {"abcdef", 6, "abcdef"}, {"abcdef", 20, "abcdef"}, {"", 4, ""}};
    for (const auto& c : cases) {
        char dst[32];
        // The filler makes a missing terminator show up as extra characters in the comparison.
        std::memset(dst, '#', sizeof dst);
        EXPECT_TRUE(sbase::SafeStrCopy(dst, c.src, c.max));
        EXPECT_STREQ(dst, c.expected) << c.src << " max " << c.max;
    }
    char dst[4] = "zz";
    EXPECT_FALSE(sbase::SafeStrCopy(nullptr, "a", 1));
    EXPECT_FALSE(sbase::SafeStrCopy(dst, nullptr, 1));
    EXPECT_FALSE(sbase::SafeStrCopy(dst, "a", 0));
    // Refused calls leave the destination as it was.
    EXPECT_STREQ(dst, "zz");
}

}  // namespace
