/*
 * Checks the conversions between wide text and the system code page, and the bounded formatters.
 * Conversions return pointers into static buffers, so a result lasts only until the next
 * conversion in the same direction.
 */
#include "data/text_convert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextConvert, ConversionsShareTheirStaticBuffers) {
    EXPECT_STREQ(AnsiToWide(""), L"");
    const wchar_t* first = AnsiToWide("one");
    const wchar_t* second = AnsiToWide("\xD6\xD0two");
    // The second call has overwritten "one"; a caller that needs both texts must copy the first.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, L"\u4E2Dtwo");
    EXPECT_EQ(second, WideConvertBuffer());
    EXPECT_STREQ(WideToAnsi(L"\u4E2Dx"), "\xD6\xD0x");
    EXPECT_EQ(WideToAnsi(L"y"), AnsiConvertBuffer());
    EXPECT_STREQ(AnsiToWide(nullptr), L"");
}

TEST(TextConvert, OverlongTextsAreCutAndTerminated) {
    std::string longAnsi(3000, 'a');
    EXPECT_EQ(std::wstring(AnsiToWide(longAnsi.c_str())).size(), kConvertMaxUnits - 1);
    // A cut never leaves half a double-byte character.
    std::wstring wide(1022, L'a');
    // The first ideograph would take bytes 1023 and 1024; it is dropped whole, leaving the 1022
    // letters.
    wide += L"\u4E2D\u4E2D";
    std::string ansi = WideToAnsi(wide.c_str());
    EXPECT_EQ(ansi.size(), 1022u);
}

TEST(TextConvert, FormattersFillCallerBuffersAndCutWhatDoesNotFit) {
    wchar_t wide[16];
    FormatString(wide, 16, L"(%d) %.1f %ls", 3, 2.25, L"ok");
    EXPECT_STREQ(wide, L"(3) 2.2 ok");
    // The size includes the terminator, so 4 leaves three digits.
    FormatString(wide, 4, L"%d", 123456);
    EXPECT_EQ(std::wstring(wide).size(), 3u);

    char name[32];
    FormatName32(name, "Skill%d", 7);
    EXPECT_STREQ(name, "Skill7");
    FormatName32(name, "%s", std::string(50, 'k').c_str());
    EXPECT_EQ(std::string(name).size(), 31u);
    char shortName[20];
    FormatName20(shortName, "DB%d", 12);
    EXPECT_STREQ(shortName, "DB12");
}

}  // namespace
