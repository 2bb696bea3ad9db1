/*
 * Checks the parsers behind the text tables. A file is first read into UTF-16 units, with line
 * ends made uniform; those units then go to one of three parsers, for string keys, integer keys or
 * named quest blocks. Apart from the reading test, the cases pass units directly and need no
 * files.
 */
#include "data/text_table_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "text_fixture.h"

namespace {

using textfile::IntKeyTable;
using textfile::StringKeyTable;

StringKeyTable ReadStrings(const std::u16string& units) {
    StringKeyTable table;
    textfile::ReadStringKeyTable(units, table);
    return table;
}

IntKeyTable ReadInts(const std::u16string& units) {
    IntKeyTable table;
    textfile::ReadIntKeyTable(units, table);
    return table;
}

TEST(TextTableFileTest, FileReadingDropsTheByteOrderMarkAndReadsCrLfAsLf) {
    testsupport::ScopedTempDir dir;
    // In the final CR CR LF only the last pair becomes LF; the CR before it stays, as does the
    // lone one.
    dir.Write("a.dat", Utf16File(u"Hello\tWorld\r\nLone\rCR\r\r\n"));
    dir.Write("b.dat", Utf16File(u"K\tV", false));
    // One byte too many for whole units: the leftover byte is dropped and reading still succeeds.
    dir.Write("odd.dat", Utf16File(u"K\tV") + "x");
    std::u16string units;
    ASSERT_TRUE(textfile::ReadUtf16Text("a.dat", units));
    EXPECT_EQ(units, u"Hello\tWorld\nLone\rCR\r\n");
    // The file was written as b.dat, so the name is matched without regard to case. The earlier
    // content of units is replaced, not extended.
    ASSERT_TRUE(textfile::ReadUtf16Text("B.DAT", units));
    EXPECT_EQ(units, u"K\tV");
    ASSERT_TRUE(textfile::ReadUtf16Text("odd.dat", units));
    EXPECT_EQ(units, u"K\tV");
    EXPECT_FALSE(textfile::ReadUtf16Text("missing.dat", units));
}

TEST(TextTableFileTest, StringKeyLines) {
    struct Case {
        const char* what;
        std::u16string file;
        StringKeyTable expected;
    };
    // A line's end or a TAB decides what is stored. With "A\tB\tC" the second TAB makes B the key
    // and A is lost; an unended last line counts only if it had a TAB.
    const Case cases[] = {
        {"plain lines", u"Hello\tWorld\nKey2\tText two\n", {{"Hello", L"World"}, {"Key2", L"Text two"}}},
        {"a stray CR cuts the text", u"Hello\tWor\rld\n", {{"Hello", L"Wor"}}},
        {"three fields: middle is the key", u"A\tB\tC\n", {{"B", L"C"}}},
        {"the later duplicate wins", u"K\tfirst\nK\tsecond\n", {{"K", L"second"}}},
        {"last line without end, with TAB", u"A\t1\nB\t2", {{"A", L"1"}, {"B", L"2"}}},
        {"last line without end or TAB is dropped", u"A\t1\nloose", {{"A", L"1"}}},
        {"a line without TAB goes under the empty key",
         u"A\t1\n\nB\t2\n",
         {{"A", L"1"}, {"", L""}, {"B", L"2"}}},
        {"an empty file", u"", {}},
        {"text keeps spaces and wide characters",
         u"Name\t \u4E2D\u6587 \U0001F600\n",
         {{"Name", L" \u4E2D\u6587 \U0001F600"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadStrings(c.file), c.expected) << c.what;
}

TEST(TextTableFileTest, StringKeysAreStoredInTheSystemCodePageAndBounded) {
    StringKeyTable table = ReadStrings(u"\u4E2D\u6587\tChinese\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.begin()->first, "\xD6\xD0\xCE\xC4");

    std::u16string longKey(200, u'\u4E2D');  // 400 bytes in the code page
    table = ReadStrings(longKey + u"\tx\n");
    ASSERT_EQ(table.size(), 1u);
    // 258 bytes are 129 of the 200 characters, at two bytes each.
    EXPECT_EQ(table.begin()->first.size(), 258u);  // whole double-byte characters only
}

TEST(TextTableFileTest, IntegerKeyLines) {
    struct Case {
        const char* what;
        std::u16string file;
        IntKeyTable expected;
    };
    // Unlike the string table, an empty file still yields an entry, under key 0. A line without a
    // TAB gets -1 unless it is the first, and an unended last line with key -1 is dropped even if
    // that key was written out.
    const Case cases[] = {
        {"keys read like atoi", u"12abc\ta\n -5\tb\nabc\tc\n", {{12, L"a"}, {-5, L"b"}, {0, L"c"}}},
        {"an empty file gives key 0", u"", {{0, L""}}},
        {"a line without TAB: -1, the first line 0", u"first\nsecond\n", {{0, L"first"}, {-1, L"second"}}},
        {"CR LF and duplicates", u"7\told\r\n7\tnew\r\n", {{7, L"new"}}},
        {"last line without end, with TAB", u"1\ta\n2\tb", {{1, L"a"}, {2, L"b"}}},
        {"last line without end, key -1, dropped", u"1\ta\n-1\tb", {{1, L"a"}}},
        {"last line without TAB dropped", u"1\ta\nloose", {{1, L"a"}}},
        {"overflow saturates", u"99999999999\tbig\n", {{2147483647, L"big"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadInts(c.file), c.expected) << c.what;
}

// Blocks reach the callback in file order, and a vector keeps that order and any repeated names.
// Line breaks around a name are removed, but spaces are not.
TEST(TextTableFileTest, QuestBlocks) {
    using Blocks = std::vector<std::pair<std::u16string, std::u16string>>;
    struct Case {
        const char* what;
        std::u16string file;
        Blocks expected;
    };
    const Case cases[] = {
        {"name on its own line", u"Title{A}\nDetails\n{B}", {{u"Title", u"A"}, {u"Details", u"B"}}},
        {"leading break dropped, trailing kept", u"Title{\nline1\nline2\n}", {{u"Title", u"line1\nline2\n"}}},
        {"space before the brace stays in the name", u"Title {A}", {{u"Title ", u"A"}}},
        {"stray CR cuts its line", u"T{ab\rcd\nef}", {{u"T", u"ab\nef"}}},
        {"empty file", u"", {}},
    };
    for (const Case& c : cases) {
        Blocks got;
        textfile::ReadQuestBlocks(c.file, [&got](std::u16string_view name, std::u16string_view text) {
            // The views are copied into strings, since they need not stay valid after the callback
            // returns.
            got.emplace_back(std::u16string(name), std::u16string(text));
        });
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

}  // namespace
