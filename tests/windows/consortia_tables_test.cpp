/*
 * Checks how guild building tables are read from XML and how a building's description is put
 * together from them. The first fixture writes small files into a scratch folder and runs them
 * through the three loaders into one table object, whose maps are then read directly. The second
 * fixture fills those maps by hand, so its tests depend on the composing alone and not on the
 * parser. Both the expected and the composed texts rest on the text table, so the checks concern
 * order, numbers and colour codes rather than wording.
 */
#include "windows/social/consortia_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "support/temp_dir.h"

namespace {

std::wstring Msg(const char* key) { return TextTable::Instance()->GetMessage(key); }

// An effect line as the composer writes it: two spaces, a colour code, the amount with its sign,
// the text for the key and the code back to white.
std::wstring Effect(const std::wstring& amount, const char* key) {
    return L"  |cfffff334" + amount + Msg(key) + L"|cffffffff";
}

// A guild data file in a scratch folder.
class ConsortiaTablesTest : public ::testing::Test {
protected:
    // Wraps the body in a header and the given root element. Each call takes a new number, so an
    // earlier file of the same test stays as it was. The root can be changed to make a file the
    // loaders must refuse.
    std::string File(const std::string& body, const char* root = "Consortia") {
        const std::string name = "Consortia" + std::to_string(files_++) + ".xml";
        dir.Write(name, "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<" + std::string(root) + ">\n" + body +
                            "</" + root + ">\n");
        return (dir.path() / name).string();
    }
    // All three loaders run before their results are joined. Calling them inside the && would skip
    // the later ones after a failure and leave their tables empty.
    bool LoadAll(const std::string& path) {
        const bool a = tables.LoadBuildTables(path);
        const bool b = tables.LoadDefaultValues(path);
        const bool c = tables.LoadBuildingImpact(path);
        return a && b && c;
    }

    testsupport::ScopedTempDir dir;
    ConsortiaTables tables;
    int files_ = 0;
};

TEST_F(ConsortiaTablesTest, ReadsEveryTableAndRefusesAnotherRootOrNoFile) {
    const std::string path = File(
        "<ConsortiaLevelUp><L Clevel=\"2\" found=\"500\" bijou=\"5\"/></ConsortiaLevelUp>"
        "<BuildInfo><B ID=\"7\" Name=\"Altar\" Description=\"Holy\" ImagePos=\"36.5,72\"/></BuildInfo>"
        "<BuildingConsume><C Condition=\"1\" ContributePoint=\"10\" ConsumeValue=\"3\"/></BuildingConsume>"
        "<CorsortiaDefaultValue><V ID=\"9\" Value=\"2.5\"/></CorsortiaDefaultValue>"
        "<Ignored><X ID=\"99\"/></Ignored>"
        "<BuildingImpact><Any Whatever=\"7\"><L Clevel=\"1\" WorshipImpactType=\"1,2\" "
        "WorshipImpactValue=\"0.5,3\" ConsortiaImpactType=\"\" ConsortiaImpactValue=\"\" found=\"9\" "
        "bijou=\"4\"/></Any></BuildingImpact>\n");
    // One file serves all three loaders, each taking its own sections. The section that none of
    // them knows must not make the load fail.
    ASSERT_TRUE(LoadAll(path));

    EXPECT_EQ(tables.levelCosts.at(2).funds, 500);
    EXPECT_EQ(tables.levelCosts.at(2).bijou, 5);
    // ImagePos is one attribute with two numbers, split at the comma into imageX and imageY.
    const ConsortiaBuildInfo& info = tables.buildInfo.at(7);
    EXPECT_EQ(info.name, L"Altar");
    EXPECT_EQ(info.description, L"Holy");
    EXPECT_FLOAT_EQ(info.imageX, 36.5f);
    EXPECT_FLOAT_EQ(info.imageY, 72.0f);
    EXPECT_EQ(tables.contributions.at(1).consumeValue, 3);
    EXPECT_FLOAT_EQ(tables.DefaultValue(9), 2.5f);
    EXPECT_FLOAT_EQ(tables.DefaultValue(10), 0.0f) << "an id the file lacks reads 0";

    // The building is keyed by its first attribute whatever its name; lists split at every comma,
    // and an empty list is one 0.
    const ConsortiaImpact& level = tables.impacts.at(7).at(0);
    EXPECT_EQ(level.worshipTypes, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(level.worshipValues, (std::vector<float>{0.5f, 3.0f}));
    EXPECT_EQ(level.guildTypes, (std::vector<int32_t>{0}));
    EXPECT_EQ(level.guildValues, (std::vector<float>{0.0f}));
    EXPECT_EQ(level.funds, 9);

    // A fresh object, so the empty map at the end shows that the refused files left nothing
    // behind.
    ConsortiaTables other;
    const std::string wrongRoot = File("<BuildInfo><B ID=\"1\" Name=\"x\"/></BuildInfo>", "Guild");
    EXPECT_FALSE(other.LoadBuildTables(wrongRoot));
    EXPECT_FALSE(other.LoadDefaultValues(wrongRoot));
    EXPECT_FALSE(other.LoadBuildingImpact(wrongRoot));
    EXPECT_FALSE(other.LoadBuildTables((dir.path() / "missing.xml").string()));
    EXPECT_TRUE(other.buildInfo.empty());
}

TEST_F(ConsortiaTablesTest, ABuildingMetAgainStartsAnewAndNumbersBeyondRangeAreHeld) {
    ASSERT_TRUE(tables.LoadBuildingImpact(File(
        "<BuildingImpact><B ID=\"1\"><L Clevel=\"1\"/><L Clevel=\"2\"/></B>"
        "<B ID=\"1\"><L Clevel=\"9\" found=\"99999999999\" bijou=\"-99999999999\"/></B></BuildingImpact>")));
    // The second element with ID 1 replaces the two levels of the first instead of adding to them,
    // which leaves the single level 9.
    ASSERT_EQ(tables.impacts.at(1).size(), 1u);
    EXPECT_EQ(tables.impacts.at(1)[0].level, 9);
    // Both numbers lie outside 32 bits and are held at the nearest limit instead of wrapping
    // round.
    EXPECT_EQ(tables.impacts.at(1)[0].funds, INT32_MAX);
    EXPECT_EQ(tables.impacts.at(1)[0].bijou, INT32_MIN);
}

TEST_F(ConsortiaTablesTest, ConsumeValueFollowsTheContributionSteps) {
    // Each entry is a number of points and its value. The first entry whose points are not below
    // the given number counts: 10 still gives 1, while 11 gives 2. Beyond the last entry its value
    // stays, so 500 gives 3.
    tables.contributions = {{1, {10, 1}}, {2, {50, 2}}, {3, {100, 3}}};
    const struct {
        int32_t points;
        int32_t value;
    } cases[] = {{0, 1}, {5, 1}, {10, 1}, {11, 2}, {30, 2}, {50, 2}, {51, 3}, {100, 3}, {500, 3}};
    for (const auto& c : cases) EXPECT_EQ(tables.GetConsumeValue(c.points), c.value) << c.points;

    EXPECT_EQ(ConsortiaTables{}.GetConsumeValue(5), 0) << "no entries";
}

// Building 1 with three levels: a share and a whole amount for the guild, one worship effect.
class BuildingTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        tables.buildInfo[1].description = L"An altar.";
        for (int32_t level = 1; level <= 3; ++level) {
            ConsortiaImpact impact;
            impact.level = level;
            impact.guildTypes = {1, 2};
            // Multiples of 0.125 are exact in binary, so percentages such as 12.5 come out without
            // rounding noise.
            impact.guildValues = {0.125f * static_cast<float>(level), 3.0f * static_cast<float>(level)};
            impact.worshipTypes = {4};
            impact.worshipValues = {10.0f * static_cast<float>(level)};
            impact.funds = 1000 * level;
            impact.bijou = 10 * level;
            tables.impacts[1].push_back(impact);
        }
        tables.contributions = {{1, {10, 7}}};
        // A share of 10 and a cap of 5 are the starting values; the factor test replaces them row
        // by row.
        tables.defaults = {{ConsortiaTables::kOfferingShare, 10.0f}, {ConsortiaTables::kShareCap, 5.0f}};
    }
    // Describes building 1 at the given level and offerings. The last value of the state is held
    // at 0, so no guild bonus enters the numbers.
    std::vector<std::wstring> Text(int32_t level, int32_t offerings) const {
        return ComposeBuildingInfo(tables, ConsortiaBuildingState{1, level, offerings, 0.0f});
    }

    ConsortiaTables tables;
};

TEST_F(BuildingTextTest, ShowsSharesAndWholeAmountsThenTheNextLevelsCosts) {
    // Level 1 of 3: its own effects come first, then those of level 2 with that level's costs, 20
    // and 2000. The closing line says 7, because 20 points lie beyond the only contribution step
    // and take its value.
    const std::vector<std::wstring> expected = {
        L"An altar.",
        L"",
        Msg("AltarLevel") + L": 1/3",
        Effect(L"+12.5%", "ImapctConsortia1"),
        Effect(L"+3", "ImapctConsortia2"),
        Effect(L"+10", "ImpactBuild4"),
        Msg("NextLevel"),
        Effect(L"+25.0%", "ImapctConsortia1"),
        Effect(L"+6", "ImapctConsortia2"),
        Effect(L"+20", "ImpactBuild4"),
        Msg("NeedConsume") + L" |cfffff33420" + Msg("ConsortiaBijou") + L"  |cffffffff",
        L"|cfffff334     2000" + Msg("ConsortiaMoney") + L"|cffffffff",
        Msg("CurOblation") + L":20",
        // 20 offerings over a share of 10: twice the effect.
        Effect(L"+20", "ImpactBuild4"),
        L"  |cfffff334" + Msg("BuildConsum") + L" 7 " + Msg("ContirbutePoint") + L"|cffffffff",
    };
    EXPECT_EQ(Text(1, 20), expected);
}

TEST_F(BuildingTextTest, TopLevelNoOfferingsAndLevelsOutOfRange) {
    const std::vector<std::wstring> top = Text(3, 0);
    // Fatal, because the next checks index up to 7 and would read past the end of a shorter list.
    ASSERT_GE(top.size(), 8u);
    EXPECT_EQ(top[6], Msg("MaxOblation")) << "no next level and no costs at the top";
    EXPECT_EQ(top[7], Msg("CurOblation") + L":0");
    // Description, blank, level, three effects, the top level text, the offerings and the effect
    // they earn make nine. The earned effect is listed even at zero offerings.
    EXPECT_EQ(top.size(), 9u) << "no consume line without offerings";

    // A level without table data is printed as given, and the text ends there. The offerings leave
    // no line either, although there are 5.
    for (int32_t level : {0, 4, -1}) {
        const std::vector<std::wstring> lines = Text(level, 5);
        ASSERT_EQ(lines.size(), 3u) << level;
        EXPECT_EQ(lines[2], Msg("AltarLevel") + L": " + std::to_wstring(level) + L"/3");
    }
}

TEST_F(BuildingTextTest, OfferingFactorWithoutAUsableShareAndAtTheCap) {
    // The top level's worship effect 30 with 30 offerings; the guild adds no bonus.
    const struct {
        const char* what;
        std::map<int32_t, float> defaults;
        const wchar_t* earned;
    } cases[] = {
        {"share of 10",
         {{ConsortiaTables::kOfferingShare, 10.0f}, {ConsortiaTables::kShareCap, 5.0f}},
         L"+90"},
        {"share missing", {{ConsortiaTables::kShareCap, 5.0f}}, L"+0"},
        {"share zero", {{ConsortiaTables::kOfferingShare, 0.0f}, {ConsortiaTables::kShareCap, 5.0f}}, L"+0"},
        {"share negative",
         {{ConsortiaTables::kOfferingShare, -2.0f}, {ConsortiaTables::kShareCap, 5.0f}},
         L"+0"},
        {"at the cap", {{ConsortiaTables::kOfferingShare, 1.0f}, {ConsortiaTables::kShareCap, 5.0f}}, L"+45"},
    };
    // The share of 10 gives 30 / 10 = 3 times the effect of 30, so +90. A missing share reads 0
    // and, like a zero or negative one, earns +0 instead of a division. With a share of 1 the
    // plain ratio would give 900, but the cap holds the result at +45.
    for (const auto& c : cases) {
        // Replaces the whole map, so a row that leaves out the share does not find the one from
        // the row before.
        tables.defaults = c.defaults;
        const std::vector<std::wstring> lines = Text(3, 30);
        // The nine lines of the top level and the consume line, which appears because there are
        // offerings. Index 8 is the earned effect, just before it.
        ASSERT_EQ(lines.size(), 10u) << c.what;
        EXPECT_EQ(lines[8], Effect(c.earned, "ImpactBuild4")) << c.what;
    }
}

}  // namespace
