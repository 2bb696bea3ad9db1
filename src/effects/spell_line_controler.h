#pragma once
#include "effects/spell_controler.h"

// Flies the stages straight: a glow at the start, a projectile to the target, a burst there.
class SpellLineControler : public SpellControler {
public:
    SpellLineControler() : SpellControler(1) {}
    bool Update(float dt, const v3d::Vector3& point) override;
};
