// The pump's stall, trade and mall cases as the server sends their messages: the input is a run
// of messages, each cut at its size field (or at the end of the input), its type folded onto the
// cases' fourteen types, pumped in order through a dispatcher that holds the pump's cases (the
// pump's minimum-size check included). The scene holds the main player and another player; the
// main player's bags hold a few items, some locked for its stall. After every message each
// trade counts exactly its filled slots, offers only items of the item table and has no partner
// but the other player; each stall offer points at its owner's bag or viewed records; titles
// stay within the stall's limit; the bags hold only counted items of the item table; and the mall
// window keeps only pages and discounts within its bounds. The players are reset after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_manager.h"
#include "handlers/pump_cases.h"
#include "platform/net/net_client.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "support/message_stream.h"
#include "support/pump_client.h"
#include "support/scratch_data_root.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/mall.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

constexpr uint16_t kStallTradeTypes[] = {MSG_STALL,
                                         MSG_STALLADDITEM,
                                         MSG_STALLDELITEM,
                                         MSG_STALLITEM,
                                         MSG_STALLBUYITEM,
                                         MSG_TRADE,
                                         MSG_TRADE_MONEY,
                                         MSG_TRADE_ITEM,
                                         MSG_TRADE_REMOVEITEM,
                                         MSG_MALL_ITEMDATA,
                                         MSG_ASSOCIATION_ITEMDATA,
                                         MSG_MALL_SELL,
                                         MSG_ASSOCIATION_SELL,
                                         MSG_ASSOCIATIONDISCOUNT};
constexpr int32_t kStallTradeMainId = 1;
constexpr int32_t kStallTradeOtherId = 300;

// A potion that stacks to 99, a blade and a ring.
constexpr char kStallTradeItems[] =
    "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<ItemBaseAttribute>\r\n<Goods>\r\n"
    "<Potion ID=\"4001\" Type=\"consume item\" Overlap=\"99\" />\r\n"
    "<Blade ID=\"1004\" Type=\"weapon\" Equip=\"1\" Hand=\"1\" />\r\n"
    "<Ring ID=\"3001\" Type=\"ring\" Equip=\"1\" />\r\n</Goods>\r\n</ItemBaseAttribute>\r\n";

fuzzsupport::PumpClient g_stallTradeClient;
MessageDispatcher g_stallTradeDispatcher;
CPlayer* g_otherTrader = nullptr;

void SetUpStallTradeScene() {
    ItemManager::Instance()->LoadItemBases(
        fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", kStallTradeItems).c_str());
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(kStallTradeMainId, "me", 0.0f, 0.0f, 1);
    g_otherTrader = registry.AddPlayer(kStallTradeOtherId, "other", 3.0f, 0.0f, 0);
    CSpecialMsgUI::GetInstance();
    ItemBagsUI::GetInstance();
    TradeUI::GetInstance();
    StallSellUI::GetInstance();
    StallBuyUI::GetInstance();
    HandUI::GetInstance();
    CMall::GetInstance();
    InstallPumpCases(g_stallTradeDispatcher);
    g_pNetClient = &g_stallTradeClient;
    // The client's shutdown deletes these; here the end of the process does.
    std::atexit([] {
        g_pNetClient = nullptr;
        for (CPlayer* player : {MainPlayer, g_otherTrader}) {
            player->trade.Clear();
            player->stall.Clear();
        }
        ReleaseShownTradeItems();
        GetMainModule().registry.ReleaseAll();
        CSpecialMsgUI::DestroyInstance();
        ItemBagsUI::DestroyInstance();
        TradeUI::DestroyInstance();
        StallSellUI::DestroyInstance();
        StallBuyUI::DestroyInstance();
        HandUI::DestroyInstance();
        CMall::DestroyInstance();
        ItemManager::Release();
    });
}

// Both players as every input finds them: no trade, no stall; the main player with a potion
// stack and a blade free, and a ring and a second stack locked for its stall.
void ResetTraders() {
    for (CPlayer* player : {MainPlayer, g_otherTrader}) {
        player->trade.Clear();
        player->stall.Clear();
        player->stall.open = 0;
        player->money = 1000;
        player->bijou = 50;
        player->SetBagCount(CPlayer::kBagCount);
        for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag)
            for (int32_t slot = 0; slot < Bag::kSlots; ++slot) player->GetBagItem(bag, slot)->Clear();
    }
    const struct {
        int32_t bag, slot, id, count, state;
    } kept[] = {{0, 0, 4001, 40, ITEM_FREE},
                {0, 1, 1004, 1, ITEM_FREE},
                {1, 2, 3001, 1, ITEM_ON_STALL},
                {3, 23, 4001, 99, ITEM_ON_STALL}};
    for (const auto& k : kept) {
        ItemRecord* record = MainPlayer->GetBagItem(k.bag, k.slot);
        CreateItemRecord(k.id, -1, -1, -1, -1, -1, 1, 1, static_cast<int8_t>(k.count), record);
        record->state = k.state;
    }
}

bool IsKnownItem(const ItemRecord& record) {
    return record.base != nullptr && ItemManager::Instance()->FindItemBase(record.base->id) == record.base;
}

bool IsBagRecord(const CPlayer& player, const ItemRecord* record) {
    for (const Bag& bag : player.bags)
        for (const ItemRecord& slot : bag.slots)
            if (&slot == record) return true;
    return false;
}

void CheckTrader(const CPlayer& player) {
    int32_t filled = 0;
    for (const ItemRecord* item : player.trade.items) {
        if (item == nullptr) continue;
        ++filled;
        if (!IsKnownItem(*item)) __builtin_trap();
    }
    if (filled != player.trade.itemCount) __builtin_trap();
    const CPlayer* partner = player.trade.Partner();
    if (partner != nullptr && partner != MainPlayer && partner != g_otherTrader) __builtin_trap();
    if (partner == &player) __builtin_trap();

    const Stall& stall = player.stall;
    if (stall.name.size() >= Stall::kTitleLimit) __builtin_trap();
    for (const StallSlot& offer : stall.slots) {
        if (offer.item == nullptr) continue;
        const bool viewed = offer.item >= stall.viewedItems && offer.item < stall.viewedItems + Stall::kSlots;
        if (!viewed && !IsBagRecord(player, offer.item)) __builtin_trap();
    }
    for (const Bag& bag : player.bags)
        for (const ItemRecord& record : bag.slots)
            if (record.base != nullptr && (!IsKnownItem(record) || record.count < 1)) __builtin_trap();
}

void CheckMall() {
    const CMall& mall = *CMall::Find();
    if (mall.GetAssociationGoods().size() > static_cast<size_t>(CMall::kCategories * CMall::kPageGoods))
        __builtin_trap();
    if (mall.GetCatalogue().size() > static_cast<size_t>(CMall::kCategories)) __builtin_trap();
    for (const auto& page : mall.GetCatalogue())
        if (page.size() > static_cast<size_t>(CMall::kPageGoods)) __builtin_trap();
    if (mall.GetAssociationDiscounts().size() > 256) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MainPlayer) SetUpStallTradeScene();
    ResetTraders();
    g_nCurModuleID = MODULE_MAIN;
    fuzzsupport::ForEachMessage(data, size, kStallTradeTypes, [](std::vector<uint8_t>& bytes) {
        g_stallTradeClient.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        if (PumpNetMessages(&g_stallTradeClient, g_stallTradeDispatcher) != 0) __builtin_trap();
        CheckTrader(*MainPlayer);
        CheckTrader(*g_otherTrader);
        CheckMall();
    });
    return 0;
}
