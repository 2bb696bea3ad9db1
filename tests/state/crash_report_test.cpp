#include "state/crash_report.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sbase/log.h"
#include "support/temp_dir.h"

namespace {

// The faults are made the way a real fault happens: the sanitizers' own checks would stop them
// first, so they are switched off for these few functions.
__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteThroughBadPointer() {
    volatile uintptr_t address = 8;
    *reinterpret_cast<volatile int*>(address) = 1;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void DivideByZero() {
    volatile int zero = 0;
    volatile int value = 7;
    value = value / zero;
}

__attribute__((noinline)) void AbortOnPurpose() { std::abort(); }

__attribute__((noinline)) void Throw() { throw 7; }

__attribute__((noinline)) void ThrowThroughNoexcept() noexcept { Throw(); }

// Runs the fault in a child with the crash filter installed and answers its exit status (or
// 128 + the signal that killed it). The child installs the filter itself, over the handlers
// the sanitizers installed at its start.
int RunInChild(void (*fault)(), const platform::CrashHandlerOptions& options, void (*before)() = nullptr) {
    const pid_t child = fork();
    if (child == 0) {
        if (before) before();
        InstallCrashFilter(options);
        fault();
        _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

const std::string kSeparator = "\n________________________________________\n\n";

struct FaultCase {
    const char* name;
    void (*fault)();
    const char* codeLine;
    const char* function;  // the frame the call stack must name
};

class CrashReportTest : public ::testing::TestWithParam<FaultCase> {
protected:
    testsupport::ScopedTempDir dir;
};

TEST_P(CrashReportTest, AppendsAReportWithTheFaultingFrameAndExitsWithOne) {
    const FaultCase& c = GetParam();
    dir.Write("Error.log", "an earlier report\n");

    ASSERT_EQ(RunInChild(c.fault, {}), 1);
    const std::string first = dir.Read("Error.log");
    ASSERT_EQ(first.rfind("an earlier report\n" + kSeparator, 0), 0u) << first;

    // The report's parts in their order, each after the one before.
    size_t at = 0;
    for (const char* part :
         {"\nException Time: ", "Process ID=", c.codeLine, "Fault address:  ", "\r\nFile: /",
          "\r\nRegisters:\r\nRAX:", "CS:RIP:", "Flags:", "\r\nCall stack:\r\n"}) {
        const size_t found = first.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << part << "\n" << first;
        at = found;
    }
    const std::string stack = first.substr(at);
    const size_t frame = stack.find(c.function);
    ASSERT_NE(frame, std::string::npos) << stack;
    const std::string frameLine = stack.substr(frame, stack.find('\n', frame) - frame);
    EXPECT_NE(frameLine.find("crash_report_test.cpp line "), std::string::npos) << frameLine;

    // A second fault appends after its own separator; nothing earlier is touched.
    ASSERT_EQ(RunInChild(c.fault, {}), 1);
    const std::string second = dir.Read("Error.log");
    EXPECT_EQ(second.compare(0, first.size(), first), 0);
    EXPECT_GT(second.size(), first.size());
    EXPECT_EQ(Count(second, kSeparator), 2u);
    EXPECT_EQ(Count(second, c.codeLine), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CrashReportTest,
    ::testing::Values(
        FaultCase{"AccessViolation", WriteThroughBadPointer, "Exception code: C0000005 ACCESS_VIOLATION\r\n",
                  "WriteThroughBadPointer"},
        FaultCase{"IntegerDivision", DivideByZero, "Exception code: C0000094 INT_DIVIDE_BY_ZERO\r\n",
                  "DivideByZero"},
        FaultCase{"Abort", AbortOnPurpose, "Exception code: 40000015 FATAL_APP_EXIT\r\n", "AbortOnPurpose"},
        FaultCase{"UncaughtException", ThrowThroughNoexcept,
                  "Exception code: E06D7363 UNHANDLED_CPP_EXCEPTION\r\n", "ThrowThroughNoexcept"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrashReport, NamesTheProgramAsTheFaultingModule) {
    testsupport::ScopedTempDir dir;
    ASSERT_EQ(RunInChild(WriteThroughBadPointer, {}), 1);
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_NE(dir.Read("Error.log").find("\r\nFile: " + program + "\r\n"), std::string::npos);
}

void ExitWith42(int) { _exit(42); }

void InstallExitWith42() { signal(SIGSEGV, ExitWith42); }

TEST(CrashReport, WithoutAStackWalkerWritesNoStackAndHandsTheFaultToThePreviousHandler) {
    testsupport::ScopedTempDir dir;
    platform::CrashHandlerOptions noWalker;
    noWalker.stackWalker = false;
    EXPECT_EQ(RunInChild(WriteThroughBadPointer, noWalker, InstallExitWith42), 42);
    const std::string report = dir.Read("Error.log");
    EXPECT_NE(report.find("Exception code: C0000005 ACCESS_VIOLATION"), std::string::npos) << report;
    EXPECT_EQ(report.find("Call stack"), std::string::npos);
}

// The line is held in memory when the fault comes: only the filter's flush can save it.
void HoldALogLine() {
    std::filesystem::create_directory("Log");
    sbase::HoldLogsOpen(true);
    sbase::LogMsg("the last line before the fault");
}

TEST(CrashReport, LogLinesHeldInMemoryReachTheLogBeforeTheReport) {
    testsupport::ScopedTempDir dir;
    ASSERT_EQ(RunInChild(WriteThroughBadPointer, {}, HoldALogLine), 1);
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator("Log"))
        log += dir.Read(entry.path().string());
    EXPECT_NE(log.find("the last line before the fault -- "), std::string::npos) << log;
    EXPECT_NE(dir.Read("Error.log").find("ACCESS_VIOLATION"), std::string::npos);
}

TEST(CrashReport, ExceptionNames) {
    EXPECT_STREQ(GetExceptionName(0xC00000FD), "STACK_OVERFLOW");
    EXPECT_STREQ(GetExceptionName(0x80000001), "GUARD_PAGE");
    EXPECT_STREQ(GetExceptionName(0x12345678), "");
}

}  // namespace
