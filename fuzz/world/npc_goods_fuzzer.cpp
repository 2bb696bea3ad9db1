// An NPC's shop from server data: item descriptions (ItemBaseAttribute.xml), then goods
// messages one after another, each a page byte, a count byte, a length byte and that many bytes
// of 28-byte entries. The shop never holds more than four pages of 32 goods, and no price list
// more than three components.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/item_manager.h"
#include "support/scratch_data_root.h"
#include "world/npc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    const std::string path = fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", parts[0]);
    ItemManager::Instance()->LoadItemBases(path.c_str());
    {
        CNPC npc;
        std::string_view messages = parts[1];
        while (messages.size() >= 3) {
            const auto page = static_cast<int8_t>(messages[0]);
            const auto count = static_cast<int8_t>(messages[1]);
            const size_t length =
                std::min<size_t>(static_cast<uint8_t>(messages[2]) * 4u, messages.size() - 3);
            CNPC::SetTradeItems(&npc, reinterpret_cast<const uint8_t*>(messages.data() + 3), length, page,
                                count);
            messages.remove_prefix(3 + length);
            if (npc.goods.size() > CNPC::kGoodsPages) __builtin_trap();
            for (const ItemVector& goods : npc.goods) {
                if (goods.size() > CNPC::kGoodsPerPage) __builtin_trap();
                for (const ItemRecord& record : goods)
                    if (record.shopPriceCount > 3) __builtin_trap();
            }
        }
    }
    ItemManager::Release();
    return 0;
}
