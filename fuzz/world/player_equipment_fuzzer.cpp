// A player's equipment and level from server data: item descriptions (ItemBaseAttribute.xml),
// then the 40-byte item entries of a player's information put on one by one, the glows renewed
// after each, and a level-up message. What is worn must stay what the totals hold, and HP and
// MP within their maxima.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/item_data.h"
#include "data/item_manager.h"
#include "support/scratch_data_root.h"
#include "world/player.h"

namespace {

bool SameWholeTotals(const AttributeTotals& a, const AttributeTotals& b) {
    return a.MaxHP == b.MaxHP && a.MaxMP == b.MaxMP && a.AttackA == b.AttackA && a.DefenceA == b.DefenceA &&
           a.Hit == b.Hit && a.Miss == b.Miss && a.AddMagicAk == b.AddMagicAk &&
           a.AddMagicRec == b.AddMagicRec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 3);
    const std::string path = fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", parts[0]);
    ItemManager* manager = ItemManager::Instance();
    manager->LoadItemBases(path.c_str());
    {
        CPlayer player;
        player.maxHp = 100;
        player.maxMp = 50;
        player.hp = 100;
        player.mp = 50;
        std::string_view entries = parts[1];
        while (entries.size() >= sizeof(ItemData)) {
            ItemData item;
            std::memcpy(&item, entries.data(), sizeof item);
            entries.remove_prefix(sizeof item);
            player.EquipItemById(item);
            player.UpdateWeaponPrefix();
            player.UpdateWeaponEffect(CPlayer::kGlowApply);
            player.UpdateEquipEffect(CPlayer::kGlowApply);
            AttributeTotals worn;
            for (int32_t position = 0; position < kEquipPositions; ++position) {
                ItemRecord* record = player.GetEquipment(position);
                if (record->base != nullptr) record->ApplyAttributes(worn);
            }
            if (!SameWholeTotals(worn, player.attributes)) __builtin_trap();
            if (player.hp > player.maxHp || player.mp > player.maxMp) __builtin_trap();
        }
        SetPlayerLevelUp(reinterpret_cast<const uint8_t*>(parts[2].data()), parts[2].size(), &player);
        if (player.hp < 0 || player.hp > player.maxHp || player.mp < 0 || player.mp > player.maxMp)
            __builtin_trap();
    }
    ItemManager::Release();
    return 0;
}
