/*
 * Puts a skill into every slot that holds another skill of its kind; -1 marks an empty slot or an
 * unknown kind.
 */
#include "windows/skill_slot_kinds.h"

#include "effects/spell_manager.h"

int32_t SkillKindOf(int32_t skillId) {
    SpellManager* spells = SpellManager::Instance();
    if (!spells) return -1;
    const SkillControlerInfo* set = spells->GetSkillControlerInfo(skillId);
    return set->record ? set->record->kind : -1;
}

bool ReplaceSlotSkillsOfKind(std::span<int32_t> slots, int32_t skillId) {
    const int32_t kind = SkillKindOf(skillId);
    // Otherwise slots of unknown kind would match each other.
    if (kind == -1) return false;
    bool changed = false;
    for (int32_t& slot : slots) {
        if (slot == -1 || slot == skillId || SkillKindOf(slot) != kind) continue;
        slot = skillId;
        changed = true;
    }
    return changed;
}
