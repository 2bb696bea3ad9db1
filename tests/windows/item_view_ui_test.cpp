/*
 * Drives the item tooltip from a record to the finished text and compares the strings its text
 * elements end up with, colour codes and line breaks included. The fixture writes texts, colours
 * and layout to a temporary folder and prepares the text table, the Lua state and the GUI manager
 * before the tooltip starts. Many tests then change the shared sword or item and rebuild through
 * Attr, which returns the attributes' text. Others read a colours file directly, or check where
 * the window and its texts are placed.
 */
#include "windows/items/item_view_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "data/item_append.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_fake_engine.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "windows/skills/skill_view_window_ui.h"
#include "world/player.h"

namespace {

// A colour code is |c and then alpha, red, green and blue as two hex digits each. FormatColor pads
// with a blank, so Green is ff, blank 0, ff, blank 0; Red is expected with plain zeros.
const std::wstring W = L"|cffffffff";
const std::wstring Red = L"|cffff0000";
const std::wstring Green = L"|cff 0ff 0";
const std::wstring Blue = L"|cff 0 0ff";

// Byte order mark FF FE, then each character as its low byte and a zero high byte: 'A' becomes 41
// 00. Right for ASCII only.
std::string Utf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

const char* const kMessages =
    "WStringNull\t?\r\nLevel1\tLv\r\nCaiFenText\tSplit\r\nThisItem\tLeft \r\nDay\td\r\nHour\th\r\n"
    "Minute\tm\r\nAutoDisappear\t!\r\n";
const char* const kNames = "Sword\tSword\r\nPotion\tPotion\r\n";
// Class numbers on an item count from 1 and these keys from 0, so class 1 shows Class0, Warrior;
// sex and camp numbers match their keys.
const char* const kDescriptions =
    "Sword\tA blade\r\nBlades\tWeapons\r\nBinding\tBound\r\nUnBinding\tFree\r\nAllClass\tAll\r\n"
    "Class0\tWarrior\r\nClass1\tSpear\r\nSexBind0\tFemale\r\nSexBind1\tMale\r\nCamp0\tSparta\r\n"
    "Camp1\tAthens\r\nMoney\tMoney\r\nBiJou\tBijou\r\nNeed\tNeed\r\nBindingGold\tBGold\r\nStone\tStone\r\n"
    "NewStone\tNow\r\nAppendStar\tStar\r\nAttack\tAtk\r\nAttackSpeed\tSpd\r\nCure\tCure\r\nStr\tStr\r\n"
    "Crit\tCrit\r\nAddProbability\tRate\r\n";

const char* const kColours =
    "<ItemColor><Equip>"
    "<Base><A BaseLv='1' BaseName='Fine' BaseColor='TipGreen'/><B BaseLv='2' BaseName='Rare' "
    "BaseColor='TipBlue'/></Base>"
    "<Append><S AppendLv='1' AppendStar='*' AppendColor='TipBlue' AppAttributeColor='TipGreen'/></Append>"
    "</Equip></ItemColor>";

const char* const kLayout =
    "<ItemTip Type='Window' ID='112000' Rectangle='0,0,200,300'>"
    "<Name Type='Text' ID='112001' Rectangle='0,4,200,20'/>"
    "<Desc Type='Text' ID='112002' Rectangle='0,20,200,40'/>"
    "<Group Type='Text' ID='112003' Rectangle='0,40,200,60'/>"
    "<Side Type='Text' ID='112004' Rectangle='0,60,200,80'/>"
    "<Attr Type='Text' ID='112005' Rectangle='0,80,200,100'/>"
    "</ItemTip>";

// The tooltip over a small data root of its own: ASCII texts, two level colours and one append
// colour, a layout with the window and its five texts, and a warrior of level 10.
class ItemViewUITest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("root/Text/Message.dat", Utf16(kMessages));
        dir.Write("root/Text/EquipName.dat", Utf16(kNames));
        dir.Write("root/Text/EquipDescription.dat", Utf16(kDescriptions));
        dir.Write("root/Settings/Sys/ItemColor.xml", kColours);
        dir.Write("root/UI/XML/ItemTip.xml", kLayout);
        root = (dir.path() / "root").string();
        sbase::SetLocalizationRoot(root);
        delete TextTable::Instance();
        TextTable::Instance()->Load();
        LuaSystem::Instance()->Open();
        LuaSystem::Instance()->DoString(
            "TipGreen = {r=0, g=255, b=0, a=255} TipBlue = {r=0, g=0, b=255, a=255}");
        g_pGUIManager = fixture.gui;
        // The layout is loaded before Init so that the elements with the tooltip's ids exist by
        // then.
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(root + "/UI/XML/ItemTip.xml", false));
        player.level = 10;
        player.playerClass = 1;
        player.sex = 1;
        player.faction = 0;
        MainPlayer = &player;
        tip = ItemViewUI::GetInstance();
        ASSERT_TRUE(tip->Init());

        sword.nameKey = "Sword";
        sword.groupKey = "Blades";
        sword.slotType = EquipSlotWeapon;
        // -1 asks for nothing; 0 is already a real value, Female for sexBind and Sparta for camp.
        sword.sexBind = -1;
        sword.camp = -1;
        item.base = &sword;
        item.level = 1;
        item.appendLevel = 0;
    }
    void TearDown() override {
        ItemViewUI::DestroyInstance();
        CSkillViewWindowUI::DestroyInstance();
        InterfaceMgr::Release();
        LuaSystem::Release();
        delete TextTable::Instance();
        g_pGUIManager = nullptr;
        MainPlayer = nullptr;
    }

    static std::wstring Text(int32_t id) { return g_pGUIManager->GetElementById(id, true)->GetText(); }
    // Rebuilds the tooltip from the current item before reading, so each call shows the latest
    // changes and also uses up a pending split hint on a stack.
    std::wstring Attr(bool sell = false, int32_t mode = ItemViewUI::BasePrices) {
        tip->BuildTooltip(&item, sell, mode);
        return Text(ItemViewUI::kAttrTextId);
    }

    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    std::string root;
    CPlayer player;
    ItemViewUI* tip = nullptr;
    ItemBase sword;
    ItemRecord item;
};

TEST(ItemViewUIFormat, ComponentsArePaddedWithABlankNotAZero) {
    Color colour;
    colour.FromBytes(10, 255, 0, 16);
    EXPECT_EQ(ItemViewUI::FormatColor(colour), L"|c10 aff 0");
}

TEST_F(ItemViewUITest, TheColoursFileIsReadEntryByEntry) {
    // TipWide's red 300 is 0x12C, whose low byte 0x2C is 44. TipHalf has no blue or alpha, which
    // stay at 255.
    LuaSystem::Instance()->DoString("TipWide = {r=300, g=0, b=0, a=255} TipHalf = {r=1, g=2}");
    const std::string longName(200, 'x');
    const struct {
        const char* file;
        bool loaded;
        int32_t level;
        const char* name;  // null: no entry
        uint8_t r, g, b, a;
    } cases[] = {
        // Two groups with the same level: the entry read last wins.
        {"<ItemColor><Equip><Base><a BaseLv='3' BaseName='One' BaseColor='TipGreen'/></Base>"
         "<Base><b BaseLv='3' BaseName='Two' BaseColor='TipBlue'/></Base></Equip></ItemColor>",
         true, 3, "Two", 0, 0, 255, 255},
        // No colour, a missing table, missing fields: white where nothing was read.
        {"<ItemColor><Equip><Base><a BaseLv='4' BaseName='N'/></Base></Equip></ItemColor>", true, 4, "N", 255,
         255, 255, 255},
        {"<ItemColor><Equip><Base><a BaseLv='4' BaseName='N' BaseColor='NoSuch'/></Base></Equip></ItemColor>",
         true, 4, "N", 255, 255, 255, 255},
        {"<ItemColor><Equip><Base><a BaseLv='4' BaseName='N' "
         "BaseColor='TipHalf'/></Base></Equip></ItemColor>",
         true, 4, "N", 1, 2, 255, 255},
        // Only the low 8 bits of a component count.
        {"<ItemColor><Equip><Base><a BaseLv='5' BaseName='W' "
         "BaseColor='TipWide'/></Base></Equip></ItemColor>",
         true, 5, "W", 44, 0, 0, 255},
        // An entry without level or name takes the ones read before it; other groups are skipped.
        {"<ItemColor><Equip><Other><x BaseLv='9' BaseName='No'/></Other><Base><a BaseLv='6' BaseName='P'/>"
         "<b BaseColor='TipGreen'/></Base></Equip></ItemColor>",
         true, 6, "P", 0, 255, 0, 255},
        // A wrong root or first child reads nothing.
        {"<Colors><Equip><Base><a BaseLv='1' BaseName='X'/></Base></Equip></Colors>", false, 1, nullptr, 0, 0,
         0, 0},
        {"<ItemColor><Misc/><Equip><Base><a BaseLv='1' BaseName='X'/></Base></Equip></ItemColor>", false, 1,
         nullptr, 0, 0, 0, 0},
        {"<ItemColor", false, 1, nullptr, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new instance that isn't initialised holds no entries. The fixture's own already knows
        // level 1 as Fine, which the cases expecting no entry at level 1 would find.
        ItemViewUI::DestroyInstance();
        ItemViewUI* colours = ItemViewUI::GetInstance();
        dir.Write("root/colours.xml", c.file);
        EXPECT_EQ(colours->LoadItemColor(root + "/colours.xml"), c.loaded);
        const BaseColorEntry* entry = colours->GetBaseColor(c.level);
        if (!c.name) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->BaseLv, c.level);
        EXPECT_EQ(entry->BaseName, std::wstring(c.name, c.name + std::strlen(c.name)));
        EXPECT_EQ(entry->BaseColor.r, c.r);
        EXPECT_EQ(entry->BaseColor.g, c.g);
        EXPECT_EQ(entry->BaseColor.b, c.b);
        EXPECT_EQ(entry->BaseColor.a, c.a);
        EXPECT_FLOAT_EQ(entry->BaseColor.fr, c.r / 255.0f);
    }
}

TEST_F(ItemViewUITest, TextsAreConvertedFromTheCodePageAndCutOnAWholeCharacter) {
    // 200 ideographs in GBK ("中" is D6 D0), and a star text carried over to the next entry.
    std::string name;
    for (int i = 0; i < 200; ++i) name += "\xD6\xD0";
    dir.Write("root/colours.xml",
              "<ItemColor><Equip><Append><a AppendLv='2' AppendStar='" + name +
                  "' AppendColor='TipBlue'/><b AppendLv='3' AppAttributeColor='TipGreen'/>"
                  "</Append></Equip></ItemColor>");
    ItemViewUI::DestroyInstance();
    ItemViewUI* colours = ItemViewUI::GetInstance();
    ASSERT_TRUE(colours->LoadItemColor(root + "/colours.xml"));
    const AppendColorEntry* second = colours->GetAppendColor(2);
    const AppendColorEntry* third = colours->GetAppendColor(3);
    ASSERT_TRUE(second && third);
    // Each character takes two bytes, so 127 of them fill 254 and the 128th would end at 256. The
    // 400-byte text is cut before that one, with no half character left.
    EXPECT_EQ(second->AppendStar, std::wstring(127, L'\u4E2D'));
    EXPECT_EQ(third->AppendStar, second->AppendStar);
    EXPECT_EQ(second->AppAttributeColor.g, 255);
    EXPECT_EQ(third->AppendColor.b, 255);
    EXPECT_EQ(third->AppendColor.r, 255) << "each entry starts white";
    EXPECT_EQ(third->AppAttributeColor.r, 0);
}

TEST_F(ItemViewUITest, TheNameLineTakesTheLevelsPrefixAndColour) {
    // No key and no values: that a slot is filled at all is what brings the prefix at level 1.
    // Level 2 shows its prefix without any append.
    static const ItemAppend strength{};
    ItemBase potion = sword;
    potion.nameKey = "Potion";
    potion.slotType = EquipSlotConsumeItem;
    const struct {
        const ItemBase* base;
        int32_t level;
        bool appended;
        std::wstring name;
    } cases[] = {
        {&sword, 1, false, Green + L"Sword" + W},
        {&sword, 1, true, Green + L"Fine Sword" + W},
        {&sword, 2, false, Blue + L"Rare Sword" + W},
        {&sword, 3, false, L""},  // no colour for the level
        {&sword, 0, false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        item.base = c.base;
        item.level = c.level;
        item.appends[0] = c.appended ? &strength : nullptr;
        tip->BuildTooltip(&item, false, 0);
        EXPECT_EQ(Text(ItemViewUI::kNameTextId), c.name);
        EXPECT_EQ(Text(ItemViewUI::kDescTextId), L"A blade\n");
        EXPECT_EQ(Text(ItemViewUI::kGroupTextId), L"Weapons");
    }
    item.base = &potion;
    item.level = 1;
    item.appends[0] = nullptr;
    tip->BuildTooltip(&item, false, 0);
    // A consumable takes its colour from the record itself, not from the table of level colours.
    EXPECT_EQ(Text(ItemViewUI::kNameTextId), ItemViewUI::FormatColor(item.GetNameColor()) + L"Potion" + W);
    EXPECT_TRUE(tip->IsShown());
}

TEST_F(ItemViewUITest, RequirementsTurnRedWhereThePlayerFallsShort) {
    item.bind = 1;
    sword.playLevel = 10;
    // Classes and level share one line and one colour, so {2} turns the whole line red although
    // level 10 suffices. A class of -1 is skipped, and with no classes the line, level included,
    // is left out. The player is class 1, sex 1, faction 0, so sexBind 0 and camp 1 both turn red.
    const struct {
        std::vector<int32_t> classes;
        int32_t playerLevel;
        int32_t sexBind, camp;
        std::wstring text;
    } cases[] = {
        {{}, 10, -1, -1, L"|cffffff00Bound" + W + L"\n"},
        // As many classes as the skill window has pages: all classes, red only for the level.
        {{1, 2, 3, 4}, 10, -1, -1, L"|cffffff00Bound" + W + L"\nAll Lv10\n"},
        {{1, 2, 3, 4}, 9, -1, -1, L"|cffffff00Bound" + W + L"\n" + Red + L"All Lv10" + W + L"\n"},
        {{1, -1, 2}, 10, -1, -1, L"|cffffff00Bound" + W + L"\nWarrior\u3001Spear Lv10\n"},
        {{2}, 10, -1, -1, L"|cffffff00Bound" + W + L"\n" + Red + L"Spear Lv10" + W + L"\n"},
        {{1},
         9,
         0,
         1,
         L"|cffffff00Bound" + W + L"\n" + Red + L"Warrior Lv10" + W + L"\n\n" + Red + L"Female" + W + L"\n" +
             Red + L"Athens" + W},
        {{}, 10, 1, 0, L"|cffffff00Bound" + W + L"\n\nMale\nSparta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.classes.size() << " classes, level " << c.playerLevel);
        sword.classes = c.classes;
        sword.sexBind = c.sexBind;
        sword.camp = c.camp;
        player.level = static_cast<uint8_t>(c.playerLevel);
        EXPECT_EQ(Attr(), c.text);
    }
}

TEST_F(ItemViewUITest, PricesAndAttributes) {
    // Values are indexed by level - 1, so level 2 reads index 1. Attack prints as a whole number,
    // speed with a decimal, and cure as a percentage: 0.055 gives 5.5%.
    sword.attack[1] = 12;
    sword.attackSpeed[1] = 1.3f;
    sword.cure[1] = 0.055f;
    item.level = 2;
    sword.money = 7;
    item.count = 3;
    // Attributes of the level, then the buying price; sold, a fifth of it truncated (4.2 → 4).
    const std::wstring attributes =
        W + L"Atk 12" + W + L"\n" + W + L"Spd 1.3" + W + L"\n" + W + L"Cure 5.5%" + W;
    EXPECT_EQ(Attr(false), L"Free\n\n" + attributes + L"\n" + W + L"Money 21" + W);
    // The fifth is taken of the whole stack: 7 * 3 = 21, then 21 / 5. Truncated per piece it would
    // be 1 * 3 = 3.
    EXPECT_EQ(Attr(true), L"Free\n\n" + attributes + L"\n" + W + L"Money 4" + W);

    // Prices of big stacks pass 32 bits.
    sword.money = 2000000000;
    sword.bijou = 1;
    item.count = 5;
    item.level = 0;
    // 2000000000 * 5 is 10000000000, above the 32-bit limit of 4294967295, and the bijou price is
    // multiplied by the count as well. Level 0 leaves out the attributes.
    EXPECT_EQ(Attr(false), L"Free\n\n" + W + L"Money 10000000000" + W + L"\n" + W + L"Bijou 5" + W);
}

TEST_F(ItemViewUITest, PriceListsShowTheStoneDiscountInTheMallsModes) {
    item.level = 0;
    item.shopPriceCount = 3;
    // Kind 1 shows as BGold and kind 3 as Stone; kind 9 has no line here, so the third price
    // leaves no trace in the text.
    const uint8_t kinds[] = {1, 3, 9};
    const int32_t prices[] = {5, 80, 1};
    std::copy(std::begin(kinds), std::end(kinds), item.shopPriceKinds);
    std::copy(std::begin(prices), std::end(prices), item.shopPrices);
    // Percent of the price still to pay: 80 * 75 / 100 = 60. At 100 the second price is dropped,
    // and mode 1 doesn't show it at all.
    item.shopDiscount = 75;
    ItemBase potion = sword;
    potion.slotType = EquipSlotConsumeItem;
    // The spacing is part of the expected text: one blank before Now for the potion in mode 2, two
    // in the other discounted rows.
    const struct {
        const ItemBase* base;
        int32_t mode;
        int32_t discount;
        std::wstring stone;
    } cases[] = {
        {&sword, 1, 75, L"NeedStone 80"},         {&sword, 2, 75, L"NeedStone 80  Now60"},
        {&sword, 3, 75, L"NeedStone 80  Now60"},  {&potion, 2, 75, L"NeedStone 80 Now60"},
        {&potion, 3, 75, L"NeedStone 80  Now60"}, {&sword, 2, 100, L"NeedStone 80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " discount " << c.discount);
        item.base = c.base;
        item.shopDiscount = c.discount;
        EXPECT_EQ(Attr(false, c.mode), L"Free\n\nNeedBGold 5\n" + c.stone);
    }
}

TEST_F(ItemViewUITest, AppendsShowTheirStarAndValuesInTheAppendColours) {
    ItemAppend strength{};
    std::strcpy(strength.nameKey, "Str");
    // appendLevel - 1 picks the value: level 1 reads 3.7, which is cut to 3 with flag 0. Flag 1
    // makes 0.125 a percentage, 12.5%.
    strength.values = {3.7f, 9.0f};
    ItemAppend critical{};
    std::strcpy(critical.nameKey, "Crit");
    critical.values = {0.125f};
    critical.flag = 1;
    item.level = 0;
    item.appendLevel = 1;
    item.appends[0] = &strength;
    // Slot 1 stays empty: the gap is passed over without a blank line and without ending the list.
    item.appends[2] = &critical;
    EXPECT_EQ(Attr(), L"Free\n\n\n" + Blue + L"Star *" + W + L"\n\n" + Green + L"Str 3" + W + L"\n" + Green +
                          L"Crit 12.5%" + W + L"\n");
    // A level without a colour entry shows neither.
    item.appendLevel = 2;
    EXPECT_EQ(Attr(), L"Free\n");
}

TEST_F(ItemViewUITest, TheSplitHintShowsOnceOnAStack) {
    item.level = 0;
    item.count = 5;
    tip->RequestSplitHint();
    EXPECT_EQ(Attr(), L"Free\n\nSplit");
    EXPECT_EQ(Attr(), L"Free\n") << "no new hover, no hint";
    item.count = 1;
    tip->RequestSplitHint();
    EXPECT_EQ(Attr(), L"Free\n");
    EXPECT_TRUE(tip->HasSplitHint()) << "a single item leaves the hint for the next stack";
}

// Expiry is compared with local calendar time; the test clock gives it, in UTC.
TEST_F(ItemViewUITest, TheTimeLineCountsDaysHoursAndMinutesLeft) {
    const char* keptZone = std::getenv("TZ");
    // Copied because a later setenv may overwrite or free what getenv returned; afterwards
    // keptZone is only tested for null.
    const std::string kept = keptZone ? keptZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    platform::ManualClock clock;
    platform::SetClockSource(&clock);
    // tm counts years from 1900 and months from 0, and timegm reads the fields as UTC whatever the
    // zone.
    const auto at = [](int year, int month, int day, int hour, int minute) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        const time_t seconds = timegm(&t);
        return seconds;
    };
    const auto expiry = [](time_t seconds) {
        std::tm t{};
        gmtime_r(&seconds, &t);
        return ItemExpiryTime{t.tm_sec,  t.tm_min,  t.tm_hour, t.tm_mday, t.tm_mon,
                              t.tm_year, t.tm_wday, t.tm_yday, 0};
    };
    // The second row needs borrowing: the 12th minus the 10th is 2 days, but 10:30 is before
    // 15:00, which leaves 43.5 hours, 1d19h30m. The third crosses the year's end, and an expired
    // time gives no line.
    const struct {
        time_t now, until;
        std::wstring line;
    } cases[] = {
        {at(2026, 3, 10, 15, 0), at(2026, 3, 11, 18, 20), L"\nLeft 1d3h20m!"},
        {at(2026, 3, 10, 15, 0), at(2026, 3, 12, 10, 30), L"\nLeft 1d19h30m!"},
        {at(2025, 12, 31, 23, 50), at(2026, 1, 1, 0, 10), L"\nLeft 0d0h20m!"},
        {at(2026, 3, 10, 15, 0), at(2026, 3, 10, 14, 0), L""},
    };
    item.level = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.until);
        clock.Set(static_cast<uint64_t>(c.now) * 1000);
        item.expiry = expiry(c.until);
        EXPECT_EQ(Attr(), L"Free\n" + c.line);
    }
    // The source points at the local clock, so it is taken out before that goes out of scope.
    platform::SetClockSource(nullptr);
    if (keptZone)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ItemViewUITest, ShowAtPutsTheTooltipOnTheSideFacingTheCentre) {
    UI::IGUIElement* window = g_pGUIManager->GetElementById(ItemViewUI::kWindowId, false);
    // The vertical pair comes first: top 0, bottom 100, left 0, right 200, so the window is 200
    // wide and 100 high.
    window->SetRect(UI::GUIRect{0.0f, 100.0f, 0.0f, 200.0f});
    const UI::GUIRect screen = g_pGUIManager->GetRect();
    const auto w = static_cast<int32_t>(screen.Width());
    const auto h = static_cast<int32_t>(screen.Height());
    // In the left or upper half the tooltip starts 42 pixels past the point: 100 + 42 = 142. In
    // the right or lower half it ends at the point: w - 100 - 200 = w - 300, h - 100 - 100 = h -
    // 200. The centre-line row is also placed up and to the left, so its top is 100 - 100 = 0.
    const struct {
        int32_t x, y;
        float left, top;
    } cases[] = {
        {100, 100, 142.0f, 142.0f},         {w - 100, 100, w - 300.0f, 142.0f},
        {100, h - 100, 142.0f, h - 200.0f}, {w - 100, h - 100, w - 300.0f, h - 200.0f},
        {w / 2, 100, w / 2 - 200.0f, 0.0f},  // on the centre line: the last corner's rule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        tip->ShowAt(c.x, c.y);
        const UI::GUIRect rect = window->GetRelativeRect();
        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.top, c.top);
        EXPECT_EQ(rect.Width(), 200.0f);
        EXPECT_EQ(rect.Height(), 100.0f);
    }
}

TEST_F(ItemViewUITest, ConsumablesLeaveGapsBetweenTheirTexts) {
    ItemBase potion = sword;
    potion.slotType = EquipSlotConsumeItem;
    item.base = &potion;
    tip->BuildTooltip(&item, false, 0);
    // The test's texts have no font, so each is as high as nothing: only the gaps remain.
    EXPECT_EQ(g_pGUIManager->GetElementById(ItemViewUI::kDescTextId, true)->GetRelativeRect().top, 9.0f);
    EXPECT_EQ(g_pGUIManager->GetElementById(ItemViewUI::kAttrTextId, true)->GetRelativeRect().top, 11.0f);
    EXPECT_EQ(g_pGUIManager->GetElementById(ItemViewUI::kWindowId, false)->GetRelativeRect().Height(), 21.0f);
    // The same tooltip goes back to a weapon: no gaps may remain from the consumable, so the
    // attributes' top and the window's height are both 4.
    item.base = &sword;
    tip->BuildTooltip(&item, false, 0);
    EXPECT_EQ(g_pGUIManager->GetElementById(ItemViewUI::kAttrTextId, true)->GetRelativeRect().top, 4.0f);
    EXPECT_EQ(g_pGUIManager->GetElementById(ItemViewUI::kWindowId, false)->GetRelativeRect().Height(), 4.0f);
}

TEST_F(ItemViewUITest, NothingIsBuiltForAnEmptySlot) {
    // A fresh record has no base, which counts as an empty slot. Like a null record it ends the
    // build before the attributes' text is set or the window shown.
    ItemRecord empty;
    tip->BuildTooltip(&empty, false, 0);
    tip->BuildTooltip(nullptr, false, 0);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_EQ(Text(ItemViewUI::kAttrTextId), L"");
}

}  // namespace
