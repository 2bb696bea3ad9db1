#include "windows/skills/skill_slot_kinds.h"

#include <string>

#include "effects/spell_manager.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"

int32_t SkillKindOf(int32_t skillId) {
    SpellManager* spells = SpellManager::Instance();
    // The spell manager makes a blank record for any id; only the magic table's own skills
    // have a Kind, so that an unknown id never takes the slots of Kind 0.
    if (!spells || !g_pMagicIni || !g_pMagicIni->HasSection(std::to_string(skillId).c_str())) return -1;
    const SkillControlerInfo* set = spells->GetSkillControlerInfo(skillId);
    return set->record ? set->record->kind : -1;
}

bool ReplaceSlotSkillsOfKind(std::span<int32_t> slots, int32_t skillId) {
    const int32_t kind = SkillKindOf(skillId);
    if (kind == -1) return false;
    bool changed = false;
    for (int32_t& slot : slots) {
        if (slot == -1 || slot == skillId || SkillKindOf(slot) != kind) continue;
        slot = skillId;
        changed = true;
    }
    return changed;
}
