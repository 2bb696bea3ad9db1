/*
 * Checks two readers of ini files. CIni loads a file and answers lookups by exact section and key,
 * while IniFile is set to one file and section and matches names loosely. Each test writes its
 * files into the fixture's temporary folder and opens them by relative name. Message boxes go to a
 * recorder, so a test can tell a reported failure from a silent one.
 */
#include "sbase/ini.h"

#include <gtest/gtest.h>

#include "platform/win/message_box.h"
#include "support/temp_dir.h"

namespace {

class IniTest : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;
    platform::MessageBoxRecorder boxes;
    // The service is a pointer to a member of the fixture, so it has to be cleared in TearDown
    // before that member is destroyed.
    void SetUp() override { platform::SetMessageBoxService(&boxes); }
    void TearDown() override { platform::SetMessageBoxService(nullptr); }
};

TEST_F(IniTest, ALaterSectionOfTheSameNameReplacesTheEarlierWhole) {
    dir.Write("a.ini", "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n");
    sbase::CIni ini("a.ini", false);
    EXPECT_EQ(ini.GetInt("A", "z"), 3);
    // x stood only in the first [A]. A missing string reads as the text "NULL", not as a null
    // pointer.
    EXPECT_STREQ(ini.GetString("A", "x"), "NULL");
    EXPECT_EQ(ini.GetInt("B", "y"), 2);
}

TEST_F(IniTest, LineRules) {
    dir.Write("rules.ini",
              "early=1\r\n"
              "[S]\r\n"
              "  indented=1\r\n"
              ";comment=1\r\n"
              "plain=1;comment\r\n"
              "spaced = 1 ;c\r\n"
              "tabbed\t=\t5\tafter tab\r\n"
              "inner key=7\r\n"
              "eq=a=b\r\n"
              "empty=\r\n"
              "nokey\r\n"
              "dup=1\r\n"
              "dup=2\r\n"
              "[Sec]trailing\r\n"
              "k=v\r\n"
              "[Open\r\n"
              "still=sec\r\n");
    sbase::CIni ini("rules.ini", false);
    // A key ahead of the first section belongs to none and does not fall into the next one.
    EXPECT_STREQ(ini.GetString("S", "early"), "NULL");
    EXPECT_STREQ(ini.GetString("S", "indented"), "NULL");
    EXPECT_STREQ(ini.GetString("S", ";comment"), "NULL");
    EXPECT_STREQ(ini.GetString("S", "plain"), "1");
    // The value ends at the semicolon. The blank after '=' is dropped, but the one before the
    // semicolon stays.
    EXPECT_STREQ(ini.GetString("S", "spaced"), "1 ");
    EXPECT_STREQ(ini.GetString("S", "tabbed"), "5");
    EXPECT_EQ(ini.GetInt("S", "inner key"), 7);
    // Only the first '=' divides key from value.
    EXPECT_STREQ(ini.GetString("S", "eq"), "a=b");
    EXPECT_STREQ(ini.GetString("S", "empty"), "");
    // The later of two equal keys wins.
    EXPECT_EQ(ini.GetInt("S", "dup"), 2);
    EXPECT_STREQ(ini.GetString("Sec", "k"), "v");
    // "[Open" starts no section, so its lines belong to Sec.
    EXPECT_STREQ(ini.GetString("Sec", "still"), "sec");
    EXPECT_FALSE(ini.HasSection("Open"));
}

TEST_F(IniTest, NamesAreCaseSensitiveAndNumbersConvertLikeTheCLibrary) {
    dir.Write("n.ini", "[Num]\nint= -42abc\nfloat=2.5\ntext=hello\n");
    sbase::CIni ini("n.ini", false);
    // Leading blanks are skipped and the number ends at the first character that does not fit, so
    // " -42abc" gives -42 and "hello" gives 0.
    EXPECT_EQ(ini.GetInt("Num", "int"), -42);
    EXPECT_FLOAT_EQ(ini.GetFloat("Num", "float"), 2.5f);
    EXPECT_EQ(ini.GetInt("Num", "text"), 0);
    EXPECT_EQ(ini.GetInt("num", "int"), 0);
    EXPECT_EQ(ini.GetInt("Num", "INT"), 0);
    EXPECT_FLOAT_EQ(ini.GetFloat("Num", "missing"), 0.0f);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(IniTest, CriticalReaderReportsWhatIsMissing) {
    dir.Write("c.ini", "[S]\nk=1\n");
    sbase::CIni ini("c.ini", true);
    EXPECT_EQ(ini.GetInt("T", "k"), 0);
    EXPECT_STREQ(ini.GetString("S", "x"), "NULL");
    // One box for each failed lookup. When the section itself is missing, the text names only the
    // section.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(boxes.boxes[0].text, "section[T] not found in c.ini!");
    EXPECT_EQ(boxes.boxes[1].text, "section[S], index[x] not found in c.ini!");

    sbase::CIni missing("absent.ini", true);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[2].text, "absent.ini open error.");
    EXPECT_STREQ(missing.GetString("S", "k"), "NULL");
}

TEST_F(IniTest, MissingEmptyAndOverlongFilesAreSafe) {
    sbase::CIni missing("absent.ini", false);
    EXPECT_STREQ(missing.GetString("S", "k"), "NULL");
    dir.Write("empty.ini", "");
    sbase::CIni empty("empty.ini", false);
    EXPECT_FALSE(empty.HasSection("S"));
    // A line longer than one read is taken in pieces; nothing overruns.
    dir.Write("long.ini", "[S]\nk=" + std::string(5000, 'v') + "\nnext=2\n");
    sbase::CIni longer("long.ini", false);
    // 1021 is 1023 characters less the two of "k=". The remaining pieces hold no '=', so they add
    // no key, and the next line is still read as its own.
    EXPECT_EQ(std::string(longer.GetString("S", "k")).size(), 1021u);
    EXPECT_EQ(longer.GetInt("S", "next"), 2);
    EXPECT_STREQ(longer.GetString(nullptr, "k"), "NULL");
    EXPECT_FALSE(longer.Load(nullptr));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(IniTest, IniFileMatchesSectionsAndKeysLoosely) {
    dir.Write("config.ini",
              "[SYSTEM]\nIP=wrong\n"
              "[ server]\n"
              "; IP = commented\n"
              "MYPORT = 5000\n"
              "IP = 1.2.3.4\n"
              "[OTHER]\nLATE=1\n");
    sbase::IniFile ini;
    ini.Set("config.ini", "SERVER");
    char out[64];
    ASSERT_TRUE(ini.GetString("ip", out, sizeof out));
    // Unlike CIni, this reader keeps the blank after '='.
    EXPECT_STREQ(out, " 1.2.3.4");
    // PORT is found within MYPORT, so a key may match part of a longer name.
    EXPECT_EQ(ini.GetInt("PORT"), 5000);
    // The search ends where the section does, and a failed lookup empties the caller's buffer.
    EXPECT_FALSE(ini.GetString("LATE", out, sizeof out));
    EXPECT_STREQ(out, "");

    dir.Write("last.ini", "[SERVERS]\nPORT=1\n[SERVER]\nPORT=5000");
    ini.Set("last.ini", "SERVER");
    // [SERVERS] must not pass for SERVER, or this would read 1. The value also ends the file
    // without a line break.
    EXPECT_EQ(ini.GetInt("PORT"), 5000);

    char small[4];
    ini.Set("config.ini", "SERVER");
    ASSERT_TRUE(ini.GetString("IP", small, sizeof small));
    // Four bytes hold three characters and the terminator; a cut value still counts as found.
    EXPECT_STREQ(small, " 1.");
    EXPECT_FALSE(ini.GetString("IP", nullptr, 10));
}

TEST_F(IniTest, IniFileRefusesOverlongNames) {
    dir.Write("config.ini", "[SERVER]\nPORT=1\n");
    sbase::IniFile ini;
    std::string tooLong(600, 'x');
    ini.Set("config.ini", tooLong.c_str());
    EXPECT_EQ(ini.GetInt("PORT"), 0);
    ini.Set(tooLong.c_str(), "SERVER");
    // A refused file name leaves an empty one, so the valid file set before it is not read by
    // mistake.
    EXPECT_STREQ(ini.file, "");
    EXPECT_EQ(ini.GetInt("PORT"), 0);
}

}  // namespace
