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
    static platform::ReportText text;
    text.Clear();
    text.Hex(0xC0000005, 8).Add(" ").Hex(0x1F, 4).Add(" ").Hex(0, 2).Add(" ").Dec(-42).Add(" ").Dec(0);
    EXPECT_STREQ(text.Text(), "C0000005 001F 00 -42 0");

    const std::string line(999, 'x');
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
    EXPECT_EQ(std::string(m.path, m.pathLength), "/usr/bin/client");

    const std::string anonymous = "7f0000000000-7f0000001000 rw-p 00000000 00:00 0";
    ASSERT_TRUE(platform::ParseMemoryMapping(anonymous.data(), anonymous.size(), &m));
    EXPECT_EQ(m.pathLength, 0u);

    for (const std::string bad :
         {"", "xyz", "1000 r-xp", "2000-1000 r-xp 0 0:0 0 /a", "1000-", "1-11111111111111111 r"})
        EXPECT_FALSE(platform::ParseMemoryMapping(bad.data(), bad.size(), &m)) << bad;
}

TEST(CrashHandler, FindsTheModuleOfAnAddress) {
    char file[4096];
    int section = 0;
    uint64_t offset = 0;
    const auto code = reinterpret_cast<uint64_t>(&platform::ExceptionCodeForSignal);
    ASSERT_TRUE(platform::FindAddressModule(code, file, sizeof file, &section, &offset));
    EXPECT_EQ(std::string(file), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_GE(section, 1);

    // A small buffer gets the start of the name, terminated.
    char shortName[5];
    ASSERT_TRUE(platform::FindAddressModule(code, shortName, sizeof shortName, &section, &offset));
    EXPECT_EQ(std::string(shortName), std::string(file).substr(0, 4));

    EXPECT_FALSE(platform::FindAddressModule(16, file, sizeof file, &section, &offset));
}

TEST(CrashHandler, LocalTimeMatchesTheCLibrary) {
    platform::InstallCrashHandler();
    std::tm expected{};
    platform::CivilTime t{};
    // Taken within one second, so that both read the same time.
    for (int tries = 0; tries < 3; ++tries) {
        const std::time_t before = std::time(nullptr);
        t = platform::CrashLocalTime();
        localtime_r(&before, &expected);
        if (std::time(nullptr) == before) break;
    }
    EXPECT_EQ(t.year, expected.tm_year + 1900);
    EXPECT_EQ(t.month, expected.tm_mon + 1);
    EXPECT_EQ(t.day, expected.tm_mday);
    EXPECT_EQ(t.hour, expected.tm_hour);
    EXPECT_EQ(t.minute, expected.tm_min);
    EXPECT_EQ(t.second, expected.tm_sec);
}

}  // namespace
