#include "bench_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sbase/log.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kLine = "a line of the client's log";

// Every file of ./Log, one after another.
std::string LogFiles() {
    std::string all;
    if (!std::filesystem::is_directory("Log")) return all;
    for (const auto& file : std::filesystem::directory_iterator("Log")) {
        std::ifstream in(file.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

// A benchmark program of one benchmark that logs, as the client's code under measure does; its
// report is not looked at.
[[noreturn]] void RunABenchmarkThatLogs() {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::_Exit(2);
    benchmark::RegisterBenchmark("Logs", [](benchmark::State& state) {
        for (auto _ : state) sbase::LogMsg("%s", kLine);
    })->Iterations(3);
    char program[] = "bench_report_test";
    char* argv[] = {program, nullptr};
    std::exit(benchsupport::RunBenchmarks(1, argv));
}

// The lines go to the client's log file in the working folder and not to the terminal, where
// only the report belongs.
TEST(BenchReportDeathTest, TheClientsLogGoesToItsFileNotToStandardError) {
    testsupport::ScopedTempDir folder;
    EXPECT_EXIT(RunABenchmarkThatLogs(), ::testing::ExitedWithCode(0),
                ::testing::Not(::testing::HasSubstr(kLine)));
    const std::string log = LogFiles();
    size_t lines = 0;
    for (size_t at = log.find(kLine); at != std::string::npos; at = log.find(kLine, at + 1)) ++lines;
    EXPECT_EQ(lines, 3u) << log;
}

}  // namespace
