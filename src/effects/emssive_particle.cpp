/*
 * Advances one particle by a time step, or marks it dead so that its system can emit into the slot
 * again.
 */
#include "effects/emssive_particle.h"

namespace {

constexpr float kParticleFallAcceleration = 9.8f;

}  // namespace

bool EmssiveParticle::Step(float dt) {
    if (age + dt >= life) {
        age = -1.0f;
        return false;
    }
    age += dt;
    previousPosition = position;
    // The move uses the velocity from before this step's gravity.
    position.add_assign(velocity.scale(dt));
    velocity.y -= kParticleFallAcceleration * gravity * dt;
    colour.r += colourRate.r * dt;
    colour.g += colourRate.g * dt;
    colour.b += colourRate.b * dt;
    alpha += alphaRate * dt;
    colour.a = alpha;
    size += sizeRate * dt;
    gravity += gravityRate * dt;
    return true;
}
