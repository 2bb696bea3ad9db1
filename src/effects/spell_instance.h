#pragma once
#include <cstdint>
#include <memory>

#include "effects/skill_controler_info.h"
#include "effects/spell_controler.h"
#include "v3d/core/vector3.h"

class CGameObject;

namespace v3d {
class SceneManager;
}

// One casting of a skill, pooled per skill: idle in its pool (both running links null) or
// running in the spell manager's running list. The pool's head uses the skill's template stages;
// every further member owns a copy of its own.
struct SpellInstance {
    SpellInstance() = default;
    SpellInstance(const SpellInstance&) = delete;
    SpellInstance& operator=(const SpellInstance&) = delete;

    bool IsRunning() const { return next != nullptr; }
    int32_t StageCount() const { return stages ? stages->stageCount : 0; }
    SpellStage& Stage(int32_t index) const { return stages->Stage(index); }
    SpellStage& CurrentStage() const { return stages->Stage(stage); }

    SkillControlerInfo* stages = nullptr;
    // Not owned. A caster or target that is released or deleted stops the spell first.
    CGameObject* caster = nullptr;
    CGameObject* target = nullptr;
    int32_t stage = 0;
    v3d::Vector3 startPoint;
    v3d::Vector3 targetPoint;
    v3d::Vector3 direction;  // unit vector from the start to the target point
    v3d::Vector3 currentPoint;
    uint32_t startTick = 0;  // GetTickCount at the start
    v3d::SceneManager* sceneManager = nullptr;
    SpellInstance* previous = nullptr;
    SpellInstance* next = nullptr;
    // The next member of the skill's pool; each member owns the rest of the chain.
    std::unique_ptr<SpellInstance> poolNext;
    std::unique_ptr<SkillControlerInfo> ownStages;
    std::unique_ptr<SpellControler> controler;
};
