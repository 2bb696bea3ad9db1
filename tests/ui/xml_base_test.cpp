#include "ui/xml_base.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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

TEST(XMLBaseTest, AReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
    ScopedTempDir dir;
    dir.Write("frozen.xml", "<Old />");
    std::filesystem::permissions(dir.path() / "frozen.xml", std::filesystem::perms::owner_read);
    XMLBase xml;
    ASSERT_TRUE(xml.Load("frozen.xml"));
    xml.RootElement()->SetAttribute("changed", 1);
    EXPECT_FALSE(xml.Save());
    EXPECT_EQ(dir.Read("frozen.xml"), "<Old />");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "frozen.xml.tmp"));
}

TEST(XMLBaseTest, SavingIntoAMissingFolderIsReported) {
    ScopedTempDir dir;
    XMLBase xml;
    xml.Load("nowhere/x.xml");
    xml.GetDocument().LinkEndChild(new TiXmlElement("Data"));
    EXPECT_FALSE(xml.Save());
}

}  // namespace
