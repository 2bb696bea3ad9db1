#pragma once
#include "effects/spell_controler.h"

// Plays every stage at once in place: the spell ends when any stage's effect ends, or on time
// with a stage at a point.
class SkillControler : public SpellControler {
public:
    SkillControler() : SpellControler(3) {}
    bool Update(float dt, const v3d::Vector3& point) override;
    // Ends the spell: the caster stands, every stage is hidden.
    bool NextStage(const v3d::Vector3& point) override;
    void Finish() override;
};
