#include "windows/window_singleton.h"

#include <gtest/gtest.h>

#include "windows/level_exp.h"
#include "windows/pickup_drops_ui.h"
#include "world/monster.h"

namespace {

TEST(WindowSingletonTest, AWindowReleasedWithTheGameScreenComesBackFresh) {
    EXPECT_FALSE(CLevelExp::HasInstance());
    CLevelExp::GetInstance()->SetExp(120, 400);
    EXPECT_TRUE(CLevelExp::HasInstance());
    EXPECT_EQ(CLevelExp::GetInstance()->GetNextExp(), 400u);

    CLevelExp::DestroyInstance();
    EXPECT_FALSE(CLevelExp::HasInstance());
    CLevelExp::DestroyInstance();  // a second release finds nothing to delete
    EXPECT_EQ(CLevelExp::GetInstance()->GetExp(), 0u);
    CLevelExp::DestroyInstance();
}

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
