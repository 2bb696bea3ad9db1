/*
 * Checks how SetAsideLog renames a full day's log and which older set-aside files it then removes.
 * The tests pass in a fixed time, so the resulting names are known, and compare the whole content
 * of ./Log by name and text. That shows what was deleted as well as what was kept.
 */
#include "sbase/log_set_aside.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "support/temp_dir.h"

namespace {

// std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm at{};
    at.tm_year = year - 1900;
    at.tm_mon = month - 1;
    at.tm_mday = day;
    at.tm_hour = hour;
    at.tm_min = minute;
    at.tm_sec = second;
    return at;
}

class LogSetAsideTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory("Log"); }
    // Every file of ./Log with what it holds.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator("Log"))
            files[entry.path().filename().string()] = dir.Read(entry.path().string());
        return files;
    }
    // A full day's file holding `text`, set aside at `at`.
    void SetAside(const std::string& text, const std::tm& at) {
        dir.Write("Log/SYS 2024-3-10.log", text);
        sbase::SetAsideLog("Log/SYS 2024-3-10.log", "SYS", at);
    }

    testsupport::ScopedTempDir dir;
};

TEST_F(LogSetAsideTest, FilesSetAsideInOneSecondEachKeepTheirOwnNameAndTheNewestThreeStay) {
    // 9:05:03 becomes 90503, with no leading zero. The first file takes the plain name and later
    // ones get .1 to .4. By the fifth call the plain name is free again, but reusing it would make
    // the newest file look like the oldest.
    const std::tm second = At(2024, 3, 10, 9, 5, 3);
    for (const char* text : {"first", "second", "third", "fourth", "fifth"}) SetAside(text, second);
    EXPECT_EQ(Files(), (std::map<std::string, std::string>{{"SYS 2024-3-10.90503.2.log", "third"},
                                                           {"SYS 2024-3-10.90503.3.log", "fourth"},
                                                           {"SYS 2024-3-10.90503.4.log", "fifth"}}));
}

TEST_F(LogSetAsideTest, TheOldestGoByTheDateAndTimeTheirNamesCarryAndNothingElseIsTouched) {
    const std::map<std::string, std::string> others = {
        {"SYS 2024-3-9.log", "a day's own file"}, {"OTHER 2024-3-1.5.log", "another log"},
        {"SYSTEM 2024-3-1.5.log", "another log"}, {"SYS 2024-3-1.x.log", "no time"},
        {"SYS 2024-3-1.5.log.gz", "not a log"},   {"peer.log", "the peer's"}};
    // Each of these breaks the name pattern in one place, such as a longer log name or a time that
    // is no number, so none may be counted or removed.
    for (const auto& [name, text] : others) dir.Write("Log/" + name, text);
    // By name alone "2024-3-10" sorts before "2024-3-9", and "100000" before "90503".
    dir.Write("Log/SYS 2024-3-1.5.log", "oldest");
    dir.Write("Log/SYS 2024-3-9.235959.log", "day before");
    dir.Write("Log/SYS 2024-3-10.90503.log", "morning");
    dir.Write("Log/SYS 2024-3-10.100000.1.log", "ten");
    // With this one, five files match. The newest three stay, so those of March 1 and March 9 go.
    SetAside("now", At(2024, 3, 10, 10, 0, 1));
    std::map<std::string, std::string> expected = others;
    expected["SYS 2024-3-10.90503.log"] = "morning";
    expected["SYS 2024-3-10.100000.1.log"] = "ten";
    expected["SYS 2024-3-10.100001.log"] = "now";
    EXPECT_EQ(Files(), expected);
}

}  // namespace
