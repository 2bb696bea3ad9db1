#include "ui/xml_base.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testsupport::ScopedTempDir;

TEST(XMLBaseTest, RootElementSkipsDeclarationAndCommentAndTakesTheFirstOfSeveral) {
    ScopedTempDir dir;
    dir.Write("a.xml", "<?xml version=\"1.0\" ?>\n<!-- note -->\n<First x=\"1\" />\n<Second />\n");
    XMLBase xml;
    ASSERT_TRUE(xml.Load("a.xml"));
    EXPECT_TRUE(xml.IsLoaded());
    ASSERT_NE(xml.RootElement(), nullptr);
    EXPECT_STREQ(xml.RootElement()->Value(), "First");
    ASSERT_NE(xml.RootElement()->NextSiblingElement(), nullptr);
    EXPECT_STREQ(xml.RootElement()->NextSiblingElement()->Value(), "Second");
}

TEST(XMLBaseTest, LoadsThroughTheCaseInsensitiveDataPath) {
    ScopedTempDir dir;
    dir.Write("Settings/Sys/Data.xml", "<Data />");
    XMLBase xml;
    ASSERT_TRUE(xml.Load("settings\\sys\\data.XML"));
    // Saving goes back to the file that was read, not to a second one spelt as asked.
    xml.RootElement()->SetAttribute("a", 1);
    ASSERT_TRUE(xml.Save());
    EXPECT_EQ(dir.Read("Settings/Sys/Data.xml"), "<Data a=\"1\" />\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings"));
}

TEST(XMLBaseTest, AFileThatDoesNotParseOrIsMissingLeavesAnEmptyDocumentAndReports) {
    ScopedTempDir dir;
    dir.Write("bad.xml", "<Root><Open></Root>");
    std::filesystem::create_directory(dir.path() / "folder.xml");
    for (const char* name : {"bad.xml", "missing.xml", "folder.xml"}) {
        XMLBase xml;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(xml.Load(name));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("XML Load Failed ") + name);
        EXPECT_FALSE(xml.IsLoaded());
        EXPECT_EQ(xml.RootElement(), nullptr);
        EXPECT_EQ(xml.GetFileName(), name);
    }
}

// Loading reads the file itself rather than through TinyXML's file loading (see the next test);
// the document must come out as that loading makes it: up to the first zero byte, CR LF and a
// lone CR read as LF, a byte-order mark noted, an empty file refused.
TEST(XMLBaseTest, LoadsAFileAsTinyXmlsOwnFileLoadingDoes) {
    const std::string cases[] = {
        std::string("<a x=\"1\">one\r\ntwo\rthree\r\r\n</a>\r"),
        std::string("<a y=\"line\r\nbreak\rhere\"/>"),
        std::string("<a>kept</a>\0<b>after a zero byte</b>", 36),
        std::string("\xEF\xBB\xBF<?xml version=\"1.0\"?><a>\xE4\xB8\xAD</a>"),
        std::string("<a>\xC9\xC9</a>"),
        std::string(""),
        std::string("\r\n"),
        std::string("\0<a/>", 5),
    };
    ScopedTempDir dir;
    for (const std::string& bytes : cases) {
        dir.Write("odd.xml", bytes);
        TiXmlDocument expected;
        FILE* file = std::fopen((dir.path() / "odd.xml").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        bool expectedLoaded = expected.LoadFile(file);
        std::fclose(file);

        XMLBase xml;
        testing::internal::CaptureStdout();
        EXPECT_EQ(xml.Load("odd.xml"), expectedLoaded) << bytes;
        testing::internal::GetCapturedStdout();
        TiXmlPrinter printed, expectedPrinted;
        xml.GetDocument().Accept(&printed);
        if (expectedLoaded) expected.Accept(&expectedPrinted);
        EXPECT_EQ(printed.Str(), expectedPrinted.Str()) << bytes;
    }
}

// TinyXML takes a UTF-8 lead byte's word for the length of its character, so a file that ends
// inside one had it read past the end of its buffer (seen by AddressSanitizer only where the
// bytes beyond happened to reach a string comparison, so the fuzz corpora keep the inputs that
// showed it). Such a file is refused like any other broken one.
TEST(XMLBaseTest, AFileEndingInsideACharacterIsRefused) {
    ScopedTempDir dir;
    for (const char* bytes : {"<?xml version=\"1.0\"?>\n<a>e\xC9", "<?xml version=\"1.0\"?><a><!-- x\xE4\xE4",
                              "\xEF\xBB\xBF<a b=\"\xF0", "<?xml ?><a>&\xF0"}) {
        dir.Write("cut.xml", bytes);
        XMLBase xml;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(xml.Load("cut.xml")) << bytes;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(xml.RootElement(), nullptr);
    }
}

TEST(XMLBaseTest, LoadModifySaveRoundTrip) {
    ScopedTempDir dir;
    dir.Write("set.xml", "<?xml version=\"1.0\" ?>\n<Config>\n    <Item a=\"1\" />\n</Config>\n");
    {
        XMLBase xml;
        ASSERT_TRUE(xml.Load("set.xml"));
        TiXmlElement* item = xml.RootElement()->FirstChildElement("Item");
        item->SetAttribute("a", 42);
        item->SetDoubleAttribute("f", 2.5);
        xml.RootElement()->LinkEndChild(new TiXmlElement("Added"))->ToElement()->SetAttribute("t", "x");
        EXPECT_TRUE(xml.Save());
    }
    XMLBase again;
    ASSERT_TRUE(again.Load("set.xml"));
    TiXmlElement* item = again.RootElement()->FirstChildElement("Item");
    int a = 0;
    double f = 0;
    item->QueryIntAttribute("a", &a);
    item->QueryDoubleAttribute("f", &f);
    EXPECT_EQ(a, 42);
    EXPECT_DOUBLE_EQ(f, 2.5);
    ASSERT_NE(again.RootElement()->FirstChildElement("Added"), nullptr);
    EXPECT_STREQ(again.RootElement()->FirstChildElement("Added")->Attribute("t"), "x");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "set.xml.tmp"));
}

// In a file with a declaration TinyXML reads an unquoted attribute value byte by byte but a
// quoted one a UTF-8 character at a time: saved in quotes, a value ending in a lead byte takes
// its closing quote along. A file whose declaration names another encoding is read a byte at a
// time, unless the name does not survive saving. Files that load back as they are saved, odd as
// they may be, must not be taken for such damage.
TEST(XMLBaseTest, ReadsBackAsSavedTellsTheDamageSavingWouldSpread) {
    struct Case {
        const char* what;
        std::string bytes;
        bool readsBack;
    };
    const Case cases[] = {
        {"a declaration, a comment and a byte-order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!--this is R-->\n<R>\n    <p a=\"1\" "
         "/>\n</R>\n",
         true},
        {"CR LF line ends and a character reference",
         "<R>\r\n<p n=\"&#x57CE;\xE6\x88\x98\" t=\"a&amp;b\" />\r\n</R>", true},
        {"unquoted values and text", "<R><p a=1 b=x2>  some   text </p></R>", true},
        {"text in another encoding",
         "<?xml version=\"1.0\" encoding=\"GBK\" ?><R><p a=\"\xB3\xC7\" b=\xB3 /></R>", true},
        {"an unquoted value ending in a lead byte",
         "<?xml version=\"1.0\" ?><R><p a=1v\xEB /><q b=\"2\" /></R>", false},
        {"an unquoted value of a lone lead byte", "<?xml ?><R><p a=\xDD /></R>", false},
        {"the same without a declaration, read a byte at a time", "<R><p a=1v\xEB /><q b=\"2\" /></R>", true},
        // Read with its escape, the encoding's name is written without it and no longer read.
        {"an encoding name holding an ampersand",
         "<?xml version=\"1.0\" encoding=\"&amp;\" ?><R><p a=\"x\xF0\xF0\" /></R>", false},
    };
    ScopedTempDir dir;
    for (const Case& c : cases) {
        dir.Write("odd.xml", c.bytes);
        XMLBase xml;
        ASSERT_TRUE(xml.Load("odd.xml")) << c.what;
        EXPECT_EQ(xml.ReadsBackAsSaved(), c.readsBack) << c.what;
    }
}

TEST(XMLBaseTest, SavingAfterAFailedLoadCreatesTheFileUnderTheLoadedName) {
    ScopedTempDir dir;
    XMLBase xml;
    EXPECT_FALSE(xml.Load("new.xml"));
    xml.GetDocument().LinkEndChild(new TiXmlElement("Made"));
    EXPECT_TRUE(xml.Save());
    XMLBase again;
    ASSERT_TRUE(again.Load("new.xml"));
    EXPECT_STREQ(again.RootElement()->Value(), "Made");
}

TEST(XMLBaseTest, TheByteOrderMarkIsWrittenBackOnlyWhenTheLoadedFileHadOne) {
    ScopedTempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    dir.Write("with.xml", bom + "<A />");
    dir.Write("without.xml", "<A />");
    XMLBase xml;
    ASSERT_TRUE(xml.Load("with.xml"));
    ASSERT_TRUE(xml.Save());
    EXPECT_EQ(dir.Read("with.xml").substr(0, 3), bom);
    // The same wrapper loading a file without the mark must not carry it over.
    ASSERT_TRUE(xml.Load("without.xml"));
    ASSERT_TRUE(xml.Save());
    EXPECT_EQ(dir.Read("without.xml").substr(0, 5), "<A />");
}

TEST(XMLBaseTest, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
    ScopedTempDir dir;
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    dir.Write("keep.xml", "<Old />");
    XMLBase xml;
    ASSERT_TRUE(xml.Load("keep.xml"));
    xml.RootElement()->SetAttribute("changed", 1);
    // The temporary file lands on a full device, so it can never be completed.
    std::filesystem::create_symlink("/dev/full", dir.path() / "keep.xml.tmp");
    EXPECT_FALSE(xml.Save());
    EXPECT_EQ(dir.Read("keep.xml"), "<Old />");
}

// A value set in memory may be one TinyXML writes in a form it cannot read back: in a file
// declared UTF-8, a value ending inside a character takes its closing quote into the character.
// Written, the file would lose what it held; the old file stays instead.
TEST(XMLBaseTest, ADocumentThatWouldNotReadBackAsSavedIsNotWritten) {
    const std::pair<const char*, const char*> values[] = {
        {"a value ending in a lead byte", "x\xE6"},
        {"a value ending in three of four bytes", "\xF0\x9F\x98"},
    };
    const std::string kept = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Old a=\"1\" />\n";
    for (const auto& [what, value] : values) {
        SCOPED_TRACE(what);
        ScopedTempDir dir;
        dir.Write("kept.xml", kept);
        XMLBase xml;
        ASSERT_TRUE(xml.Load("kept.xml"));
        xml.RootElement()->SetAttribute("added", value);
        EXPECT_FALSE(xml.ReadsBackAsSaved());
        EXPECT_FALSE(xml.Save());
        EXPECT_EQ(dir.Read("kept.xml"), kept);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "kept.xml.tmp"));
    }
}

// Answers as ::access does for a user who is not the owner's superuser: writing needs the
// owner's write bit, whoever runs the test.
int OwnerAccess(const char* path, int mode) {
    struct stat info {};
    if (::stat(path, &info) != 0) return -1;
    return (mode & W_OK) && !(info.st_mode & S_IWUSR) ? -1 : 0;
}

TEST(XMLBaseTest, AReadOnlyFileIsNotReplaced) {
    std::vector<XMLBase::AccessCheck> checks = {&OwnerAccess};
    // The real check says yes to everything for the superuser.
    if (::geteuid() != 0) checks.push_back(&::access);
    for (XMLBase::AccessCheck check : checks) {
        ScopedTempDir dir;
        dir.Write("frozen.xml", "<Old />");
        std::filesystem::permissions(dir.path() / "frozen.xml", std::filesystem::perms::owner_read);
        XMLBase xml(check);
        ASSERT_TRUE(xml.Load("frozen.xml"));
        xml.RootElement()->SetAttribute("changed", 1);
        EXPECT_FALSE(xml.Save());
        EXPECT_EQ(dir.Read("frozen.xml"), "<Old />");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "frozen.xml.tmp"));
    }
}

TEST(XMLBaseTest, SavingKeepsTheModeAndWritesThroughSymbolicLinks) {
    namespace fs = std::filesystem;
    ScopedTempDir dir;
    dir.Write("real/private.xml", "<Old />");
    fs::permissions(dir.path() / "real/private.xml", fs::perms::owner_read | fs::perms::owner_write);
    // A relative link to a relative link, and an absolute one.
    fs::create_symlink("real/private.xml", dir.path() / "near.xml");
    fs::create_symlink("near.xml", dir.path() / "chain.xml");
    fs::create_symlink(dir.path() / "real/private.xml", dir.path() / "far.xml");
    int n = 0;
    for (const char* name : {"real/private.xml", "chain.xml", "far.xml"}) {
        XMLBase xml(&OwnerAccess);
        ASSERT_TRUE(xml.Load(name));
        xml.RootElement()->SetAttribute("n", ++n);
        ASSERT_TRUE(xml.Save()) << name;
        EXPECT_EQ(dir.Read("real/private.xml"), "<Old n=\"" + std::to_string(n) + "\" />\n") << name;
        EXPECT_EQ(fs::status(dir.path() / "real/private.xml").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
        EXPECT_TRUE(fs::is_symlink(dir.path() / "near.xml"));
        EXPECT_TRUE(fs::is_symlink(dir.path() / "chain.xml"));
        EXPECT_TRUE(fs::is_symlink(dir.path() / "far.xml"));
        EXPECT_FALSE(fs::exists(dir.path() / "real/private.xml.tmp"));
    }
    // A dangling link creates the file it names; a loop of links is refused.
    fs::create_symlink("made.xml", dir.path() / "dangling.xml");
    fs::create_symlink("loop.xml", dir.path() / "loop.xml");
    for (auto [name, saved] : {std::pair{"dangling.xml", true}, std::pair{"loop.xml", false}}) {
        XMLBase xml(&OwnerAccess);
        xml.Load(name);
        xml.GetDocument().LinkEndChild(new TiXmlElement("New"));
        EXPECT_EQ(xml.Save(), saved) << name;
        EXPECT_TRUE(fs::is_symlink(dir.path() / name));
    }
    EXPECT_EQ(dir.Read("made.xml"), "<New />\n");
}

TEST(XMLBaseTest, SavingIntoAMissingFolderIsReported) {
    ScopedTempDir dir;
    XMLBase xml;
    xml.Load("nowhere/x.xml");
    xml.GetDocument().LinkEndChild(new TiXmlElement("Data"));
    EXPECT_FALSE(xml.Save());
}

}  // namespace
