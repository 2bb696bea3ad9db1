/*
 * Tests how a player's titles are grouped by type, how the current title's text is made, and when
 * it replaces the guild title. The fixture writes a small text table into a temporary folder,
 * points the localization root there and loads the TextTable singleton before each case. Expected
 * texts are wide literals narrowed by the platform's conversion.
 */
#include "world/title_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "support/temp_dir.h"
#include "world/player.h"

// A player's titles against a title table of two names: a short one and one of 40 characters.
namespace {

// Puts the byte order mark FF FE first and then each unit low byte first, whatever the host's own
// order: U+52C7 becomes C7 52.
std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

class TitleListTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "Log");
        dir_.Write("Localization/zh_cn/Text/DesigName.dat",
                   Utf16Le(u"3\t\u52c7\u8005\n9\t" + std::u16string(40, u'\u957f') + u"\n"));
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        TextTable::Instance()->Load();
    }
    // The table and the root are shared by the whole process, so both are undone here; otherwise
    // the next test would start with this one's names and folder.
    void TearDown() override {
        delete TextTable::Instance();
        sbase::SetLocalizationRoot(previousRoot_);
    }

    // Only the id and the type vary between entries; the value stays 60, which the load test reads
    // back.
    static TitleEntry Entry(int32_t id, uint8_t type) { return TitleEntry{id, type, 1, {}, 60}; }
    static std::string Narrow(const std::wstring& text) { return platform::WideToAnsiText(text); }

    testsupport::ScopedTempDir dir_;
    // Initialised when the fixture is constructed, before SetUp changes the root, so it holds the
    // value to restore.
    std::string previousRoot_ = sbase::GetLocalizationRoot();
};

TEST_F(TitleListTest, LoadKeepsTypesZeroToFourInMessageOrder) {
    TitleList list;
    EXPECT_TRUE(list.GetByType(2).empty());
    EXPECT_EQ(list.Count(2), 0u);

    // The type 7 entry lies outside the kept range and sits between the two of type 1, so the
    // checks also show that dropping it leaves ids 3 and 4 in order.
    const TitleEntry entries[] = {Entry(3, 1), Entry(5, 7), Entry(4, 1), Entry(6, 4), Entry(8, 0)};
    list.Load(3, std::size(entries), entries);
    EXPECT_EQ(list.Count(0), 1u);
    EXPECT_EQ(list.Count(1), 2u);
    EXPECT_EQ(list.Count(4), 1u);
    EXPECT_EQ(list.Count(7), 0u);
    EXPECT_TRUE(list.GetByType(7).empty());
    ASSERT_EQ(list.GetByType(1).size(), 2u);
    EXPECT_EQ(list.GetByType(1)[0].titleId, 3);
    EXPECT_EQ(list.GetByType(1)[1].titleId, 4);
    EXPECT_EQ(list.GetByType(1)[1].value, 60);
    EXPECT_EQ(list.currentId, 3);
    EXPECT_EQ(list.shown, 1);

    // A second message replaces the whole list.
    const TitleEntry second[] = {Entry(9, 2)};
    list.Load(9, 1, second);
    EXPECT_EQ(list.Count(1), 0u);
    EXPECT_EQ(list.Count(2), 1u);
}

TEST_F(TitleListTest, TheTextFramesTheCurrentTitlesNameCutToThirtyTwoBytes) {
    TitleList list;
    EXPECT_STREQ(list.GetCurrentTitleText(), "");
    // No entries are loaded, yet id 3 gives a text: the name depends on the current id and the
    // text table, not on the player's list.
    list.Load(3, 0, nullptr);
    EXPECT_EQ(list.GetCurrentTitleText(), Narrow(L"\u2605\u52c7\u8005\u2605"));
    // Forty two-byte characters keep sixteen.
    list.currentId = 9;
    // Sixteen characters of two bytes fill the 32 bytes; the two stars come on top of that limit.
    EXPECT_EQ(list.GetCurrentTitleText(), Narrow(L"\u2605" + std::wstring(16, L'\u957f') + L"\u2605"));

    // No current title: the flag stays as it was and the text is empty.
    list.Load(0, 0, nullptr);
    EXPECT_EQ(list.shown, 1);
    EXPECT_STREQ(list.GetCurrentTitleText(), "");
}

TEST_F(TitleListTest, ThePlayersHeadTitleIsTheShownTitleElseTheGuildTitle) {
    CPlayer player;
    std::snprintf(player.guildTitle, sizeof player.guildTitle, "%s", "[Lions]");
    EXPECT_STREQ(player.GetTitleText(), "[Lions]");
    // A current title alone changes nothing, since shown is still unset; only both together
    // displace the guild title.
    player.titleList.currentId = 3;
    EXPECT_STREQ(player.GetTitleText(), "[Lions]");
    player.titleList.shown = 1;
    EXPECT_EQ(std::string(player.GetTitleText()), Narrow(L"\u2605\u52c7\u8005\u2605"));
}

}  // namespace
