/*
 * Checks how settings of single characters are written to an XML file and read back. A round trip
 * opens an element for writing, sets attributes, calls Save and reads through a second object, so
 * that the answer comes from disk and not from memory. The constructor takes the file name, the
 * name of the root element and an edition; an edition other than 0 is stamped on the character's
 * element and compared on reading. The fixture moves the localization root to a temporary folder
 * for the length of a test.
 */
#include "ui/user_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sbase/data_root.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedTempDir;

class UserSettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        // Only the root folder is made here. Settings/User below it is left for the code under
        // test to create.
        std::filesystem::create_directories(dir_.path() / "Localization/zh_cn");
        sbase::SetLocalizationRoot("./Localization/zh_cn");
    }
    void TearDown() override { sbase::SetLocalizationRoot(previous_); }

    std::filesystem::path FilePath(const char* name) const {
        return dir_.path() / "Localization/zh_cn/Settings/User" / name;
    }

    ScopedTempDir dir_;
    // The initializer runs when the fixture is constructed, before SetUp changes the root, so it
    // holds the value that TearDown must restore.
    std::string previous_ = sbase::GetLocalizationRoot();
};

TEST_F(UserSettingsFileTest, WritingANewFileBuildsDeclarationCommentRootAndEdition) {
    UserSettingsFile file("MapViewSet.xml", "MapViewConfig", 1005);
    TiXmlElement* settings = file.OpenForWriting("player7");
    ASSERT_NE(settings, nullptr);
    settings->SetAttribute("zoom", 3);
    ASSERT_TRUE(file.Save());

    // Reads the file with the plain XML classes, so that the layout is checked without help from
    // UserSettingsFile.
    XMLBase xml;
    ASSERT_TRUE(xml.Load(FilePath("MapViewSet.xml").c_str()));
    TiXmlNode* first = xml.GetDocument().FirstChild();
    ASSERT_NE(first->ToDeclaration(), nullptr);
    EXPECT_STREQ(first->ToDeclaration()->Version(), "1.0");
    EXPECT_STREQ(first->ToDeclaration()->Encoding(), "UTF-8");
    ASSERT_NE(first->NextSibling()->ToComment(), nullptr);
    EXPECT_STREQ(first->NextSibling()->Value(), "this is MapViewConfig");
    EXPECT_STREQ(xml.RootElement()->Value(), "MapViewConfig");
    TiXmlElement* player = xml.RootElement()->FirstChildElement("player7");
    ASSERT_NE(player, nullptr);
    // The test never set this attribute; it comes from the edition given to the constructor.
    EXPECT_STREQ(player->Attribute("edition"), "1005");
    EXPECT_STREQ(player->Attribute("zoom"), "3");
}

TEST_F(UserSettingsFileTest, ReadingAcceptsOnlyTheFilesEditionAndDeletesAnyOther) {
    struct Case {
        const char* edition;
        bool kept;
    };
    // The editions stand for a match, a mismatch and a missing attribute. After a mismatch the
    // file is gone, so the next round has to create it again.
    for (Case c : {Case{"1002", true}, Case{"1005", false}, Case{nullptr, false}}) {
        {
            UserSettingsFile file("Skill.xml", "SkillConfig", 1002);
            TiXmlElement* settings = file.OpenForWriting("playerDB9");
            // The stamp is changed after OpenForWriting has set it. Save writes the element as it
            // stands, which lets the test produce a file of another edition.
            if (c.edition)
                settings->SetAttribute("edition", c.edition);
            else
                settings->RemoveAttribute("edition");
            settings->SetAttribute("bar", 4);
            ASSERT_TRUE(file.Save());
        }
        UserSettingsFile file("Skill.xml", "SkillConfig", 1002);
        TiXmlElement* settings = file.OpenForReading("playerDB9");
        EXPECT_EQ(settings != nullptr, c.kept) << (c.edition ? c.edition : "none");
        EXPECT_EQ(std::filesystem::exists(FilePath("Skill.xml")), c.kept);
        if (settings) {
            EXPECT_STREQ(settings->Attribute("bar"), "4");
        }
    }
}

TEST_F(UserSettingsFileTest, AnotherCharactersElementIsKeptAndExtended) {
    {
        UserSettingsFile file("PersonalMsgSet.xml", "PersonalMsgConfig", 1005);
        file.OpenForWriting("player1")->SetAttribute("a", 1);
        ASSERT_TRUE(file.Save());
    }
    {
        UserSettingsFile file("PersonalMsgSet.xml", "PersonalMsgConfig", 1005);
        // A missing character gives null but leaves the file alone, unlike a wrong edition, which
        // deletes it. The settings of player1 depend on this difference.
        EXPECT_EQ(file.OpenForReading("player2"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(FilePath("PersonalMsgSet.xml")));
        file.OpenForWriting("player2")->SetAttribute("a", 2);
        ASSERT_TRUE(file.Save());
    }
    UserSettingsFile file("PersonalMsgSet.xml", "PersonalMsgConfig", 1005);
    ASSERT_NE(file.OpenForReading("player1"), nullptr);
    EXPECT_STREQ(file.OpenForReading("player1")->Attribute("a"), "1");
    ASSERT_NE(file.OpenForReading("player2"), nullptr);
    EXPECT_STREQ(file.OpenForReading("player2")->Attribute("a"), "2");
}

TEST_F(UserSettingsFileTest, AFileWithoutEditionIsReadAsItStands) {
    // Edition 0 switches the stamp off: none is written, and reading does not delete the file for
    // lacking one.
    UserSettingsFile file("EventInfoSave.xml", "EventInfoSave", 0);
    TiXmlElement* settings = file.OpenForWriting("Event");
    EXPECT_EQ(settings->Attribute("edition"), nullptr);
    ASSERT_TRUE(file.Save());
    UserSettingsFile again("EventInfoSave.xml", "EventInfoSave", 0);
    EXPECT_NE(again.OpenForReading("Event"), nullptr);
}

// Another character's element holds a value TinyXML reads leniently but would save in a form it
// reads differently or not at all: written back as it stands, the file would lose the settings
// saved beside it. Both ways of writing start such a file anew.
TEST_F(UserSettingsFileTest, ADamagedFileThatWouldNotReadBackIsStartedAnewWhenWritten) {
    // The value of item2 has no quotes and ends in 0xEB, a byte that starts a three-byte UTF-8
    // character which never follows. The edition matches the one used for A.xml, so the damage
    // alone is the reason to start anew.
    const std::string damaged =
        "<?xml version=\"1.0\" ?>\n<R>\n    <playerDB5 edition=\"3\" item2=1v\xEB />\n</R>\n";
    const std::string folder = "Localization/zh_cn/Settings/User/";
    {
        dir_.Write(folder + "A.xml", damaged);
        UserSettingsFile file("A.xml", "R", 3);
        TiXmlElement* settings = file.OpenForWriting("playerDB7");
        ASSERT_NE(settings, nullptr);
        settings->SetAttribute("skill1", 301);
        ASSERT_TRUE(file.Save());
        UserSettingsFile again("A.xml", "R", 3);
        const TiXmlElement* read = again.OpenForReading("playerDB7");
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->Attribute("skill1"), "301");
    }
    {
        dir_.Write(folder + "B.xml", damaged);
        UserSettingsFile file("B.xml", "R", 0);
        // LinkEndChild takes ownership of the new element, so the test must not delete it.
        file.OpenRootForWriting()->LinkEndChild(new TiXmlElement("DayInfo"));
        ASSERT_TRUE(file.Save());
        UserSettingsFile again("B.xml", "R", 0);
        const TiXmlElement* root = again.OpenRootForReading();
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->FirstChildElement("DayInfo"), nullptr);
    }
}

}  // namespace
