#include "windows/items/pickup_drops_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_view_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/possessions_fixture.h"
#include "windows/window_test_support.h"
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

    static SceneRegistry& registry() { return GetMainModuleState().registry; }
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

namespace {

using possessionstest::kHealPotion;
using possessionstest::kSword;
using Bytes = std::vector<unsigned char>;

int32_t LootI32At(const Bytes& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The loot window on its layout over the fake engine, on a corpse of the registry and the main
// player's bags full of swords but for a potion stack with room for two more.
class LootWindowTest : public possessionstest::PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        g_pGUIManager = fixture.gui;
        g_pNetClient = &net;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(sbase::GetLocalizationRoot()));
        loot = PickupDropsUI::GetInstance();
        ASSERT_TRUE(loot->Init());
        FillBags(*main);
        const ItemRecord potions = Item(kHealPotion, 97);
        main->PutBagItem(3, 23, &potions);
        corpse = new CMonster();
        corpse->SetID(10001);
        GetMainModuleState().registry.AddMonster(corpse);
    }
    void TearDown() override {
        PickupDropsUI::DestroyInstance();
        GetMainModuleState().registry.ReleaseAll();
        InterfaceMgr::Release();
        g_pNetClient = nullptr;
        g_pGUIManager = nullptr;
        PossessionsTest::TearDown();
    }
    void Drop(int32_t slot, int32_t id, int32_t count) {
        corpse->drops[slot] = Item(id, count);
        ++corpse->dropCount;
    }
    bool Send(UI::GUIEventKind kind, UI::IGUIElement* caller) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return loot->OnEvent(&event);
    }
    // The drop slots the requests sent asked for, in order.
    std::vector<int32_t> Asked() const {
        std::vector<int32_t> slots;
        for (const Bytes& message : net.sent) {
            EXPECT_EQ(message.size(), 16u);
            EXPECT_EQ(message[2] | message[3] << 8, MSG_PICKUP_DROPS);
            EXPECT_EQ(LootI32At(message, 4), 10001);
            EXPECT_EQ(LootI32At(message, 8), 0);
            slots.push_back(LootI32At(message, 12));
        }
        return slots;
    }
    size_t FullNotices() const {
        size_t count = 0;
        for (const std::wstring& line : worldtest::NoticeLines())
            if (line.find(TextTable::Instance()->GetMessage("ItemFull")) != std::wstring::npos) ++count;
        return count;
    }

    uitest::GUIFixture fixture;
    FakeNetClient net;
    PickupDropsUI* loot = nullptr;
    CMonster* corpse = nullptr;
};

TEST_F(LootWindowTest, TheWindowShowsOneIconPerDrop) {
    Drop(0, kHealPotion, 5);
    Drop(2, kSword, 1);
    Drop(5, kHealPotion, 2);
    loot->Fill(corpse);
    EXPECT_TRUE(loot->IsShown());
    for (int32_t k = 0; k < PickupDropsUI::kSlots; ++k)
        EXPECT_EQ(loot->GetSlot(k)->GetChild(0)->visible, k == 0 || k == 2 || k == 5) << k;
}

TEST_F(LootWindowTest, APickNeedsRoom) {
    Drop(0, kHealPotion, 5);  // more than the partial stack takes
    Drop(2, kSword, 1);       // no empty slot
    Drop(5, kHealPotion, 2);  // fits the partial stack
    loot->Fill(corpse);
    struct Case {
        int32_t slot;
        std::vector<int32_t> asked;
        size_t fullNotices;
    };
    const Case cases[] = {{0, {}, 1}, {2, {}, 1}, {5, {5}, 0}, {7, {}, 0}};
    for (const Case& c : cases) {
        net.sent.clear();
        const size_t before = FullNotices();
        EXPECT_TRUE(Send(UI::Clicked, loot->GetSlot(c.slot))) << c.slot;
        EXPECT_EQ(Asked(), c.asked) << c.slot;
        EXPECT_EQ(FullNotices() - before, c.fullNotices) << c.slot;
    }
    // With one empty slot every drop fits.
    main->GetBag(0)->ClearSlot(0);
    net.sent.clear();
    EXPECT_TRUE(Send(UI::RClicked, loot->GetSlot(0)));
    EXPECT_EQ(Asked(), std::vector<int32_t>{0});
}

// Pick all asks for every drop and tells the player once when the bags, taking the drops in
// turn as the answers will, leave any behind: the drops that fit take the room the next ones
// counted on.
TEST_F(LootWindowTest, PickAllAsksForEveryDropAndTellsFullBagsOnce) {
    struct Loot {
        int32_t slot, id, count;
    };
    const struct {
        const char* name;
        int32_t emptySlots;
        std::vector<Loot> drops;
        size_t fullNotices;
    } cases[] = {
        {"three without room",
         0,
         {{0, kHealPotion, 5}, {2, kSword, 1}, {5, kHealPotion, 2}, {6, kSword, 1}},
         1},
        {"the stack's room taken by the first", 0, {{0, kHealPotion, 2}, {3, kHealPotion, 1}}, 1},
        {"the empty slot taken by the first", 1, {{1, kSword, 1}, {4, kSword, 1}, {7, kSword, 1}}, 1},
        {"everything fits", 2, {{0, kHealPotion, 2}, {1, kSword, 1}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t k = 0; k < c.emptySlots; ++k) main->GetBag(0)->ClearSlot(k);
        for (ItemRecord& drop : corpse->drops) drop.Clear();
        corpse->dropCount = 0;
        std::vector<int32_t> all;
        for (const Loot& drop : c.drops) {
            Drop(drop.slot, drop.id, drop.count);
            all.push_back(drop.slot);
        }
        loot->Fill(corpse);
        net.sent.clear();
        const size_t before = FullNotices();
        EXPECT_TRUE(Send(UI::Clicked, fixture.gui->GetElementById(PickupDropsUI::kPickAllButton, true)));
        EXPECT_EQ(Asked(), all);
        EXPECT_EQ(FullNotices() - before, c.fullNotices);
        FillBags(*main);
        const ItemRecord potions = Item(kHealPotion, 97);
        main->PutBagItem(3, 23, &potions);
    }
}

TEST_F(LootWindowTest, TheLastPickHidesTheWindow) {
    Drop(1, kSword, 1);
    Drop(4, kSword, 1);
    loot->Fill(corpse);
    corpse->RemoveDrop(1);
    loot->Fill(corpse);
    EXPECT_TRUE(loot->IsShown());
    EXPECT_FALSE(loot->GetSlot(1)->GetChild(0)->visible);
    corpse->RemoveDrop(4);
    loot->Fill(corpse);
    EXPECT_FALSE(loot->IsShown());
    EXPECT_FALSE(loot->GetSlot(4)->GetChild(0)->visible);
    // Events to a window whose corpse went only hide it.
    loot->Show(true);
    GetMainModuleState().registry.RemoveMonster(10001);
    EXPECT_FALSE(loot->IsShown());
    net.sent.clear();
    EXPECT_FALSE(Send(UI::Clicked, loot->GetSlot(4)));
    EXPECT_TRUE(net.sent.empty());
}

}  // namespace
