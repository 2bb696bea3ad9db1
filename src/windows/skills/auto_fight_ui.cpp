/*
 * Chooses, checks and uses the slots during automatic fighting, and keeps their cool-down sweeps
 * current. NextSkillSlot picks a slot, CanUseSlot tells whether it is worth trying, and UseSlot
 * casts its skill or hands an item slot to UseItemSlot; CheckLeave runs the last two for the leave
 * slot. They share slotSkills and slotItems, where an item id other than -1 marks an item slot
 * even though a skill id stands beside it. Events for learnt skills and started cool-downs change
 * the same slots from outside.
 */
#include "windows/skills/auto_fight_ui.h"

#include "data/item_base.h"
#include "data/text_table.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "state/main_module_state.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/shortcut_icon.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_approach.h"
#include "world/combat.h"
#include "world/player.h"

namespace {

// The remedies the leave options watch: item ids [lower, upper).
constexpr int32_t kAutoFightHealRemedies[2] = {4000, 4030};
// The ranges meet without overlapping: item 4029 is still a heal remedy and 4030 is the first mana
// one.
constexpr int32_t kAutoFightManaRemedies[2] = {4030, 4060};

// The skill's record, loaded from the magic table on first use; null when it cannot be.
const SkillRecord* AutoFightLoadedSkill(int32_t skillId, CPlayer& player) {
    const SkillControlerInfo* skill = GetSkillControler(skillId, &player);
    return skill != nullptr ? skill->record : nullptr;
}

// The common cool-down of the skill's kind has run out: kind 0 has one, kinds 1 and 2 share the
// other, and any other kind never waits.
bool AutoFightCommonCoolDownOver(const SkillRecord& record, const CPlayer& player) {
    if (record.kind == 0) return player.kindZeroCoolDown <= 0.0f;
    if (record.kind == 1 || record.kind == 2) return player.otherKindsCoolDown <= 0.0f;
    return true;
}

// One matching item in an enabled bag is enough. Disabled bags are passed over, so remedies lying
// in them do not keep the player fighting.
bool AutoFightBagsHold(const CPlayer& player, const int32_t (&range)[2]) {
    for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag) {
        const Bag& held = player.bags[bag];
        if (held.enabled == 0) continue;
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) {
            const ItemBase* base = held.slots[slot].base;
            if (base != nullptr && base->id >= range[0] && base->id < range[1]) return true;
        }
    }
    return false;
}

// The item is tested as well because a scroll's slot also has a skill id. An empty slot fails the
// test too.
bool AutoFightIsSkillSlot(int32_t itemId, int32_t skillId) { return itemId == -1 && skillId != -1; }

}  // namespace

AutoFightUI::AutoFightUI()
    : skills_{WorldEvents().Subscribe<SkillLearnt>(
                  [this](const SkillLearnt& learnt) { ReplaceSkill(learnt.skillId); }),
              WorldEvents().Subscribe<CoolDownStarted>([this](const CoolDownStarted& started) {
                  StartCoolDown(started.code, started.skillId, started.common);
              })} {}

// The switch event can arrive before Init has bound the button; it is then ignored, and Init reads
// the running state itself.
void AutoFightUI::ShowRunning(bool running) {
    if (UI::GUIButton* button = startButton_.Get())
        button->SetText(TextTable::Instance()->GetMessage(running ? "AutoFightStop" : "AutoFightStart"));
}

int32_t AutoFightUI::NextSkillSlot() {
    // Moving on before looking makes the start value -1 try slot 0 first. With skills in slots 2
    // and 5 the answers run 2, 5, 2, and so on; eight moves also return to the last slot given, so
    // a lone skill is found again.
    for (int32_t moves = 0; moves < kAttackSlots; ++moves) {
        roundRobin_ = (roundRobin_ + 1) % kAttackSlots;
        if (slotSkills[static_cast<size_t>(roundRobin_)] != -1) return roundRobin_;
    }
    roundRobin_ = -1;
    return -1;
}

bool AutoFightUI::CanUseSlot(int32_t slot) const {
    CPlayer* player = MainPlayer;
    SpellManager* spells = SpellManager::Instance();
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount) || player == nullptr || spells == nullptr)
        return false;
    const int32_t skillId = slotSkills[static_cast<size_t>(slot)];
    // Items need only the two timing checks; weapon, mana and stall matter to plain skills alone.
    if (!AutoFightIsSkillSlot(slotItems[static_cast<size_t>(slot)], skillId))
        return spells->IsSecondElapsed() && spells->IsCoolDownOver(skillId);
    if (player->stall.open != 0 || !spells->IsSecondElapsed()) return false;
    const SkillRecord* record = AutoFightLoadedSkill(skillId, *player);
    // The subtraction is done in 64 bits so that a shortage stays negative: 30 mana against a cost
    // of 50 gives -20 and refuses, while 50 against 50 gives 0 and passes.
    return record != nullptr && AutoFightCommonCoolDownOver(*record, *player) &&
           player->state != STATE_CAST && static_cast<int64_t>(player->mp) - record->mp >= 0 &&
           CheckSkillWeapon(*record, *player);
}

int32_t AutoFightUI::UseSlot(int32_t slot) {
    CPlayer* player = MainPlayer;
    SpellManager* spells = SpellManager::Instance();
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount) || player == nullptr || spells == nullptr)
        return -1;
    const int32_t skillId = slotSkills[static_cast<size_t>(slot)];
    if (!AutoFightIsSkillSlot(slotItems[static_cast<size_t>(slot)], skillId)) return UseItemSlot(slot);
    if (!spells->IsCoolDownOver(skillId)) {
        ShowSkillNotice("Skill06");
        return -1;
    }
    const SkillRecord* record = AutoFightLoadedSkill(skillId, *player);
    // A ground skill gets the window's point and no target; any other gets the player's current
    // target and no point.
    const int32_t result = sets_.groundAttack.count(skillId) != 0
                               ? player->UseSkill(nullptr, skillId, &targetPoint_)
                               : player->UseSkill(player->GetTarget(), skillId, nullptr);
    // Out of range is the one result acted on; whatever else UseSkill answers, the slot still
    // returns 0.
    if (result == CGameObject::kSkillOutOfRange) ApproachForSkill(*player, skillId, record);
    return 0;
}

// Relies on UseSlot having checked the slot number and the spell manager, neither of which is
// tested again.
int32_t AutoFightUI::UseItemSlot(int32_t slot) {
    SpellManager* spells = SpellManager::Instance();
    const int32_t skillId = slotSkills[static_cast<size_t>(slot)];
    if (!spells->IsSecondElapsed() || !spells->IsCoolDownOver(skillId)) {
        ShowSkillNotice("Skill06");
        return -1;
    }
    ItemBagsUI* bags = ItemBagsUI::Find();
    // Cool-downs start only after the bags have used the item, so a failed use leaves the slot
    // ready.
    if (bags == nullptr || !bags->UseItemById(slotItems[static_cast<size_t>(slot)])) return 0;
    if (skillId == -1) return -1;
    // The skill's cool-down is spread by hand to each place that shows it: this window, the spell
    // manager, the bags, the god bar and the skill bar.
    RestartCoolDown(skillId);
    spells->StartCoolDown(skillId, SpellManager::kWholeCoolingTime);
    bags->StartItemCooldown(skillId);
    if (NewGodSkillUI* godBar = NewGodSkillUI::Find()) godBar->StartCoolDown(skillId, 0, false);
    // The bar's slots of the skill sweep its whole time from now, with no common sweep.
    if (NewSkillUI* bar = NewSkillUI::Find())
        bar->StartCoolDown(SpellManager::kWholeCoolingTime, skillId, false);
    spells->MarkTick();
    return 0;
}

void AutoFightUI::CheckLeave() {
    const CPlayer* player = MainPlayer;
    if (player == nullptr) return;
    const auto leave = static_cast<size_t>(kLeaveSlot);
    // An empty leave slot ends the check before any bag is searched.
    if (slotSkills[leave] == -1 && slotItems[leave] == -1) return;
    const bool outOfHeal = leaveWithoutHeal && !AutoFightBagsHold(*player, kAutoFightHealRemedies);
    const bool outOfMana = leaveWithoutMana && !AutoFightBagsHold(*player, kAutoFightManaRemedies);
    // For a scroll, CanUseSlot asks the same two timers as UseItemSlot, so a cooling one is passed
    // over silently instead of raising the notice.
    if ((outOfHeal || outOfMana) && CanUseSlot(kLeaveSlot)) UseSlot(kLeaveSlot);
}

void AutoFightUI::RestartCoolDown(int32_t skillId) {
    if (skillId == -1) return;
    const SkillRecord* record = shortcut::SkillOf(skillId);
    const float seconds = record ? static_cast<float>(record->coolingTime) : 0.0f;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        // Several slots may hold the same skill, and a scroll's slot counts by the skill of its
        // item, so the search does not stop at the first match.
        if (slotSkills[slot] != skillId) continue;
        coolDowns[slot].SetDuration(seconds);
        coolDowns[slot].Start(0);
        coolDowns[slot].Show();
    }
}

void AutoFightUI::ReplaceSkill(int32_t skillId) {
    const int32_t kind = SkillKindOf(skillId);
    // Without this return, a held skill whose kind is also -1 would count as the same kind and be
    // replaced.
    if (kind == -1) return;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        const int32_t held = slotSkills[slot];
        if (held == -1 || held == skillId || SkillKindOf(held) != kind) continue;
        // Clearing first resets the item and stops the old skill's sweep; done after the
        // assignment, it would wipe the new id.
        ClearSlot(static_cast<int32_t>(slot));
        slotSkills[slot] = skillId;
        ShowSlotIcon(static_cast<int32_t>(slot));
    }
}
