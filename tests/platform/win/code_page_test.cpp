#include "platform/win/code_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// "中文" in GBK and UTF-8.
const std::string kGbk = "\xD6\xD0\xCE\xC4";
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

TEST(CodePage, ConvertsBetweenGbkUtf8AndWideText) {
    EXPECT_EQ(platform::AnsiToWideText("a" + kGbk), L"a\u4E2D\u6587");
    EXPECT_EQ(platform::WideToAnsiText(L"a\u4E2D\u6587"), "a" + kGbk);
    EXPECT_EQ(platform::Utf8ToWideText(kUtf8), L"\u4E2D\u6587");
    EXPECT_EQ(platform::WideToUtf8Text(L"\u4E2D\u6587"), kUtf8);
    EXPECT_EQ(platform::AnsiToUtf8Text(kGbk), kUtf8);
    EXPECT_EQ(platform::Utf8ToAnsiText(kUtf8), kGbk);
    EXPECT_EQ(platform::AnsiToWideText(""), L"");
}

TEST(CodePage, BadInputNeverFails) {
    // A lone lead byte at the end, and bytes that are no GBK character.
    EXPECT_EQ(platform::AnsiToWideText("ab\xD6"), L"ab\uFFFD");
    EXPECT_EQ(platform::AnsiToWideText("\xFFx"), L"\uFFFDx");
    EXPECT_EQ(platform::Utf8ToWideText("a\xFF"
                                       "b"),
              L"a\uFFFDb");
    EXPECT_EQ(platform::Utf8ToWideText("\xE4\xB8"), L"\uFFFD");
    // A character GBK lacks becomes the default character.
    EXPECT_EQ(platform::WideToAnsiText(L"x\U0001F600y"), "x?y");
}

TEST(CodePage, Utf16SurrogatesRoundTrip) {
    std::wstring wide = L"A\u4E2D\U0001F600";
    std::u16string utf16 = platform::WideToUtf16(wide);
    EXPECT_EQ(utf16.size(), 4u);
    EXPECT_EQ(platform::Utf16LeToWide(utf16.data(), utf16.size()), wide);
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(platform::Utf16LeToWide(lone, 3), L"a\uFFFDb");
}

TEST(CodePage, ByteLimitsNeverSplitADoubleByteCharacter) {
    std::string text = "a" + kGbk + "b";  // a, two double-byte characters, b
    struct Case {
        size_t limit;
        size_t expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {100, 6}};
    for (const auto& c : cases) EXPECT_EQ(platform::AnsiPrefixLength(text, c.limit), c.expected) << c.limit;

    // A text ends at its first zero, whatever follows it, and a lead byte with no byte of its
    // own after it is one character.
    const std::string zeroed = "a" + kGbk + std::string(1, '\0') + "bc";
    const std::string leadLast = "ab\x81";
    const std::string leadBeforeZero("a\x81\0b", 4);
    struct TextCase {
        const std::string* text;
        size_t limit;
        size_t expected;
    } ends[] = {{&zeroed, 4, 3},   {&zeroed, 5, 5},     {&zeroed, 100, 5},        {&leadLast, 2, 2},
                {&leadLast, 3, 3}, {&leadLast, 100, 3}, {&leadBeforeZero, 100, 2}};
    for (const auto& c : ends)
        EXPECT_EQ(platform::AnsiPrefixLength(*c.text, c.limit), c.expected)
            << c.text->size() << " " << c.limit;

    char field[5];
    std::memset(field, '#', sizeof field);
    platform::CopyAnsiField(field, sizeof field, text);
    EXPECT_EQ(std::string(field), std::string("a").append(kGbk, 0, 2));
    EXPECT_EQ(field[3], '\0');
    EXPECT_EQ(field[4], '\0');
}

}  // namespace

namespace {

TEST(CodePage, Utf8AndWideFieldsAreCutOnWholeCharactersAndTerminated) {
    char utf8[5];
    platform::CopyUtf8Field(utf8, sizeof utf8, "a" + kUtf8);  // a, then two 3-byte characters
    EXPECT_EQ(std::string(utf8), std::string("a").append(kUtf8, 0, 3));
    platform::CopyUtf8Field(utf8, sizeof utf8, "ab");
    EXPECT_STREQ(utf8, "ab");
    wchar_t wide[3];
    platform::CopyWideField(wide, 3, L"wxyz");
    EXPECT_STREQ(wide, L"wx");
}

TEST(CodePage, AUtf8TextEndingInsideACharacterLosesThatCharacterOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"ab", "ab"},
        {"a\xE5", "a"},
        {"\xE5\x9F\x8E\xE6\x88", "\xE5\x9F\x8E"},
        {"\xE5\x9F\x8E\xE6\x88\x98", "\xE5\x9F\x8E\xE6\x88\x98"},
        {"x\xF0\x9F\x98", "x"},
        {"x\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x80"},
        {"\xC3\xA9\xC3", "\xC3\xA9"},
        // Continuation bytes with no lead byte before them are no character to cut.
        {"a\x80\x80", "a\x80\x80"},
    };
    for (const auto& [text, whole] : cases) EXPECT_EQ(platform::WholeUtf8Characters(text), whole) << text;
}

}  // namespace
