/*
 * Checks how a waiting ".ex_" file takes the place of its executable, with short texts as file
 * contents in a temporary folder. The first test goes through HandOffSelfUpdates, which takes no
 * names and handles both patcher and launcher; the second calls HandOffUpdatedFile directly to see
 * its result when a copy fails.
 */
#include "state/self_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace {

// A file that cannot be opened reads as empty text, so a missing executable fails the comparison.
std::string Contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SelfUpdate, AWaitingFileReplacesTheExecutableAndGoesAbsentOnesChangeNothing) {
    testsupport::ScopedTempDir dir;
    dir.Write("patcher.exe", "old patcher");
    dir.Write("patcher.ex_", "new patcher");
    dir.Write("launch.exe", "old launcher");
    HandOffSelfUpdates();
    EXPECT_EQ(Contents("patcher.exe"), "new patcher");
    EXPECT_FALSE(std::filesystem::exists("patcher.ex_"));
    EXPECT_EQ(Contents("launch.exe"), "old launcher");

    // A first install: nothing to replace yet.
    dir.Write("launch.ex_", "new launcher");
    std::filesystem::remove("launch.exe");
    HandOffSelfUpdates();
    EXPECT_EQ(Contents("launch.exe"), "new launcher");
    EXPECT_FALSE(std::filesystem::exists("launch.ex_"));
}

TEST(SelfUpdate, AFileThatCannotBeCopiedStaysWhereItIs) {
    testsupport::ScopedTempDir dir;
    dir.Write("patcher.ex_", "new patcher");
    // The target is a directory: the copy fails and the new file waits for the next start.
    std::filesystem::create_directory("patcher.exe");
    EXPECT_FALSE(HandOffUpdatedFile("patcher.ex_", "patcher.exe", "update patcher files ..."));
    EXPECT_TRUE(std::filesystem::exists("patcher.ex_"));
    // With no waiting file the call also reports false, and it must not leave an empty target
    // behind.
    EXPECT_FALSE(HandOffUpdatedFile("missing.ex_", "missing.exe", "update missing files ..."));
    EXPECT_FALSE(std::filesystem::exists("missing.exe"));
}

}  // namespace
