/*
 * Drives the NPC shop window with messages as the server would send them: the pump takes goods
 * pages to the merchant and the shop, and the tests read back cells, tabs, notices, balances and
 * sent packets. Buying has two halves. A right click sends a request or, when the bags lack room,
 * raises a notice, and the balances drop later, when the server's grant arrives. Goods are
 * addressed by page and index, both counted from 0. The merchant is created at the end of SetUp,
 * before a test stocks its pages.
 */
#include "windows/items/npc_trade_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases_fixture.h"
#include "peer/npc_quest_messages.h"
#include "protocol/message_id.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/window_lives.h"
#include "windows/window_test_support.h"
#include "world/npc.h"
#include "world/player.h"

// The shop from its layout, filled with goods pages the peer builds for an NPC of the scene;
// purchases granted by the peer's MSG_NPC_SELL answer.
namespace {

constexpr int32_t kMerchantId = 5001;
constexpr int32_t kPotion = 4001;  // a consumable stacking to 99
constexpr int32_t kSword = 1001;

using worldtest::Life;

const worldtest::WindowLife kWindows[] = {worldtest::NoticeFeedLife(), Life<ItemBagsUI>()};

// Prices come as pairs of currency kind and amount and fill the good's two parallel arrays from
// slot 0; the tests use kind 1 for binding gold, 2 for money and 3 for bijou. {{2, 10}, {3, 1}}
// gives a priceCount of 2. The loop writes one slot per pair, so a caller must pass no more pairs
// than the arrays hold.
peer::NpcGoods Good(int32_t itemId, uint8_t count, std::vector<std::pair<uint8_t, int32_t>> prices,
                    uint8_t pageKey = 0) {
    peer::NpcGoods good;
    good.itemId = itemId;
    good.count = count;
    good.pageKey = pageKey;
    for (size_t i = 0; i < prices.size(); ++i) {
        good.priceKinds[i] = prices[i].first;
        good.prices[i] = prices[i].second;
    }
    good.priceCount = static_cast<uint8_t>(prices.size());
    return good;
}

std::wstring Msg(const char* key) { return TextTable::Instance()->GetMessage(key); }

class NpcTradeTest : public worldtest::PumpCasesTest {
protected:
    void SetUp() override {
        PumpCasesTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the windows would be built on a half-made scene.
        if (HasFatalFailure()) return;
        worldtest::MakeWindows(kWindows);
        ASSERT_TRUE(windowstest::LoadBaseLayouts(sbase::GetLocalizationRoot()));
        ItemViewUI::GetInstance()->Init();
        shop = NPCTradeUI::GetInstance();
        ASSERT_TRUE(shop->Init());
        // FillBags and the free-slot case reach into the last bag, so the player gets the full
        // number of bags.
        main->SetBagCount(CPlayer::kBagCount);
        merchant = CreateNPC("npc_merchant", module(), kMerchantId, 2.0f, 2.0f);
        ASSERT_NE(merchant, nullptr);
    }
    // The base comes last because it releases the item and text tables and clears the net client.
    void TearDown() override {
        NPCTradeUI::DestroyInstance();
        ItemViewUI::DestroyInstance();
        worldtest::DropWindows(kWindows);
        PumpCasesTest::TearDown();
    }

    // The goods as pages 0, 1 ... of the merchant's shop, and the shop filled with them.
    void Stock(const std::vector<std::vector<peer::NpcGoods>>& pages) {
        std::vector<Bytes> messages;
        for (size_t p = 0; p < pages.size(); ++p)
            messages.push_back(peer::NpcItemData(kMerchantId, static_cast<uint8_t>(p), pages[p]));
        // The pages travel in one batch, page 0 first. A new page 0 starts the shop afresh, so a
        // second Stock in a test replaces the goods instead of adding to them.
        Receive(messages);
    }
    // Hands the shop the event a right click on a cell would raise. Element ids run in hundreds
    // per page, so page 1, index 44 is kFirstCell + 144. The result says whether the shop took the
    // event, not whether it sent a request: a click on an empty cell returns true as well.
    bool RightClick(int32_t page, int32_t index) {
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.guiKind = UI::RClicked;
        event.caller = g_pGUIManager->GetElementById(NPCTradeUI::kFirstCell + page * 100 + index, true);
        return shop->OnEvent(&event);
    }
    // Every slot of the four bags holds an item; the first holds `first`.
    void FillBags(int32_t first, int32_t firstCount) {
        for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag)
            for (int32_t slot = 0; slot < Bag::kSlots; ++slot) {
                ItemData data;
                // Swords do not stack, so once they fill the other slots the room left for potions
                // is what the first stack can still take.
                data.itemId = bag == 0 && slot == 0 ? first : kSword;
                data.count = static_cast<int8_t>(bag == 0 && slot == 0 ? firstCount : 1);
                ItemManager::Instance()->CreateItem(&data, &main->bags[bag].slots[slot]);
            }
    }
    size_t Notices() const { return worldtest::NoticeLines().size(); }

    NPCTradeUI* shop = nullptr;
    CNPC* merchant = nullptr;
};

TEST_F(NpcTradeTest, GoodsShowTheirTabsIconsAndCounts) {
    Stock({{Good(kPotion, 5, {{2, 10}}, 0), Good(kSword, 1, {{2, 120}}, 0)}, {Good(kSword, 1, {{3, 2}}, 1)}});
    EXPECT_EQ(shop->GetFilledPages(), 2);
    // A tab is named by the equip description under its page's key, here 0 and 1; the third page
    // has no goods and so no text.
    EXPECT_EQ(shop->GetTabText(0), TextTable::Instance()->GetEquipDescription("0"));
    EXPECT_EQ(shop->GetTabText(1), TextTable::Instance()->GetEquipDescription("1"));
    EXPECT_EQ(shop->GetTabText(2), L"");
    EXPECT_EQ(shop->GetCellText(0, 0), L"5");
    EXPECT_EQ(shop->GetCellText(0, 1), L"") << "a single good shows no count";
    EXPECT_TRUE(shop->IsCellIconShown(0, 0));
    EXPECT_TRUE(shop->IsCellIconShown(1, 0));
    EXPECT_FALSE(shop->IsCellIconShown(0, 2));

    // A new first page empties what the old pages showed.
    Stock({{Good(kSword, 1, {{2, 120}})}});
    EXPECT_EQ(shop->GetCellText(0, 0), L"");
    EXPECT_FALSE(shop->IsCellIconShown(0, 1));
    EXPECT_FALSE(shop->IsCellIconShown(1, 0));
    EXPECT_EQ(shop->GetTabText(1), L"");
}

// A good costs price times count, and a balance equal to the cost is enough: binding gold at 10
// for a count of 5 needs 50, so 50 passes and 49 fails. A shortage adds one notice naming the
// currency, while an unknown currency fails without one.
TEST_F(NpcTradeTest, EachCurrencyNeedsPriceTimesCount) {
    const struct {
        const char* what;
        uint8_t kind;
        int32_t price;
        uint8_t count;
        int32_t balance;
        const char* notice;  // null: the check passes
    } cases[] = {
        {"binding gold enough", 1, 10, 5, 50, nullptr},
        {"binding gold short", 1, 10, 5, 49, "NotEnoughBindingGold"},
        {"money short", 2, 7, 3, 20, "NotEnoughMoney"},
        {"bijou enough", 3, 2, 1, 2, nullptr},
        {"bijou short", 3, 2, 1, 1, "NotEnoughBijou"},
        {"a price that would wrap in 32 bits", 2, 1000000000, 5, 2000000000, "NotEnoughMoney"},
        {"an unknown currency", 4, 1, 1, 100, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stock({{Good(kPotion, c.count, {{c.kind, c.price}})}});
        main->boundMoney = main->money = main->bijou = c.balance;
        const size_t before = Notices();
        // In the wrapping case 1000000000 * 5 is 5000000000, which 32 bits would cut to 705032704.
        // That is below the balance of 2000000000, so the check fails as expected only if the
        // product is computed wider.
        EXPECT_EQ(shop->CheckMoney(0, 0), c.notice == nullptr);
        const bool noticed = c.notice != nullptr && *c.notice != '\0';
        ASSERT_EQ(Notices(), before + (noticed ? 1 : 0));
        if (noticed) {
            EXPECT_EQ(worldtest::NoticeLines().back(), Msg(c.notice));
        }
    }
}

// Room is measured against the stack limit of 99: a stack of 94 takes five more and ends at 99,
// while one of 95 would need 100.
TEST_F(NpcTradeTest, FullBagsBuyOnlyWhereStacksHaveRoom) {
    Stock({{Good(kPotion, 5, {{2, 1}}), Good(kSword, 1, {{2, 1}})}});
    main->money = 1000;
    const struct {
        const char* what;
        int32_t firstItem;
        int32_t firstCount;
        bool freeSlot;
        int32_t index;
        bool sent;
    } cases[] = {
        {"a partial stack takes the five", kPotion, 94, false, 0, true},
        {"a partial stack too small", kPotion, 95, false, 0, false},
        {"nothing stacks the sword", kPotion, 1, false, 1, false},
        {"one free slot always buys", kPotion, 99, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillBags(c.firstItem, c.firstCount);
        // The free slot lies in the last bag, so the search has to go past three full ones to find
        // it.
        if (c.freeSlot) main->bags[3].ClearSlot(23);
        client.sent.clear();
        const size_t before = Notices();
        EXPECT_TRUE(RightClick(0, c.index));
        EXPECT_EQ(client.sent.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(Notices(), before + (c.sent ? 0 : 1));
        if (!c.sent) {
            EXPECT_EQ(worldtest::NoticeLines().back(), Msg("ItemFull"));
        }
    }
}

TEST_F(NpcTradeTest, ARightClickAsksForTheGoodAndChargesNothing) {
    Stock({{Good(kPotion, 1, {{2, 10}})}, {Good(kPotion, 5, {{2, 10}}), Good(kSword, 1, {{2, 120}})}});
    main->money = 500;
    EXPECT_TRUE(RightClick(1, 1));
    ASSERT_EQ(client.sent.size(), 1u);
    // The request is a 4-byte header of size and type followed by five 4-byte values, 4 + 20 = 24
    // bytes: the merchant, three ones, and the sword's item id.
    std::vector<uint8_t> expected(24, 0);
    const int32_t fields[] = {kMerchantId, 1, 1, 1, kSword};
    const uint16_t header[] = {24, MSG_NPC_SELL};
    std::memcpy(expected.data(), header, sizeof header);
    std::memcpy(expected.data() + 4, fields, sizeof fields);
    EXPECT_EQ(client.sent[0], expected);
    EXPECT_EQ(main->money, 500);

    // The 45th cell of a page of two goods, and a page the NPC lacks.
    EXPECT_TRUE(RightClick(1, 44));
    EXPECT_TRUE(RightClick(3, 0));
    EXPECT_EQ(client.sent.size(), 1u);
}

// Each price of the good is multiplied by the granted count: 5 potions at 10 money and 1 bijou
// take 50 and 5. Binding gold is not among the potion's prices and stays at 300 until the sword
// takes 120 of it, leaving 180.
TEST_F(NpcTradeTest, AGrantChargesEachCurrencyWithOneNoticeEach) {
    Stock({{Good(kPotion, 5, {{2, 10}, {3, 1}}), Good(kSword, 1, {{1, 120}})}});
    main->money = 100;
    main->bijou = 10;
    main->boundMoney = 300;
    const size_t before = Notices();
    Receive(peer::NpcSell(kMerchantId, 0, 0, 5));
    EXPECT_EQ(main->money, 50);
    EXPECT_EQ(main->bijou, 5);
    EXPECT_EQ(main->boundMoney, 300);
    const std::vector<std::wstring> notices = worldtest::NoticeLines();
    ASSERT_EQ(notices.size(), before + 2);
    TextTable* texts = TextTable::Instance();
    const ItemRecord& potion = merchant->goods[0][0];
    const std::wstring bought = Msg("BuyFormNPC") + L"[" + texts->GetEquipName(potion.base->nameKey.c_str()) +
                                L"]*5\uFF0C" + Msg("Consume") + L" ";
    EXPECT_EQ(notices[before], bought + L"50 " + Msg("Money")) << "a consumable carries no level name";
    EXPECT_EQ(notices[before + 1], bought + L"5 " + Msg("Bijou"));

    // The sword is named with its level's name from the item colours.
    Receive(peer::NpcSell(kMerchantId, 0, 1, 1));
    EXPECT_EQ(main->boundMoney, 180);
    const ItemRecord& sword = merchant->goods[0][1];
    const BaseColorEntry* level = ItemViewUI::Find()->GetBaseColor(sword.level);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(worldtest::NoticeLines().back(), Msg("BuyFormNPC") + L"[" + level->BaseName + L" " +
                                                   texts->GetEquipName(sword.base->nameKey.c_str()) +
                                                   L"]*1\uFF0C" + Msg("Consume") + L" 120 " +
                                                   Msg("BindingGold"));
}

TEST_F(NpcTradeTest, AGrantNamingNoCurrentGoodChargesNothing) {
    Stock({{Good(kPotion, 5, {{2, 10}})}});
    main->money = 100;
    const size_t before = Notices();
    // The grants miss in three ways: index 7 on a page of one good, page 2 when only page 0 is
    // filled, and a negative page.
    Receive({peer::NpcSell(kMerchantId, 0, 7, 5), peer::NpcSell(kMerchantId, 2, 0, 5),
             peer::NpcSell(kMerchantId, -1, 0, 5)});
    // Calling the window directly passes over the message handler, so the window has to turn down
    // an absent good by itself.
    shop->OnBought(1, 0);
    shop->OnBought(0, 4);
    EXPECT_EQ(main->money, 100);
    EXPECT_EQ(Notices(), before);
    EXPECT_EQ(shop->GetLastBought().page, -1);

    // A grant of another NPC's goods is not the shown shop's to charge.
    CNPC* other = CreateNPC("npc_scribe", module(), kMerchantId + 1, -2.0f, 2.0f);
    ASSERT_NE(other, nullptr);
    Receive({peer::NpcItemData(kMerchantId + 1, 0, {Good(kPotion, 5, {{2, 10}})}),
             peer::NpcItemData(kMerchantId, 0, {Good(kPotion, 5, {{2, 10}})}),
             peer::NpcSell(kMerchantId + 1, 0, 0, 5)});
    // The merchant's page arrived after the scribe's, so the shop shows the merchant when the
    // scribe's grant comes. Charging that grant would have taken 50 of the 100.
    EXPECT_EQ(shop->GetFilledNpc(), kMerchantId);
    EXPECT_EQ(main->money, 100);
}

}  // namespace
