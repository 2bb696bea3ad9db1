/*
 * Fills and switches a skill's stages. Stages fill the array from index 0, and the loops stop at
 * stageCount, so slots without an effect are not touched.
 */
#include "effects/skill_controler_info.h"

#include <utility>

#include "effects/effect.h"
#include "effects/skill_record.h"

SkillControlerInfo::SkillControlerInfo() = default;
SkillControlerInfo::~SkillControlerInfo() = default;

void SkillControlerInfo::AddStage(std::unique_ptr<Effect> effect, int32_t trackType, int32_t displayStyle,
                                  float timeOrSpeed, int32_t zBuffer) {
    if (stageCount >= kMaxStages || !effect) return;
    SpellStage& stage = stages[static_cast<size_t>(stageCount)];
    stage.effect = std::move(effect);
    stage.trackType = trackType;
    stage.displayStyle = displayStyle;
    stage.timeOrSpeed = timeOrSpeed;
    stage.zBuffer = zBuffer;
    // The record must be set before stages are added; without one the effect gets a scale of 0.
    const float scale = record ? record->scale : 0.0f;
    stage.effect->SetScale(v3d::Vector3(scale, scale, scale));
    ++stageCount;
}

void SkillControlerInfo::MarkOwn(bool own) {
    for (int32_t i = 0; i < stageCount; ++i) Stage(i).effect->own = own ? 1 : 0;
}

void SkillControlerInfo::HideStages() {
    for (int32_t i = 0; i < stageCount; ++i) Stage(i).effect->Hide();
}
