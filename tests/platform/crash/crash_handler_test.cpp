/*
 * Checks the helpers around the crash handler: mapping a signal to an exception code, formatting
 * text into a fixed buffer, parsing a line of the process memory map, finding the module of an
 * address and reading the local time. The tests call the helpers directly and raise no signal.
 * Only the local time test installs the handler, and it does so before it asks for the time.
 */
#include "platform/crash/crash_handler.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/crash/address_module.h"
#include "platform/crash/report_text.h"

namespace {

// The signal alone is not enough: the four SIGFPE rows differ only in their si_code and expect
// four different values, while both SIGSEGV codes share one.
TEST(CrashHandler, SignalsMapToTheCodesOfTheSameFault) {
    struct Case {
        int signal;
        int code;
        uint32_t expected;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, 0xC0000005},
        {SIGBUS, BUS_ADRERR, 0xC0000006},   {SIGILL, ILL_ILLOPC, 0xC000001D},
        {SIGILL, ILL_PRVOPC, 0xC0000096},   {SIGFPE, FPE_INTDIV, 0xC0000094},
        {SIGFPE, FPE_INTOVF, 0xC0000095},   {SIGFPE, FPE_FLTDIV, 0xC000008E},
        {SIGFPE, FPE_FLTINV, 0xC0000090},   {SIGABRT, SI_TKILL, 0x40000015},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ExceptionCodeForSignal(c.signal, c.code), c.expected)
            << c.signal << "/" << c.code;
}

TEST(CrashHandler, ReportTextFormatsAndStopsAtItsCapacity) {
    // The object lives in static storage and not on the test's stack, so it is cleared before use.
    static platform::ReportText text;
    text.Clear();
    text.Hex(0xC0000005, 8).Add(" ").Hex(0x1F, 4).Add(" ").Hex(0, 2).Add(" ").Dec(-42).Add(" ").Dec(0);
    EXPECT_STREQ(text.Text(), "C0000005 001F 00 -42 0");

    const std::string line(999, 'x');
    // 20 times 999 characters on top of the 22 already there make 20002, so kCapacity must stay at
    // or below 20003 for this loop to fill the buffer. One byte is kept for the terminator.
    for (int i = 0; i < 20; ++i) text.Add(line.c_str());
    EXPECT_EQ(text.Length(), platform::ReportText::kCapacity - 1);
    EXPECT_EQ(std::strlen(text.Text()), text.Length());
}

TEST(CrashHandler, MemoryMapLines) {
    platform::MemoryMapping m;
    const std::string file = "55d0c000-55d0e000 r-xp 00002000 08:01 1234   /usr/bin/client";
    ASSERT_TRUE(platform::ParseMemoryMapping(file.data(), file.size(), &m));
    EXPECT_EQ(m.start, 0x55d0c000u);
    EXPECT_EQ(m.end, 0x55d0e000u);
    // The path is read through its length, as it points to text that need not end there.
    EXPECT_EQ(std::string(m.path, m.pathLength), "/usr/bin/client");

    const std::string anonymous = "7f0000000000-7f0000001000 rw-p 00000000 00:00 0";
    ASSERT_TRUE(platform::ParseMemoryMapping(anonymous.data(), anonymous.size(), &m));
    EXPECT_EQ(m.pathLength, 0u);

    // In order: nothing, no hex digits, no dash, an end below its start, no end, and an end with
    // more hex digits than 64 bits can hold.
    for (const std::string bad :
         {"", "xyz", "1000 r-xp", "2000-1000 r-xp 0 0:0 0 /a", "1000-", "1-11111111111111111 r"})
        EXPECT_FALSE(platform::ParseMemoryMapping(bad.data(), bad.size(), &m)) << bad;
}

TEST(CrashHandler, FindsTheModuleOfAnAddress) {
    char file[4096];
    int section = 0;
    uint64_t offset = 0;
    // A function linked into the test program gives an address whose module is known: the running
    // executable.
    const auto code = reinterpret_cast<uint64_t>(&platform::ExceptionCodeForSignal);
    ASSERT_TRUE(platform::FindAddressModule(code, file, sizeof file, &section, &offset));
    EXPECT_EQ(std::string(file), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_GE(section, 1);

    // A small buffer gets the start of the name, terminated.
    char shortName[5];
    ASSERT_TRUE(platform::FindAddressModule(code, shortName, sizeof shortName, &section, &offset));
    EXPECT_EQ(std::string(shortName), std::string(file).substr(0, 4));

    // Address 16 lies in the lowest page, which Linux leaves unmapped, so no module can own it.
    EXPECT_FALSE(platform::FindAddressModule(16, file, sizeof file, &section, &offset));
}

TEST(CrashHandler, LocalTimeMatchesTheCLibrary) {
    platform::InstallCrashHandler();
    const std::time_t before = std::time(nullptr);
    const platform::CivilTime t = platform::CrashLocalTime();
    const std::time_t after = std::time(nullptr);
    std::tm civil{};
    // struct tm counts years from 1900 and months from 0, whereas CivilTime holds the full year
    // and months from 1.
    civil.tm_year = t.year - 1900;
    civil.tm_mon = t.month - 1;
    civil.tm_mday = t.day;
    civil.tm_hour = t.hour;
    civil.tm_min = t.minute;
    civil.tm_sec = t.second;
    // A negative value makes mktime work out for itself whether daylight saving time applies.
    civil.tm_isdst = -1;
    const std::time_t read = std::mktime(&civil);
    // time() reads a coarse clock that may trail the precise one by a tick across a second.
    EXPECT_GE(read, before);
    EXPECT_LE(read, after + 1);
}

}  // namespace
