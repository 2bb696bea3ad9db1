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

// What a reader that trusts the lead bytes would misread, made well-formed: a character the text
// ends inside of goes, every other broken sequence is one U+FFFD for each of its maximal
// subparts, and a well-formed text is left byte for byte.
TEST(CodePage, Utf8TextIsMadeWellFormedDroppingACutEndAndReplacingEveryOtherBrokenSequence) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        // Well-formed, at each length and at the edges of the ranges.
        {"", ""},
        {"ab", "ab"},
        {kUtf8, kUtf8},
        {"\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF", "\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF"},
        {"x\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", "x\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        // Cut at the end.
        {"a\xE5", "a"},
        {"\xE5\x9F\x8E\xE6\x88", "\xE5\x9F\x8E"},
        {"x\xF0\x9F\x98", "x"},
        {"\xC3\xA9\xC3", "\xC3\xA9"},
        // Cut in the middle: by a quote, a letter or the next character's lead byte.
        {"\xE5\x9F\"q", r + "\"q"},
        {"a\xE6z", "a" + r + "z"},
        {"\xF0\x9F\x98\xE5\x9F\x8E", r + "\xE5\x9F\x8E"},
        {"\xC3\xC3\xA9", r + "\xC3\xA9"},
        // Overlong forms: each byte the standard's ranges refuse is a subpart of its own.
        {"\xC0\xAF", r + r},
        {"\xC1\xBF", r + r},
        {"\xE0\x80\xAF", r + r + r},
        {"\xF0\x8F\xBF\xBF", r + r + r + r},
        // Surrogates, and code points past U+10FFFF.
        {"a\xED\xA0\x80z", "a" + r + r + r + "z"},
        {"\xED\xBF\xBF", r + r + r},
        {"\xF4\x90\x80\x80", r + r + r + r},
        // Stray continuation bytes.
        {"a\x80\x80", "a" + r + r},
        {"\xBF", r},
        {"\xE5\x9F\x8E\x8E", "\xE5\x9F\x8E" + r},
        // Bytes that start no character.
        {"\xF5\x80\x80\x80", r + r + r + r},
        {"z\xF8g\xFEh\xFF", "z" + r + "g" + r + "h" + r},
    };
    for (const auto& [text, wellFormed] : cases) {
        const std::string made = platform::WellFormedUtf8(text);
        EXPECT_EQ(made, wellFormed) << testing::PrintToString(text);
        EXPECT_EQ(platform::WellFormedUtf8(made), made) << testing::PrintToString(text);
    }
}

}  // namespace
