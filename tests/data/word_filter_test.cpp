/*
 * Tests the filter that stars out forbidden words. ReadWords adds the words of a list, where
 * "prefix%suffix" stars both parts and leaves the text between them. Filter works on code-page
 * bytes; FilterText takes wide text, converts it to bytes and back through the shared static
 * buffers, and drops line breaks. Matching has to respect double-byte characters, and each star
 * replaces one byte.
 */
#include "data/word_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "data/text_convert.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "support/temp_dir.h"

namespace {

class WordFilterTest : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
    WordFilter filter;

    // Replaces the file but not the words already in the filter, and passes on the result of
    // ReadWords.
    bool LoadList(const std::string& words) {
        dir.Write("Filter.dat", words);
        return filter.ReadWords("Filter.dat");
    }
    static std::string Gbk(const wchar_t* text) { return platform::WideToAnsiText(text); }
};

TEST_F(WordFilterTest, PlainPrefixAndSuffixPatterns) {
    struct Case {
        const char* words;
        const char* line;
        const char* expected;
    };
    // A prefix arms its suffix for the rest of the line, and the prefix is starred only when the
    // suffix turns up. In "ab-1-2" both "ab" and "a" are armed at the start; the 1 stars "ab" and
    // the 2 stars "a" again.
    const Case cases[] = {
        // The shortest word wins and scanning goes on after it.
        {"ab abc", "abcd", "**cd"},
        {"bad%word", "bad little word", "*** little ****"},
        // A suffix before its prefix is no match.
        {"bad%word", "word bad", "word bad"},
        // A pending suffix matches again and stars its prefix again.
        {"x%y", "x1y2y", "*1*2*"},
        {"Bad", "bad BAD Bad", "bad BAD ***"},
        // Several prefixes may start at one position.
        {"ab%1 a%2", "ab-1-2", "**-*-*"},
        // An empty suffix never matches, and the line still ends.
        {"bad%", "bad luck", "bad luck"},
        {"", "nothing to do", "nothing to do"},
    };
    for (const Case& c : cases) {
        // Words add up within one filter, so each case needs its own.
        WordFilter fresh;
        dir.Write("Filter.dat", c.words);
        fresh.ReadWords("Filter.dat");
        EXPECT_EQ(fresh.Filter(c.line), c.expected) << c.words << " / " << c.line;
    }
}

TEST_F(WordFilterTest, SuffixAnnouncedInOneLineDoesNotMatchInTheNext) {
    LoadList("x%y");
    // The x arms the suffix y here, but that state must end with the line.
    EXPECT_EQ(filter.Filter("x1"), "x1");
    EXPECT_EQ(filter.Filter("1y"), "1y");
}

TEST_F(WordFilterTest, SecondByteOfADoubleByteCharacterStartsNoMatch) {
    LoadList("ab");
    // 0x81 0x61 is one character whose second byte is 'a'.
    EXPECT_EQ(filter.Filter("\x81"
                            "ab"),
              "\x81"
              "ab");
    // The first 'a' belongs to the double-byte character, so matching starts at the second. The
    // literal is split because the hex escape would otherwise swallow the letters after it.
    EXPECT_EQ(filter.Filter("\x81"
                            "aab"),
              "\x81"
              "a**");
}

TEST_F(WordFilterTest, MixedWidthLinesStarEveryByteOfTheMatch) {
    LoadList(Gbk(L"坏蛋\nfoo%bar\r\n笨%瓜\n"));
    // Two ideographs are four bytes, so the wide result is longer than the input.
    EXPECT_EQ(filter.FilterText(L"你是坏蛋abc"), L"你是****abc");
    EXPECT_EQ(filter.FilterText(L"foo说bar"), L"***说***");
    EXPECT_EQ(filter.FilterText(L"笨a瓜"), L"**a**");
    EXPECT_EQ(filter.FilterText(L"好人"), L"好人");
}

TEST_F(WordFilterTest, LineBreaksAreRemovedEvenWhenNothingIsForbidden) {
    LoadList("zzz");
    EXPECT_EQ(filter.FilterText(L"one\r\ntwo\nthree"), L"onetwothree");
}

TEST_F(WordFilterTest, FilterTextGoesThroughTheSharedBuffers) {
    LoadList("abc");
    const wchar_t* earlier = AnsiToWide("earlier");
    EXPECT_EQ(filter.FilterText(L"xabcx"), L"x***x");
    // The old pointer now shows the filtered line, so a converted text must be copied before
    // filtering another.
    EXPECT_EQ(std::wstring(earlier), L"x***x");
}

TEST_F(WordFilterTest, OverlongLinesAreCutAtTheConversionLimit) {
    LoadList("abc");
    std::wstring line(3000, L'a');
    line += L"abc";
    const std::wstring& result = filter.FilterText(line);
    EXPECT_EQ(result.size(), kConvertMaxUnits - 1);
    // The forbidden word lay beyond the cut and was dropped with the tail, so nothing is starred.
    EXPECT_EQ(result, std::wstring(kConvertMaxUnits - 1, L'a'));
}

TEST_F(WordFilterTest, PatternsOnlyLoadButReportFalse) {
    dir.Write("Localization/zh_cn/Settings/Sys/Filter.dat", "bad%word");
    sbase::SetLocalizationRoot("./Localization/zh_cn");
    // A false result does not mean an empty filter: the pattern is active, as the next check
    // shows.
    EXPECT_FALSE(filter.Load());
    EXPECT_EQ(filter.Filter("bad word"), "*** ****");
}

TEST_F(WordFilterTest, MissingFileLeavesTheFilterEmpty) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(filter.ReadWords("missing.dat"));
    // The message goes to standard output, so capturing has to begin before the read.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The file 'missing.dat' was not opened\n");
    EXPECT_EQ(filter.FilterText(L"anything goes"), L"anything goes");
}

TEST_F(WordFilterTest, OverlongWordIsCutOnACharacterBoundary) {
    // 30 ASCII bytes then a double-byte character: the cut at 31 bytes keeps 30.
    std::string head(30, 'q');
    EXPECT_TRUE(LoadList(head + Gbk(L"坏") + "tail " + "ok"));
    // The rest of the long word is dropped with the cut, and reading resumes at the next blank, so
    // "ok" is still a word.
    EXPECT_EQ(filter.Filter(head + "!"), std::string(30, '*') + "!");
    EXPECT_EQ(filter.Filter("ok"), "**");
}

TEST_F(WordFilterTest, OverlongWordThatCutsToNothingIsSkipped) {
    // A zero byte ends the text the cut measures, so this word would become empty and match
    // everywhere without moving on.
    EXPECT_TRUE(LoadList(std::string(40, '\0') + " ok"));
    EXPECT_EQ(filter.Filter("fine ok"), "fine **");
}

TEST_F(WordFilterTest, LoadingAgainAddsWords) {
    LoadList("one");
    LoadList("two");
    EXPECT_EQ(filter.Filter("one two"), "*** ***");
}

TEST(WordFilterContent, SampleListFiltersChat) {
    sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
    WordFilter filter;
    // True requires at least one plain word in the list, since patterns alone report false.
    ASSERT_TRUE(filter.Load());
    EXPECT_NE(filter.FilterText(L"你是笨蛋"), L"你是笨蛋");
    EXPECT_EQ(filter.FilterText(L"hello there"), L"hello there");
}

}  // namespace
