// The bags window's use, wear and sale of an item, its cool-down sweeps and the scripts' potions.
#include <cstdint>

#include "data/item_base.h"
#include "data/text_table.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "protocol/message_id.h"
#include "protocol/move_item_request.h"
#include "protocol/request.h"
#include "protocol/sell_request.h"
#include "protocol/use_item_request.h"
#include "state/scene_registry.h"
#include "ui/gui_tab_bar.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/combat.h"
#include "world/player.h"

namespace {

// Serves both as the length of the short sweep and as the limit below which an icon takes it, so
// an icon with more time left keeps its own sweep.
constexpr float kBagsCommonSweepSeconds = 1.0f;

// A window that was never made counts as closed, so callers need no null test of their own.
template <class Window>
bool IsBagsUseWindowShown() {
    const Window* window = Window::Find();
    return window && window->IsShown();
}

// A use waits while the player deals with items in another window.
bool BagsItemWindowOpen() {
    return IsBagsUseWindowShown<StorageUI>() || IsBagsUseWindowShown<NPCTradeUI>() ||
           IsBagsUseWindowShown<TradeUI>() || IsBagsUseWindowShown<StallSellUI>() ||
           IsBagsUseWindowShown<ItemCounterUI>();
}

// The skill's cooling time in whole seconds, 0 when the skill is unknown.
int32_t BagsCoolingSeconds(int32_t skillId) {
    // The lookup may give no set, or a set without a record. Both end as 0, which callers use as a
    // sweep of no length.
    SkillControlerInfo* set = GetSkillControler(skillId, MainPlayer);
    return set && set->record ? set->record->coolingTime : 0;
}

// The duration is set before the start so that the sweep runs with the new length. An icon that is
// not to be shown is still started, so its time runs on while its bag is out of view.
void SweepBagsIcon(CoolDownIcon& icon, float seconds, bool shown) {
    icon.SetDuration(seconds);
    icon.Start(0);
    if (shown) icon.Show();
}

// The bars that hold the item's skill start its cool-down with the item's use.
void StartBagsBarCoolDowns(int32_t skillId) {
    if (NewSkillUI* bar = NewSkillUI::Find())
        bar->StartCoolDown(SpellManager::kWholeCoolingTime, skillId, false);
    if (AutoFightUI* fight = AutoFightUI::Find())
        fight->StartCoolDown(SpellManager::kWholeCoolingTime, skillId, false);
    // This bar has a single slotSkill, so the match is tested here, whereas the two bars above are
    // handed the skill id.
    if (NewGodSkillUI* godBar = NewGodSkillUI::Find(); godBar && godBar->slotSkill == skillId)
        SweepBagsIcon(godBar->coolDown, static_cast<float>(BagsCoolingSeconds(skillId)), true);
}

// Holds no state and looks the window up again at each call, so scripts may call it before the
// bags window is made: the search then gives -1 and the other calls do nothing.
class BagsScriptPieceImpl : public UI::IScriptBags {
public:
    int32_t FindItemByType(int32_t lower, int32_t upper) override {
        ItemBagsUI* bags = ItemBagsUI::Find();
        return bags ? bags->FindItemInIdRange(lower, upper) : -1;
    }
    void UseRemedy(int32_t slot) override {
        if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->UseRemedy(slot);
    }
    void NoteRemedy(int32_t kind, bool found) override {
        if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->NoteRemedy(kind, found);
    }
};

}  // namespace

// True means that the request was sent, not that the server agreed. The checks come first, and the
// item is locked only once they have all passed, so a refusal leaves no lock behind.
bool ItemBagsUI::UseItem(ItemRecord* item, int32_t bag, int32_t slot) {
    CPlayer* player = MainPlayer;
    // Requiring ITEM_FREE also stops a second request for an item whose first one is still waiting
    // for its answer.
    if (player == nullptr || item == nullptr || item->base == nullptr || item->state != ITEM_FREE)
        return false;
    if ((bag == -1 && slot == -1) || player->state == STATE_CAST || BagsItemWindowOpen() ||
        player->trade.state != Trade::kStateNone)
        return false;
    if (!player->UseItem(item)) return false;
    const int32_t skill = item->base->skill;
    // An item needs both the use flag and a skill to count here. With skill -1 it skips the
    // one-second wait, the sweeps and the tick mark below.
    const bool skillUse = item->base->use && skill != -1;
    SpellManager* spells = SpellManager::Existing();
    if (skillUse && spells != nullptr && !spells->IsSecondElapsed()) {
        ShowSkillNotice("Skill06");
        return false;
    }
    // The lock is set before Refresh, so the redraw already finds the item waiting.
    AwaitUseAnswer(*item, bag, slot);
    MsgUseOrEquipItem request = MakeRequest<MsgUseOrEquipItem>(MSG_USEOREQUIP_ITEM);
    request.bag = static_cast<int16_t>(bag);
    request.slot = static_cast<int16_t>(slot);
    SendRequest(request);
    if (HandUI* hand = HandUI::Find()) hand->Clear();
    Refresh();
    if (!skillUse) return true;
    // The cool-downs start with the request and do not wait for the server's answer.
    StartBagsBarCoolDowns(skill);
    StartItemCooldown(skill);
    // Starts the second that IsSecondElapsed tests above; without it the next skill item would not
    // be held back.
    if (spells != nullptr) spells->MarkTick();
    return true;
}

// Sends its own request instead of going through UseItem, so it starts no sweep, leaves the
// cursor's item alone and marks no tick.
bool ItemBagsUI::UseItemById(int32_t itemId) {
    CPlayer* player = MainPlayer;
    if (player == nullptr || player->status.BlocksItems()) return false;
    int32_t bag = -1;
    int32_t slot = -1;
    // The search also gives the position, because the request names the item by bag and slot, not
    // by id.
    ItemRecord* item = player->FindItemById(itemId, &bag, &slot);
    // The same message serves for using and wearing, so the use flag is what keeps this path from
    // wearing equipment.
    if (item == nullptr || item->base == nullptr || !item->base->use || !player->UseItem(item)) return false;
    AwaitUseAnswer(*item, bag, slot);
    MsgUseOrEquipItem request = MakeRequest<MsgUseOrEquipItem>(MSG_USEOREQUIP_ITEM);
    request.bag = static_cast<int16_t>(bag);
    request.slot = static_cast<int16_t>(slot);
    SendRequest(request);
    Refresh();
    return true;
}

// The tests here end silently, before anything is locked or sent. An item of level 30 passes for a
// player of level 30, one of level 31 does not, and a slot type beyond EquipSlotPet is refused.
void ItemBagsUI::MoveItem(ItemRecord* item, int32_t position, int32_t bag, int32_t slot) {
    CPlayer* player = MainPlayer;
    if (player == nullptr || item == nullptr || item->base == nullptr || player->state == STATE_CAST) return;
    const ItemBase& base = *item->base;
    if (item->level > static_cast<int32_t>(player->level) || base.slotType > EquipSlotPet) return;
    // Only the stylish slot is tested for sex and faction here; -1 in either field means no
    // restriction.
    if (base.slotType == EquipSlotStylish && ((base.sexBind != -1 && base.sexBind != player->sex) ||
                                              (base.camp != -1 && base.camp != player->faction)))
        return;
    AwaitUseAnswer(*item, bag, slot);
    SendMoveItem(position, -1, bag, slot);
    if (HandUI* hand = HandUI::Find()) hand->Clear();
    Refresh();
    CloseForge();
}

// Does nothing unless the NPC shop is showing and the item is free, so an item waiting for another
// answer cannot be sold as well.
void ItemBagsUI::SellItem(ItemRecord* item, int32_t bag, int32_t slot) {
    if (item == nullptr || item->base == nullptr || item->state != ITEM_FREE ||
        !IsBagsUseWindowShown<NPCTradeUI>())
        return;
    MsgSell request = MakeRequest<MsgSell>(MSG_SELL);
    request.bag = static_cast<int16_t>(bag);
    request.slot = static_cast<int16_t>(slot);
    SendRequest(request);
    // With this state both UseItem and a second SellItem refuse the item, since they ask for
    // ITEM_FREE.
    item->state = ITEM_FOR_SALE;
    Refresh();
}

void ItemBagsUI::CloseForge() {
    if (EquipForgeUI* forge = EquipForgeUI::Find()) {
        forge->Reset();
        forge->Show(false);
    }
}

void ItemBagsUI::StartItemCooldown(int32_t skillId) {
    const CPlayer* player = MainPlayer;
    if (skillId == -1 || player == nullptr) return;
    const auto coolingTime = static_cast<float>(BagsCoolingSeconds(skillId));
    // Only the icons of the selected tab are shown; without a tab bar, bag 0 is taken as selected.
    const int32_t activeBag = bagTabs_.Get() ? bagTabs_.Get()->GetActiveTab() : 0;
    for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag) {
        if (player->bags[bag].enabled == 0) continue;
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) {
            const ItemBase* base = player->bags[bag].slots[slot].base;
            // Skips 0 as well as -1, so items without a skill get no sweep.
            if (base == nullptr || base->skill <= 0) continue;
            // The flat index runs through the bags in order: bag 2, slot 5 is 2 * 24 + 5 = 53.
            CoolDownIcon& icon = coolDowns[static_cast<size_t>(bag * Bag::kSlots + slot)];
            if (base->skill == skillId)
                SweepBagsIcon(icon, coolingTime, bag == activeBag);
            else if (icon.HasLessLeftThan(kBagsCommonSweepSeconds))
                SweepBagsIcon(icon, kBagsCommonSweepSeconds, bag == activeBag);
        }
    }
}

// The lowest flat index wins. The upper bound is excluded: for 100 and 110, id 109 matches and 110
// does not. Locked items are found too, and UseItem is what refuses them.
int32_t ItemBagsUI::FindItemInIdRange(int32_t lower, int32_t upper) const {
    const CPlayer* player = MainPlayer;
    if (player == nullptr) return -1;
    for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag) {
        const Bag& owned = player->bags[bag];
        if (owned.enabled == 0) continue;
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) {
            const ItemBase* base = owned.slots[slot].base;
            if (base != nullptr && base->id >= lower && base->id < upper) return bag * Bag::kSlots + slot;
        }
    }
    return -1;
}

void ItemBagsUI::UseRemedy(int32_t index) {
    CPlayer* player = MainPlayer;
    // The index comes from a script and may be the -1 of a search that found nothing.
    if (player == nullptr || index < 0 || index >= static_cast<int32_t>(kSlotCount)) return;
    // Undoes the flat index: 53 gives bag 2 and slot 5.
    const int32_t bag = index / Bag::kSlots;
    const int32_t slot = index % Bag::kSlots;
    ItemRecord* item = player->GetBagItem(bag, slot);
    if (item == nullptr || item->base == nullptr || item->base->skill == -1) return;
    SpellManager* spells = SpellManager::Existing();
    // Without a spell manager this test is skipped, and UseItem's own checks still decide.
    if (spells != nullptr && !spells->IsCoolDownOver(item->base->skill)) return;
    UseItem(item, bag, slot);
}

void ItemBagsUI::NoteRemedy(int32_t kind, bool found) {
    if (kind != kHealingRemedy && kind != kManaRemedy) return;
    bool& told = remedyMissingTold_[kind == kHealingRemedy ? 0 : 1];
    // A find clears the flag and a repeated miss leaves it set, both without a notice. For miss,
    // miss, find, miss, only the first and the last miss get past this point.
    if (found || told) {
        told = !found;
        return;
    }
    // Set before the notice window is looked up, so the miss counts as told even when that window
    // does not exist.
    told = true;
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(
            PERSONAL_MSG_OTHER,
            TextTable::Instance()->GetMessage(kind == kHealingRemedy ? "NoHealRemedy" : "NoManaRemedy"));
}

UI::IScriptBags* BagsScriptPiece() {
    // One shared object that lasts until the program ends; the caller must not delete it.
    static BagsScriptPieceImpl piece;
    return &piece;
}
