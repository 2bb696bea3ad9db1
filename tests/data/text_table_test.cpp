/*
 * Tests the table singleton from files on disk to the answers of its getters. Each test writes
 * tables under a temporary localization root, calls Load on a fresh instance, and then checks
 * texts, fallbacks and the log. A missed key is logged and answered with the text stored under
 * WStringNull in the Message table, or with a fixed text if that key is absent too. Quest texts
 * differ: a missing one is a null pointer.
 */
#include "data/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sbase/data_root.h"
#include "support/temp_dir.h"
#include "text_fixture.h"

namespace {

namespace fs = std::filesystem;

// Eight names here and five below make up the thirteen tables whose files decide the result of
// Load.
const char* const kStringTables[] = {"EquipName", "EquipDescription", "Message",       "ErrorMessage",
                                     "NPCName",   "NPCDescription",   "BillboardInfo", "SkillInfo"};
const char* const kIntTables[] = {"DesigName", "DesigInfo", "QuestItem", "QuestMonster", "QuestRegion"};

// A data root in a fresh working directory with a log folder, and a fresh instance.
class TextTableTest : public testing::Test {
protected:
    void SetUp() override {
        // LogText iterates over this folder and would throw if it did not exist.
        fs::create_directories(dir_.path() / "Log");
        fs::create_directories(dir_.path() / "Localization/zh_cn/Text");
        // A relative root, so it resolves inside the temporary working directory.
        sbase::SetLocalizationRoot("./Localization/zh_cn");
    }
    void TearDown() override {
        // Instance() creates a new table after a delete, so the next test starts with nothing
        // loaded.
        delete TextTable::Instance();
        sbase::SetLocalizationRoot(previousRoot_);
    }

    // The path is relative to the localization root, and the text is stored as UTF-16 with a
    // byte-order mark.
    void WriteText(const std::string& relative, const std::u16string& text) {
        dir_.Write("Localization/zh_cn/" + relative, Utf16File(text));
    }
    // Empty files are enough for Load to succeed. Tests call this first and then overwrite the
    // tables they care about.
    void WriteAllTables() {
        for (const char* name : kStringTables) WriteText(std::string("Text/") + name + ".dat", u"");
        for (const char* name : kIntTables) WriteText(std::string("Text/") + name + ".dat", u"");
    }
    // Joins every file in the folder, so tests need not know the log's file name. Entries must
    // already be on disk while the table is still alive.
    std::string LogText() const {
        std::string all;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "Log")) {
            std::ifstream in(entry.path());
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        // Moves on by one character after a hit, so overlapping occurrences count too: "aa" is
        // found twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    testsupport::ScopedTempDir dir_;
    // Read when the fixture is constructed, before SetUp changes the root.
    std::string previousRoot_ = sbase::GetLocalizationRoot();
};

TEST_F(TextTableTest, LoadAnswersWhetherAllThirteenTablesOpened) {
    WriteAllTables();
    // No monster or quest folder exists here, so their absence does not make Load fail.
    EXPECT_TRUE(TextTable::Instance()->Load());
    delete TextTable::Instance();

    fs::remove(dir_.path() / "Localization/zh_cn/Text/SkillInfo.dat");
    WriteText("Text/Message.dat", u"WStringNull\t?\nAppTitle\tGame\n");
    TextTable* table = TextTable::Instance();
    EXPECT_FALSE(table->Load());
    // The tables after the missing one still load.
    EXPECT_STREQ(table->GetMessage("AppTitle"), L"Game");
}

TEST_F(TextTableTest, EveryGetterFindsItsOwnTable) {
    // Every table holds its own name under the same key, so a getter wired to the wrong table
    // returns the wrong word.
    WriteText("Text/EquipName.dat", u"k\tEquipName\n");
    WriteText("Text/EquipDescription.dat", u"k\tEquipDescription\n");
    WriteText("Text/Message.dat", u"k\tMessage\n");
    WriteText("Text/ErrorMessage.dat", u"k\tErrorMessage\n");
    WriteText("Text/NPCName.dat", u"k\tNPCName\n");
    WriteText("Text/NPCDescription.dat", u"k\tNPCDescription\n");
    WriteText("Text/BillboardInfo.dat", u"BillboardInfo\tBillboard\n");
    WriteText("Text/SkillInfo.dat", u"k\tSkillInfo\n");
    WriteText("Text/DesigName.dat", u"1\tDesigName\n");
    WriteText("Text/DesigInfo.dat", u"1\tDesigInfo\n");
    WriteText("Text/QuestItem.dat", u"1\tQuestItem\n");
    WriteText("Text/QuestMonster.dat", u"1\tQuestMonster\n");
    WriteText("Text/QuestRegion.dat", u"1\tQuestRegion\n");
    TextTable* t = TextTable::Instance();
    EXPECT_TRUE(t->Load());
    EXPECT_STREQ(t->GetEquipName("k"), L"EquipName");
    EXPECT_STREQ(t->GetEquipDescription("k"), L"EquipDescription");
    EXPECT_STREQ(t->GetMessage("k"), L"Message");
    EXPECT_STREQ(t->GetErrorMessage("k"), L"ErrorMessage");
    EXPECT_STREQ(t->GetNPCName("k"), L"NPCName");
    EXPECT_STREQ(t->GetNPCDescription("k"), L"NPCDescription");
    // This getter takes no key; it looks up the fixed key BillboardInfo, which is why that file
    // was written differently.
    EXPECT_STREQ(t->GetBillboardMessage(), L"Billboard");
    EXPECT_STREQ(t->GetSkillInfo("k"), L"SkillInfo");
    EXPECT_STREQ(t->GetDesigName(1), L"DesigName");
    EXPECT_STREQ(t->GetDesigInfo(1), L"DesigInfo");
    EXPECT_STREQ(t->GetQuestItem(1), L"QuestItem");
    EXPECT_STREQ(t->GetQuestMonster(1), L"QuestMonster");
    EXPECT_STREQ(t->GetQuestRegion(1), L"QuestRegion");
}

TEST_F(TextTableTest, AMissIsLoggedAndAnsweredWithTheFallbackText) {
    WriteAllTables();
    // The fallback for all tables lives in this one. The blank second line adds an entry with an
    // empty key and empty text.
    WriteText("Text/Message.dat", u"WStringNull\t(none)\r\n\r\n");
    WriteText("Text/QuestItem.dat", u"");
    TextTable* t = TextTable::Instance();
    t->Load();
    EXPECT_STREQ(t->GetMessage("Nope"), L"(none)");
    EXPECT_STREQ(t->GetNPCName("Who"), L"(none)");
    EXPECT_STREQ(t->GetQuestItem(999), L"(none)");
    EXPECT_STREQ(t->GetBillboardMessage(), L"(none)");
    // The empty line made the empty key, and the empty integer file key 0: no misses.
    EXPECT_STREQ(t->GetMessage(""), L"");
    EXPECT_STREQ(t->GetQuestItem(0), L"");
    std::string log = LogText();
    EXPECT_NE(log.find("GetMessage()WStringNull:Nope"), std::string::npos);
    EXPECT_NE(log.find("GetNPCName()WStringNull:Who"), std::string::npos);
    EXPECT_NE(log.find("GetQuestItem()WStringNull:999"), std::string::npos);
    EXPECT_NE(log.find("GetBillboardMessage()WStringNull:BillboardInfo"), std::string::npos);
    // Four misses give four entries; the lookups of "" and 0 were hits and add none.
    EXPECT_EQ(Count(log, "WStringNull:"), 4u);
}

TEST_F(TextTableTest, WithoutTheFallbackKeyAFixedTextIsAnsweredAndTheGapLoggedOnce) {
    WriteAllTables();
    WriteText("Text/Message.dat", u"AppTitle\tGame\n");
    TextTable* t = TextTable::Instance();
    t->Load();
    EXPECT_STREQ(t->GetMessage("A"), TextTable::kMissingText);
    EXPECT_STREQ(t->GetSkillInfo("B"), TextTable::kMissingText);
    EXPECT_STREQ(t->GetDesigName(3), TextTable::kMissingText);
    std::string log = LogText();
    // Three lookups miss and each wants the fallback, but its absence is reported only the first
    // time.
    EXPECT_EQ(Count(log, "GetMessage()WStringNull:WStringNull"), 1u);
    EXPECT_EQ(Count(log, "GetMessage()WStringNull:A"), 1u);
    EXPECT_EQ(Count(log, "GetSkillInfo()WStringNull:B"), 1u);
}

TEST_F(TextTableTest, MonsterSpeechStopsAtTheFirstMissingGroupFile) {
    WriteAllTables();
    WriteText("Text/Message.dat", u"WStringNull\t-\n");
    // Written directly, because this ini file is plain bytes and WriteText would turn it into
    // UTF-16.
    dir_.Write("Localization/zh_cn/Text/MonsterMsg/Config.ini", "[MonsterTextNum]\r\nNum=3\r\n");
    WriteText("Text/MonsterMsg/MonsterText1.dat", u"1\tGrr\n2\tArgh\n");
    WriteText("Text/MonsterMsg/MonsterText3.dat", u"1\tNever read\n");
    TextTable* t = TextTable::Instance();
    t->Load();
    EXPECT_STREQ(t->GetMonsterText(1, 2), L"Argh");
    // Group 3 has a file and lies within Num=3, but loading ended at the missing group 2.
    EXPECT_STREQ(t->GetMonsterText(3, 1), L"-");
    EXPECT_STREQ(t->GetMonsterText(2, 1), L"-");
    EXPECT_STREQ(t->GetMonsterText(42, 1), L"-");
    // The entries carry the text key, not the group, so the misses in groups 3, 2 and 42 all end
    // in 1.
    EXPECT_EQ(Count(LogText(), "GetQuestItem()WStringNull:1"), 3u);
}

TEST_F(TextTableTest, QuestTextsAreReadFromTheListedFolderWhateverItsCase) {
    WriteAllTables();
    WriteText("Text/qUEST/1001.dat",
              u"Title{The Lost Ring}\r\nDetails\r\n{\r\nFind it.\r\nQuickly.\r\n}\r\n"
              u"Nonsense{ignored}\r\nExplorer4Status{4 of 4}\r\nTitle{Renamed}");
    WriteText("Text/qUEST/5.dat", u"Title{five}");
    WriteText("Text/qUEST/05.dat", u"Title{zero five}");
    WriteText("Text/qUEST/7.DAT", u"");
    WriteText("Text/qUEST/8.txt", u"Title{not a quest file}");
    TextTable* t = TextTable::Instance();
    t->Load();
    const QuestText* quest = t->GetQuestText(1001);
    ASSERT_NE(quest, nullptr);
    // The file has two Title blocks, and the later one wins.
    EXPECT_EQ(quest->title, L"Renamed");
    EXPECT_EQ(quest->details, L"Find it.\nQuickly.\n");
    // Explorer numbers in the file start at 1, so Explorer4Status lands at index 3.
    EXPECT_EQ(quest->explorerStatus[3], L"4 of 4");
    EXPECT_EQ(quest->objectives, L"");
    ASSERT_NE(t->GetQuestText(5), nullptr);
    EXPECT_EQ(t->GetQuestText(5)->title, L"five");  // "05.dat" is listed first
    // An empty file still creates a quest, with empty texts, and the upper-case extension is
    // accepted.
    ASSERT_NE(t->GetQuestText(7), nullptr);
    EXPECT_EQ(t->GetQuestText(7)->title, L"");
    EXPECT_EQ(t->GetQuestText(8), nullptr);
    EXPECT_EQ(t->GetQuestText(2), nullptr);
}

TEST_F(TextTableTest, TheShippedTablesHoldTheFallbackAndTheLoginTexts) {
    // Replaces the root from SetUp with the real content, while the log still goes to the
    // temporary folder.
    sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
    TextTable* t = TextTable::Instance();
    t->Load();
    for (const char* key : {"WStringNull", "AppTitle", "ServerNotOpen"}) {
        EXPECT_STRNE(t->GetMessage(key), TextTable::kMissingText) << key;
    }
    // A missing AppTitle would be answered with the fallback text, so a difference proves that the
    // key exists.
    EXPECT_NE(std::wstring(t->GetMessage("AppTitle")), t->GetMessage("WStringNull"));
    EXPECT_EQ(Count(LogText(), "WStringNull:"), 0u);
    const QuestText* quest = t->GetQuestText(1);
    ASSERT_NE(quest, nullptr);
    EXPECT_FALSE(quest->title.empty());
    EXPECT_FALSE(quest->details.empty());
    // Comes after the log check; a miss here shows up as the fallback text instead.
    EXPECT_STRNE(t->GetMonsterText(1, 1), t->GetMessage("WStringNull"));
}

}  // namespace
