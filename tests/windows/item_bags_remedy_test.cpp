// Automatic fighting's remedies over the sample data: the scripts look healing and mana
// remedies up by id range, so those ranges hold remedies and nothing else; a look-up that finds
// none is told to the player once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/item_manager.h"
#include "data/text_table.h"
#include "ui/script_game.h"
#include "windows/items/item_bags_ui.h"
#include "windows/possessions_fixture.h"

namespace {

class RemediesTest : public possessionstest::PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        ItemBagsUI::GetInstance();
    }
    void TearDown() override {
        ItemBagsUI::DestroyInstance();
        PossessionsTest::TearDown();
    }
    // The id of the sample item named so.
    static int32_t IdOf(const std::string& tag) {
        for (const ItemBase& base : ItemManager::Instance()->GetItemBases())
            if (base.nameKey == tag) return base.id;
        ADD_FAILURE() << "no item " << tag;
        return 0;
    }
};

TEST_F(RemediesTest, TheRemedyRangesHoldTheHealingAndManaRemediesAlone) {
    const std::set<std::string> healing = {"SmallHealPotion", "LargeHealPotion", "FieldHealRemedy"};
    const std::set<std::string> mana = {"SmallManaPotion", "FieldManaRemedy"};
    for (const ItemBase& base : ItemManager::Instance()->GetItemBases()) {
        SCOPED_TRACE(base.nameKey + " " + std::to_string(base.id));
        EXPECT_EQ(base.id >= 4000 && base.id < 4030, healing.count(base.nameKey) == 1);
        EXPECT_EQ(base.id >= 4030 && base.id < 4060, mana.count(base.nameKey) == 1);
    }

    // The usable items a player carries, potions last: the scripts' look-ups pass them all by.
    int32_t slot = 0;
    for (const char* tag :
         {"TownScroll", "QuestLetter", "GoldBox", "FlameTome", "SmallManaPotion", "SmallHealPotion"}) {
        const ItemRecord item = Item(IdOf(tag));
        main->PutBagItem(1, slot++, &item);
    }
    UI::IScriptBags* bags = BagsScriptPiece();
    EXPECT_EQ(bags->FindItemByType(4000, 4030), Bag::kSlots + 5);
    EXPECT_EQ(bags->FindItemByType(4030, 4060), Bag::kSlots + 4);
}

TEST_F(RemediesTest, NoRemedyLeftIsToldOnceUntilOneIsFoundAgain) {
    UI::IScriptBags* bags = BagsScriptPiece();
    const std::wstring noHealing = TextTable::Instance()->GetMessage("NoHealRemedy");
    const std::wstring noMana = TextTable::Instance()->GetMessage("NoManaRemedy");
    ASSERT_NE(noHealing, noMana);
    for (int i = 0; i < 3; ++i) bags->NoteRemedy(1, false);
    EXPECT_EQ(Notices(), (std::vector<std::wstring>{noHealing}));
    bags->NoteRemedy(2, false);
    bags->NoteRemedy(1, true);
    bags->NoteRemedy(2, false);
    EXPECT_EQ(Notices(), (std::vector<std::wstring>{noHealing, noMana})) << "a find tells nothing";
    bags->NoteRemedy(1, false);
    bags->NoteRemedy(3, false);
    EXPECT_EQ(Notices(), (std::vector<std::wstring>{noHealing, noMana, noHealing}));
}

}  // namespace
