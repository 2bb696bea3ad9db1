/*
 * Pins the constant tables entry by entry: the name lists, the enumerations that index them, and
 * the colours in both their byte and float forms. Expected values are written out here in full, so
 * a change to a table has to be repeated in this test.
 */
#include "data/constant_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/element_type_names.h"

namespace {

// N is deduced from the array itself, so the whole table is copied, and an added or dropped entry
// changes the vector's length and fails the comparison.
template <size_t N>
std::vector<std::string> Names(const char* const (&table)[N]) {
    return std::vector<std::string>(table, table + N);
}

// Order counts as much as spelling, because enumerators are used as indices. Words are matched
// exactly, including "leggins" and the space in "consume item".
TEST(ConstantTablesTest, NameTablesHoldTheDataFileWords) {
    EXPECT_EQ(
        Names(ElementTypeNames),
        (std::vector<std::string>{"Element", "Text", "Button", "CheckBox", "MultilineEditBox", "EditBox",
                                  "ListItem", "ListBox", "ScrollBar", "Tab", "TabBar", "Container", "Window",
                                  "MessageBox", "ModalScreen", "HyperLink", "UIManager", "Null"}));
    EXPECT_EQ(Names(ClassNames), (std::vector<std::string>{"ClassNone", "Class0", "Class1", "Class2",
                                                           "Class3", "Class4", "Class5"}));
    EXPECT_EQ(Names(HandTypeNames),
              (std::vector<std::string>{"OneHand", "TwoHand", "MainHand", "AuxiliaryHand", ""}));
    EXPECT_EQ(Names(EquipSlotNames),
              (std::vector<std::string>{"weapon", "shield", "head", "amulet", "glove", "armor", "cloth",
                                        "cuff", "girdle", "shoes", "leggins", "ring", "stylish", "create",
                                        "pet", "consume item", ""}));
    EXPECT_EQ(Names(WeaponKindNames),
              (std::vector<std::string>{"Swords", "TwoHandsSwords", "Axes", "TwoHandAxes", "Spears",
                                        "Javelins", "Bows", "Wands", "Staffs", ""}));
    EXPECT_EQ(Names(AttributeNames),
              (std::vector<std::string>{
                  "AttackA",      "DefenceA",  "AddMagicAk",    "AddMagicRec",    "Hit",
                  "Miss",         "FuryAkAdd", "FuryAkRec",     "PhysicalDamage", "MagicDamage",
                  "InjureImbibe", "State",     "StateImmunity", "MaxHP",          "MaxMP",
                  "HPRestore",    "MPRestore", "AcceptCure",    "Cure",           ""}));
    EXPECT_STREQ(EmptyString, "");
}

// Checks entries near the end of each list, where an enumerator inserted or lost earlier shows up
// as a shift: "leggins" sits at index 10, "MaxHP" at 13. The None values must land on the closing
// empty entry, 16 for slots and 19 for attributes.
TEST(ConstantTablesTest, EnumerationsIndexTheirNameTables) {
    EXPECT_STREQ(AttributeNames[AttributeMaxHP], "MaxHP");
    EXPECT_STREQ(AttributeNames[AttributeCure], "Cure");
    EXPECT_STREQ(AttributeNames[AttributeNone], "");
    EXPECT_STREQ(EquipSlotNames[EquipSlotLeggins], "leggins");
    EXPECT_STREQ(EquipSlotNames[EquipSlotConsumeItem], "consume item");
    EXPECT_STREQ(EquipSlotNames[EquipSlotNone], "");
}

TEST(ConstantTablesTest, ColoursCarryTheTruncatedBytesBesideTheirFloats) {
    struct Expected {
        uint8_t r, g, b, a;
    };
    // Sized by the table's own count: too many rows here will not compile, and missing rows are
    // filled with zeros, which then fail against any colour that isn't all zero.
    const Expected bytes[kColorTableCount] = {{255, 255, 255, 255}, {55, 110, 245, 255}, {120, 250, 10, 255},
                                              {255, 127, 0, 255},   {250, 230, 35, 255}, {255, 0, 255, 255},
                                              {0, 0, 0, 0}};
    for (int i = 0; i < kColorTableCount; ++i) {
        const Color& c = ColorTable[i];
        EXPECT_EQ(c.r, bytes[i].r) << i;
        EXPECT_EQ(c.g, bytes[i].g) << i;
        EXPECT_EQ(c.b, bytes[i].b) << i;
        EXPECT_EQ(c.a, bytes[i].a) << i;
    }
    EXPECT_FLOAT_EQ(ColorTable[1].fr, 55 / 255.0f);
    // Shows the truncation: 0.5 * 255 is 127.5, and the byte expected above is 127, not 128.
    EXPECT_FLOAT_EQ(ColorTable[3].fg, 0.5f);
    EXPECT_FLOAT_EQ(ColorTable[6].fa, 0.0f);
    EXPECT_EQ(ColorWhite.r, 255);
    EXPECT_EQ(ColorWhite.a, 255);
    EXPECT_FLOAT_EQ(ColorWhite.fb, 1.0f);

    // Here r and b are floats, unlike the bytes of the same name in ColorTable, and argb packs
    // alpha first: 0.99 * 255 is 252.45, cut to 252 or 0xFC, for red and green, with blue 0 and
    // alpha 0xFF.
    EXPECT_FLOAT_EQ(ColorYellow.r, 0.99f);
    EXPECT_FLOAT_EQ(ColorYellow.b, 0.0f);
    EXPECT_EQ(ColorYellow.argb, 0xFFFCFC00u);
}

}  // namespace
