#include "app/main_module.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "world/combat.h"
#include "world/player.h"

void CastGroundSkill(CPlayer* mainPlayer, CMainModule* module) {
    if (mainPlayer == nullptr || module == nullptr) return;
    const SkillControlerInfo* skill = GetSkillControler(mainPlayer->pendingGroundSkillId, mainPlayer);
    const SkillRecord* record = skill != nullptr ? skill->record : nullptr;
    if (record == nullptr || (record->target & kTargetGround) == 0) return;
    const v3d::Vector3& ground = module->groundPoint;
    // Out of reach the skill keeps waiting: the player may pick a nearer point.
    if (mainPlayer->GroundDistanceTo(ground) > static_cast<float>(record->range)) {
        ShowSkillNotice("Skill02");
        return;
    }
    // A press on an object keeps the point picked before; a press on the ground is the point,
    // marked as a click move's destination is.
    if (!module->objectClicked) {
        module->clickMarkerX = ground.x;
        module->clickMarkerZ = ground.z;
        module->clickMarkerScale = 1.0f;
        mainPlayer->clickDestination = v3d::Vector3(ground.x, 0.0f, ground.z);
    }
    const v3d::Vector3 point = mainPlayer->clickDestination;
    mainPlayer->UseSkill(nullptr, mainPlayer->pendingGroundSkillId, &point);
    mainPlayer->pendingGroundSkill = 0;
    mainPlayer->pendingGroundSkillId = -1;
}
