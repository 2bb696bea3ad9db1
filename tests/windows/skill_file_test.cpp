/*
 * Checks how the text of a skill.ini becomes a skill tree and the auto-fight skill sets. ReadText
 * writes the text to a temporary file, opens it as an ini and runs both readers; the tests then
 * compare the fields and the effect lines built for a given level. The equip list parser is called
 * directly, without a file. The later tests cover the limits: counts out of range, values that do
 * not scan and names too long for their record.
 */
#include "windows/skills/skill_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sbase/ini.h"
#include "support/temp_dir.h"

namespace {

// Both results must own their data: the ini and its directory are gone by the time a test looks at
// them.
struct SkillFileRead {
    SkillTree tree;
    AutoFightSkillSets sets;
};

SkillFileRead ReadText(const std::string& text) {
    testsupport::ScopedTempDir dir;
    dir.Write("skill.ini", text);
    sbase::CIni file((dir.path() / "skill.ini").c_str(), false);
    return {ReadSkillTree(file), ReadAutoFightSkillSets(file)};
}

// Two effects on one node, the second of them a percentage, and two classes sharing node 1.
const char kTreeFile[] =
    "[parameter]\r\nCount=3\r\nEffectCount=6\r\nPercent=2,5\r\n"
    "[Effect]\r\nEffect0=Strength\r\nEffect3=Dodge\r\nEffect2=Crit\r\n"
    "[NODE]\r\n3=Dodge +\r\n2=Crit +\r\n"
    "[0]\r\nName=Root\r\nPrefixID=0\r\nRrefixRank=0\r\nTotalRank=0\r\nEquipRequest=4,-1\r\n"
    "Strength=0,2.5\r\nUnknown=1,9\r\nCrit=2,0.05\r\n"
    "[1]\r\nName=Next\r\nPrefixID=0\r\nRrefixRank=3\r\nTotalRank=5\r\nEquipRequest=-1\r\nDodge=3,0.05\r\n"
    "[classnum]\r\nCount=2\r\n[class0]\r\nSkill=0,1\r\n[class1]\r\nSkill=2,5,1\r\n"
    "[Magic]\r\ntarget_ak=1201,1202\r\nadd_self=\r\nbackhaul_magic=1301\r\nbackhaul_scroll=4100\r\n";

TEST(SkillFileTest, ReadsTheTreeTheClassesAndTheSets) {
    const SkillFileRead read = ReadText(kTreeFile);
    const SkillTree& tree = read.tree;
    EXPECT_EQ(tree.nodeCount, 3);
    EXPECT_EQ(tree.effectCount, 6);
    // Percent=2,5 lists effect indexes, which become one flag for each of the six effects.
    EXPECT_EQ(tree.percentFlags, (std::vector<int32_t>{0, 0, 1, 0, 0, 1}));
    ASSERT_EQ(tree.nodes.size(), 2u) << "node 2 has no section";

    const SkillTreeNode* root = tree.FindNode(0);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->name, "Root");
    EXPECT_EQ(root->equipRequest, (std::vector<int32_t>{4}));
    EXPECT_EQ(root->amounts.size(), 2u) << "a line whose key is no effect name is ignored";
    EXPECT_FLOAT_EQ(root->amounts.at(0), 2.5f);
    EXPECT_EQ(root->labels.at(0), "NULL");
    // An amount is multiplied by the level. 2.5 × 3 = 7.5 is cut to 7, and its label is NULL
    // because [NODE] has no entry 0; 0.05 × 3 is flagged as a percentage and shows as 15.0%.
    EXPECT_EQ(tree.EffectLines(*root, 3), (std::vector<std::string>{"NULL7", "Crit +15.0%"}));

    const SkillTreeNode* next = tree.FindNode(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->prefixRank, 3);
    EXPECT_EQ(next->totalRank, 5);
    EXPECT_TRUE(next->equipRequest.empty());
    // Effect 3 is not flagged, so 0.05 × 2 = 0.1 is cut to 0.
    EXPECT_EQ(tree.EffectLines(*next, 2), (std::vector<std::string>{"Dodge +0"}));

    EXPECT_EQ(tree.classCount, 2);
    EXPECT_EQ(tree.classNodes[1], (std::vector<int32_t>{2, 5, 1}));
    EXPECT_EQ(tree.positions.at(0), 0);
    // Node 1 is at place 1 in class0 and place 2 in class1.
    EXPECT_EQ(tree.positions.at(1), 2) << "a node in two classes keeps the later class's place";

    EXPECT_EQ(read.sets.targetAttack, (std::set<int32_t>{1201, 1202}));
    // A key that is absent and a key with an empty value both give the set {0}, not an empty set.
    EXPECT_EQ(read.sets.groundAttack, (std::set<int32_t>{0}));
    EXPECT_EQ(read.sets.addSelf, (std::set<int32_t>{0}));
    EXPECT_EQ(read.sets.returnSkills, (std::set<int32_t>{1301}));
    EXPECT_EQ(read.sets.returnScrolls, (std::set<int32_t>{4100}));
}

// The same 0.05 at level 2 as node 1 above, but with effect 3 flagged: 10.0% instead of 0.
TEST(SkillFileTest, PercentEffectAtLevelTwo) {
    const SkillFileRead read = ReadText(
        "[parameter]\r\nCount=1\r\nEffectCount=4\r\nPercent=3\r\n[Effect]\r\nEffect3=Dodge\r\n"
        "[NODE]\r\n3=L\r\n[0]\r\nName=A\r\nDodge=3,0.05\r\n");
    EXPECT_EQ(read.tree.EffectLines(read.tree.nodes.at(0), 2), (std::vector<std::string>{"L10.0%"}));
}

// A final -1 ends the list and is dropped, while a leading one is kept as a value. -10 must not be
// taken for that ending, and text that is no number reads as 0.
TEST(SkillFileTest, EquipRequestLists) {
    const std::vector<std::pair<const char*, std::vector<int32_t>>> cases = {
        {"-1", {}}, {"4,-1", {4}}, {"-1,4", {-1, 4}}, {"4,5", {4, 5}}, {"4,-10", {4, -10}}, {"NULL", {0}},
    };
    for (const auto& [text, list] : cases) EXPECT_EQ(ReadEquipRequest(text), list) << text;
}

// Counts are held between 0 and 255, so 300 and 256 both become 255 and -4 becomes 0. With two
// effects, percent indexes 2 and -1 are skipped and index 1 still sets its flag.
TEST(SkillFileTest, BadValuesAreHeldOrSkipped) {
    struct Case {
        const char* what;
        std::string text;
        int nodeCount;
        int effectCount;
        std::vector<int32_t> percentFlags;
        size_t amounts;
    };
    const std::vector<Case> cases = {
        {"missing file parts", "", 0, 0, {}, 0},
        {"percent index past the effects",
         "[parameter]\r\nEffectCount=2\r\nPercent=1,2,-1\r\n",
         0,
         2,
         {0, 1},
         0},
        {"counts above a byte",
         "[parameter]\r\nCount=300\r\nEffectCount=256\r\nPercent=3\r\n",
         255,
         255,
         {},
         0},
        {"negative counts", "[parameter]\r\nCount=-4\r\nEffectCount=-1\r\n", 0, 0, {}, 0},
        {"effect value that does not scan",
         "[parameter]\r\nCount=1\r\nEffectCount=2\r\nPercent=9\r\n[Effect]\r\nEffect0=A\r\nEffect1=B\r\n"
         "[0]\r\nA=x\r\nB=1,nan\r\n",
         1,
         2,
         {0, 0},
         0},
    };
    for (const Case& c : cases) {
        const SkillTree tree = ReadText(c.text).tree;
        EXPECT_EQ(tree.nodeCount, c.nodeCount) << c.what;
        EXPECT_EQ(tree.effectCount, c.effectCount) << c.what;
        // An empty list means the flags are not compared, as in the 255-effect case.
        if (!c.percentFlags.empty()) {
            EXPECT_EQ(tree.percentFlags, c.percentFlags) << c.what;
        }
        size_t amounts = 0;
        for (const auto& [id, node] : tree.nodes) amounts += node.amounts.size();
        EXPECT_EQ(amounts, c.amounts) << c.what;
    }
}

TEST(SkillFileTest, LongNameIsCutOnACharacter) {
    // 65 ASCII bytes then a two-byte character that would end past the 66 the record holds.
    const std::string name = std::string(65, 'a') + "\xBC\xBC" + "tail";
    const SkillTree tree = ReadText("[parameter]\r\nCount=1\r\n[0]\r\nName=" + name + "\r\n").tree;
    // A plain cut at 66 bytes would keep half of the two-byte character.
    EXPECT_EQ(std::string(tree.nodes.at(0).name), std::string(65, 'a'));
}

}  // namespace
