// The item mall's catalogue and the guild goods from server messages: the input is a run of
// catalogue pages, guild pages, discounts and purchase answers, each cut at its size field, read
// by their handlers into the mall. Whatever arrives, the catalogue holds at most seven pages of at
// most sixteen goods, the guild goods at most as many, a selection names a good or nothing, and
// the player's bijou and money never grow from a purchase.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/module_switch.h"
#include "handlers/mall_cases.h"
#include "platform/net/net_packet.h"
#include "protocol/message_id.h"
#include "state/scene_registry.h"
#include "support/message_stream.h"
#include "windows/items/mall.h"
#include "world/player.h"

namespace {

constexpr uint16_t kMallTypes[] = {MSG_MALL_ITEMDATA, MSG_MALL_SELL, MSG_ASSOCIATION_ITEMDATA,
                                   MSG_ASSOCIATION_SELL, MSG_ASSOCIATIONDISCOUNT};

void Read(const NetPacket& packet) {
    switch (packet.GetType()) {
        case MSG_MALL_ITEMDATA:
            OnMallItemData(packet);
            break;
        case MSG_MALL_SELL:
            OnMallSell(packet);
            break;
        case MSG_ASSOCIATION_ITEMDATA:
            OnAssociationItemData(packet);
            break;
        case MSG_ASSOCIATION_SELL:
            OnAssociationSell(packet);
            break;
        default:
            OnAssociationDiscount(packet);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPlayer player;
    player.SetBagCount(CPlayer::kBagCount);
    player.bijou = 1000000;
    player.money = 1000000;
    MainPlayer = &player;
    g_nCurModuleID = MODULE_MAIN;
    CMall* mall = CMall::GetInstance();
    fuzzsupport::ForEachMessage(data, size, kMallTypes, [&](std::vector<uint8_t>& bytes) {
        const int32_t bijou = player.bijou;
        const int32_t money = player.money;
        const NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        Read(packet);
        mall->SelectCell(bytes.size() > 4 ? bytes[4] : 0, bytes.size() > 8 ? bytes[8] : 0);
        mall->SelectAssociationCell(bytes.size() > 8 ? bytes[8] : 0);
        mall->BuildMarket();
        if (mall->GetCatalogue().size() > static_cast<size_t>(CMall::kCategories)) __builtin_trap();
        for (const auto& page : mall->GetCatalogue())
            if (page.size() > static_cast<size_t>(CMall::kPageGoods)) __builtin_trap();
        if (mall->GetSelectedPage() >= 0 &&
            !mall->FindGood(mall->GetSelectedPage(), mall->GetSelectedIndex()))
            __builtin_trap();
        if (mall->GetAssociationGoods().size() > static_cast<size_t>(CMall::kCategories * CMall::kPageGoods))
            __builtin_trap();
        const int32_t chosen = mall->GetAssociationSelected();
        if (chosen < -1 || chosen >= static_cast<int32_t>(mall->GetAssociationGoods().size()))
            __builtin_trap();
        if (player.bijou > bijou || player.money > money || player.bijou < 0 || player.money < 0)
            __builtin_trap();
    });
    CMall::DestroyInstance();
    for (Bag& bag : player.bags)
        for (ItemRecord& record : bag.slots) record = ItemRecord();
    MainPlayer = nullptr;
    return 0;
}
