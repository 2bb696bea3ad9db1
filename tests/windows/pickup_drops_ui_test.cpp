#include "windows/pickup_drops_ui.h"

#include <gtest/gtest.h>

#include "world/monster.h"

namespace {

TEST(PickupDropsTest, TheLootWindowShowsOnlyWhileTheCorpseHasDrops) {
    PickupDropsUI* loot = PickupDropsUI::GetInstance();
    CMonster corpse;
    corpse.dropCount = 2;
    loot->Fill(&corpse);
    EXPECT_EQ(loot->GetMonster(), &corpse);
    EXPECT_TRUE(loot->IsShown());
    corpse.dropCount = 0;
    loot->Fill(&corpse);
    EXPECT_FALSE(loot->IsShown());
    loot->Fill(nullptr);
    EXPECT_EQ(loot->GetMonster(), nullptr);
    EXPECT_FALSE(loot->IsShown());
    PickupDropsUI::DestroyInstance();
}

}  // namespace
