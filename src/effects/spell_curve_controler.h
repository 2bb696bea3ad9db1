#pragma once
#include "effects/spell_controler.h"

// Flies the projectile stages on a curve: the flight starts raised by the weights and
// straightens toward its goal as the way is flown.
class SpellCurveControler : public SpellControler {
public:
    SpellCurveControler();
    bool Update(float dt, const v3d::Vector3& point) override;

    // The weights of the side, up and forward axes of the flight, (0, 1, 1) normalised.
    v3d::Vector3 weights;

private:
    // One step of a flight of the current stage toward `goal` from `origin`; false when the stage
    // ended (arrival), with `switched` the result of the stage switch.
    bool Fly(float dt, const v3d::Vector3& goal, const v3d::Vector3& origin, bool& switched);
};
