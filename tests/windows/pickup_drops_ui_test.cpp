#include "windows/pickup_drops_ui.h"

#include <gtest/gtest.h>

#include "core/main_module.h"
#include "core/scene_registry.h"
#include "windows/item_view_ui.h"
#include "world/monster.h"

namespace {

// The loot window over monsters listed in the game screen's registry, as the monster creator
// lists them; no engine is needed for monsters without a model.
class PickupDropsTest : public ::testing::Test {
protected:
    void TearDown() override {
        PickupDropsUI::DestroyInstance();
        ItemViewUI::DestroyInstance();
        registry().ReleaseAll();
    }

    static SceneRegistry& registry() { return GetMainModule().registry; }
    static CMonster* ListMonster(int32_t id, int32_t drops) {
        auto* monster = new CMonster();
        monster->SetID(id);
        monster->dropCount = drops;
        registry().AddMonster(monster);
        return monster;
    }
};

TEST_F(PickupDropsTest, TheLootWindowShowsOnlyWhileTheCorpseHasDrops) {
    PickupDropsUI* loot = PickupDropsUI::GetInstance();
    CMonster* corpse = ListMonster(10001, 2);
    loot->Fill(corpse);
    EXPECT_EQ(loot->GetMonster(), corpse);
    EXPECT_TRUE(loot->ShowsDropsOf(corpse));
    EXPECT_TRUE(loot->IsShown());
    corpse->dropCount = 0;
    loot->Fill(corpse);
    EXPECT_FALSE(loot->IsShown());
    loot->Fill(nullptr);
    EXPECT_EQ(loot->GetMonster(), nullptr);
    EXPECT_FALSE(loot->ShowsDropsOf(corpse));
    EXPECT_FALSE(loot->IsShown());
}

TEST_F(PickupDropsTest, TheCorpseLeavingTakesTheLootWindowAndTheTooltip) {
    PickupDropsUI* loot = PickupDropsUI::GetInstance();
    CMonster* corpse = ListMonster(10001, 2);
    ListMonster(10002, 1);
    loot->Fill(corpse);
    ItemViewUI::GetInstance()->Show(true);

    ASSERT_EQ(registry().RemoveMonster(10001), 1);
    EXPECT_EQ(loot->GetMonster(), nullptr);
    EXPECT_FALSE(loot->IsShown());
    EXPECT_FALSE(ItemViewUI::GetInstance()->IsShown());

    // The pooled corpse handed to the next monster under the same id is not the window's.
    CGameObject* next = registry().TakePooledMonster();
    ASSERT_EQ(next, corpse);
    next->Reset();
    next->SetID(10001);
    registry().AddMonster(next);
    EXPECT_FALSE(loot->ShowsDropsOf(next));
    EXPECT_EQ(loot->GetMonster(), nullptr);

    // Another monster leaving changes nothing.
    loot->Fill(corpse);
    ItemViewUI::GetInstance()->Show(true);
    ASSERT_EQ(registry().RemoveMonster(10002), 1);
    EXPECT_EQ(loot->GetMonster(), corpse);
    EXPECT_TRUE(loot->IsShown());
    EXPECT_TRUE(ItemViewUI::GetInstance()->IsShown());

    // Once deleted, the window is told nothing more.
    PickupDropsUI::DestroyInstance();
    ASSERT_EQ(registry().RemoveMonster(10001), 1);
    EXPECT_TRUE(ItemViewUI::GetInstance()->IsShown());
}

}  // namespace
