#include "windows/services/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::wstring>;

// Every character 10 pixels wide, so that a width says how many fit.
int32_t TenPixels(wchar_t) { return 10; }

TEST(WrapText, BreaksLatinAtTheLastSpaceAndWideTextAtTheOverflow) {
    const struct {
        const char* label;
        std::wstring text;
        int32_t width;
        Lines lines;
    } cases[] = {
        {"fits", L"one two", 70, {L"one two"}},
        {"Latin at the last space, the space dropped", L"one two three", 90, {L"one two", L"three"}},
        {"an overflowing space ends the line", L"abcd efg", 40, {L"abcd", L"efg"}},
        {"a word longer than the line breaks in it", L"abcdefgh ij", 50, {L"abcde", L"fgh", L"ij"}},
        {"wide text at any character", L"一二三四五六七", 30, {L"一二三", L"四五六", L"七"}},
        // A wide character overflowing, or one before it in the line, breaks before the overflow
        // though the line holds a space.
        {"wide overflow keeps the space", L"ab 一二三", 40, {L"ab 一", L"二三"}},
        {"wide before the overflow", L"a 一b c", 30, {L"a 一", L"b c"}},
        {"a width below one character still moves on", L"a b", 5, {L"a", L"b"}},
        {"wide and narrower than one character", L"一二", 0, {L"一", L"二"}},
        {"a trailing space makes no empty line", L"abcd ", 40, {L"abcd"}},
        {"empty", L"", 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WrapText(c.text, c.width, TenPixels), c.lines);
    }
}

TEST(WrapText, ALineHoldsAtMostNinetyNineCharactersHoweverWideTheList) {
    const std::wstring word(250, L'x');
    EXPECT_EQ(WrapText(word, 1 << 30, TenPixels),
              (Lines{std::wstring(99, L'x'), std::wstring(99, L'x'), std::wstring(52, L'x')}));
    // At the limit a Latin line still breaks at its last space.
    const std::wstring words = std::wstring(60, L'a') + L' ' + std::wstring(60, L'b');
    EXPECT_EQ(WrapText(words, 1 << 30, TenPixels), (Lines{std::wstring(60, L'a'), std::wstring(60, L'b')}));
}

}  // namespace
