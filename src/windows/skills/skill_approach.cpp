/*
 * Sends the main player towards a target just beyond a skill's reach and, walking or not, leaves
 * the skill pending on the player.
 */
#include "windows/skills/skill_approach.h"

#include "effects/skill_record.h"
#include "state/main_module_state.h"
#include "windows/skills/new_skill_ui.h"
#include "world/player.h"

void ApproachForSkill(CPlayer& player, int32_t skillId, const SkillRecord* record) {
    if (CGameObject* target = player.GetTarget(); target && record) {
        const v3d::Vector3& at = target->GetPosition();
        const float dx = at.x - player.position.x, dz = at.z - player.position.z;
        const float distanceSquared = dx * dx + dz * dz;
        const float reach = static_cast<float>(record->distance);
        const float reachSquared = reach * reach;
        // Squares are compared, and height is ignored. With a Distance of 20 (400 squared), a
        // target 25 away (625) is 225 over and is walked to; one 26 away (676) is 276 over and is
        // not.
        if (reachSquared < distanceSquared && distanceSquared - reachSquared < NewSkillUI::kApproachMargin) {
            MainModuleState& module = GetMainModuleState();
            module.groundPoint = v3d::Vector3(at.x, 0.0f, at.z);
            MoveMainPlayerToGroundPoint(&module);
        }
    }
    // Also reached without a target or a record.
    player.SetCurrentSkill(skillId);
    player.pendingSkillBarRequest = 1;
}
