/*
 * Converts text between wide characters and UTF-8 in both directions, and checks null input and
 * the cut of texts too long for the two shared buffers.
 */
#include "ui/utf8_text.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

TEST(Utf8TextTest, RoundTripsWideTextThroughUtf8) {
    const wchar_t* wide = L"A \u4E2D\u6587 \u00E9 \U0001F600";
    // The copy keeps the text, since the returned pointer leads into a buffer that the next
    // conversion reuses.
    std::string utf8 = WideToUtf8(wide);
    EXPECT_EQ(utf8, "A \xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_STREQ(Utf8ToWide(utf8.c_str()), wide);
    EXPECT_STREQ(Utf8ToWide(nullptr), L"");
    EXPECT_STREQ(WideToUtf8(nullptr), "");
}

TEST(Utf8TextTest, LongTextsAreCutToTheBufferAndTerminated) {
    std::string longText(5000, 'x');
    const wchar_t* wide = Utf8ToWide(longText.c_str());
    EXPECT_EQ(wide, ScriptWideBuffer());
    EXPECT_EQ(std::wcslen(wide), kScriptTextUnits - 2);

    // Three bytes each: the cut falls on a whole character.
    std::wstring chinese(2000, L'\u4E2D');
    const char* utf8 = WideToUtf8(chinese.c_str());
    EXPECT_EQ(utf8, ScriptNarrowBuffer());
    // 1364 characters of three bytes make 4092; one more would need 4095.
    EXPECT_EQ(std::string(utf8).size(), 4092u);
    EXPECT_STREQ(Utf8ToWide(utf8), std::wstring(1364, L'\u4E2D').c_str());
}

}  // namespace
