// What a click, a right click, a drop or a hot key does on a slot of the skill bar: the cursor's
// thing is placed (or two slots swap), else the slot's skill or item is used.
#include "data/item_base.h"
#include "data/item_record.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_approach.h"
#include "windows/status/revive_ui.h"
#include "world/combat.h"
#include "world/player.h"

namespace {

bool SkillBarCoolsDown(const SpellManager& spells, int32_t skillId) {
    return !spells.IsCoolDownOver(skillId);
}

}  // namespace

void NewSkillUI::UseSlot(size_t slot) {
    if (slot >= kSlotCount) return;
    // While the revive window is shown the slot ignores everything, drops included.
    if (const ReviveUI* revive = ReviveUI::Find(); revive && revive->IsShown()) return;
    // Comes before any use: when the cursor's thing was taken or refused, the same click must not
    // also fire the slot.
    if (DropOnSlot(slot)) return;
    // An item slot holds its item's skill too, so a slot counts as a skill slot only when it has
    // no item.
    if (slotItems[slot] == -1 && slotSkills[slot] != -1)
        UseSkillSlot(slot);
    else
        UseItemSlot(slot);
}

bool NewSkillUI::DropOnSlot(size_t slot) {
    HandUI* hand = HandUI::Find();
    SpellManager* spells = SpellManager::Instance();
    if (!hand || !spells) return false;
    switch (hand->GetSourceKind()) {
        case HandUI::BagItem: {
            const ItemRecord* item = hand->GetItem();
            // An item that cannot be used is not placed. The false lets UseSlot go on and use what
            // the slot already holds.
            if (!item || !item->base || !item->base->use) return false;
            const int32_t skillId = item->base->skill;
            // A refusal still returns true, so the slot is not used; the cursor keeps the item and
            // the slot its content.
            if (SkillBarCoolsDown(*spells, skillId)) {
                ShowSkillNotice("Skill06");
                return true;
            }
            const ItemBase& base = *item->base;
            // ClearSlot writes -1 to both arrays, so the new pair is stored after it.
            ClearSlot(slot);
            slotSkills[slot] = skillId;
            slotItems[slot] = base.id;
            ShowItemIcon(slot, base);
            hand->Clear();
            // ClearSlot emptied the text, so the count is written anew here; an item with none
            // left in the bags empties the slot again.
            UpdateItemCounts();
            return true;
        }
        case HandUI::WindowSkill: {
            const int32_t skillId = hand->GetSkillId();
            if (SkillBarCoolsDown(*spells, skillId)) {
                ShowSkillNotice("Skill06");
                return true;
            }
            ClearSlot(slot);
            slotSkills[slot] = skillId;
            ShowSkillIcon(slot, skillId);
            hand->Clear();
            UpdateItemCounts();
            return true;
        }
        case HandUI::GodSkill:
            // A shortcut from the god-skill bar is not accepted, yet it counts as handled: the
            // cursor keeps it and the slot is not used.
            return true;
        case HandUI::BarShortcut: {
            const int32_t from = hand->GetShortcutSlot();
            if (from < 0 || static_cast<size_t>(from) >= kSlotCount) return false;
            const auto source = static_cast<size_t>(from);
            // Dropped back on its own slot, the shortcut changes nothing and the slot is not used.
            if (source == slot) return true;
            const int32_t skillId = hand->GetSkillId();
            // The swap moves the pairs but not the coolDowns entries. Both skills must therefore
            // be ready, or a running sweep would stay on a slot whose skill has moved away.
            if ((slotSkills[slot] != -1 && SkillBarCoolsDown(*spells, slotSkills[slot])) ||
                (skillId != -1 && SkillBarCoolsDown(*spells, skillId))) {
                ShowSkillNotice("Skill06");
                return true;
            }
            // The cursor's copy is what was taken; the bar's own copy may have changed since.
            const int32_t displacedSkill = slotSkills[slot];
            const int32_t displacedItem = slotItems[slot];
            // The displaced pair was saved above because these lines overwrite it. With skill 20
            // dragged from slot 5 onto slot 2 holding skill 10, slot 2 ends with 20 and slot 5
            // with 10.
            slotSkills[slot] = skillId;
            slotItems[slot] = hand->GetItemId();
            slotSkills[source] = displacedSkill;
            slotItems[source] = displacedItem;
            ShowPairIcon(slot);
            ShowPairIcon(source);
            hand->Clear();
            // The count texts did not move with the items, so they are worked out again for the
            // swapped slots.
            UpdateItemCounts();
            return true;
        }
        default:
            return false;
    }
}

void NewSkillUI::UseSkillSlot(size_t slot) {
    CPlayer* player = MainPlayer;
    SpellManager* spells = SpellManager::Instance();
    if (!player || !spells) return;
    const int32_t skillId = slotSkills[slot];
    if (SkillBarCoolsDown(*spells, skillId)) {
        ShowSkillNotice("Skill06");
        return;
    }
    // Only the out-of-range answer is handled; other results are dropped. No sweep is started
    // here, unlike in UseItemSlot.
    if (player->UseSkill(player->GetTarget(), skillId, nullptr) == CGameObject::kSkillOutOfRange)
        ApproachForSkill(*player, skillId, spells->GetSkillControlerInfo(skillId)->record);
}

void NewSkillUI::UseItemSlot(size_t slot) {
    SpellManager* spells = SpellManager::Instance();
    if (!spells) return;
    const int32_t skillId = slotSkills[slot];
    // An item waits for IsSecondElapsed as well as for its skill's cool-down; a skill slot has
    // only the second wait.
    if (!spells->IsSecondElapsed() || SkillBarCoolsDown(*spells, skillId)) {
        ShowSkillNotice("Skill06");
        return;
    }
    ItemBagsUI* bags = ItemBagsUI::Find();
    // The item is used first, so a failed use starts no cool-down. An item without a skill has
    // none to start and ends here, before MarkTick.
    if (!bags || !bags->UseItemById(slotItems[slot]) || skillId == -1) return;
    // The cool-down is kept in three places, the bar's sweep, the spell manager and the bags, and
    // they are started together to stay in step.
    RestartCoolDown(skillId);
    spells->StartCoolDown(skillId, SpellManager::kWholeCoolingTime);
    bags->StartItemCooldown(skillId);
    spells->MarkTick();
}
