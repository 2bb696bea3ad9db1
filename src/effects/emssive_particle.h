#pragma once
#include "v3d/core/color.h"
#include "v3d/core/vector3.h"

class EmssiveParticleSystem;

// One particle of a particle system, moved one step at a time by its system.
class Particle {
public:
    virtual ~Particle() = default;
    // Moves the particle by dt seconds; false when it has just died.
    virtual bool Step(float dt) = 0;
};

// A camera-facing quad's particle: it flies under gravity while its colour, alpha, size and
// gravity move toward the emitter's end values. A new particle has no life, so its first step
// frees it for emission.
class EmssiveParticle final : public Particle {
public:
    bool Step(float dt) override;
    virtual void SetOwner(EmssiveParticleSystem* system) { owner = system; }

    v3d::Vector3 previousPosition;
    v3d::Vector3 position;
    v3d::Vector3 velocity;
    v3d::Color colour;
    v3d::Color colourRate;
    // Seconds lived; -1 marks a dead particle.
    float age = 0.0f;
    float life = 0.0f;
    float size = 1.0f;
    float sizeRate = 0.0f;
    float alpha = 0.0f;
    float alphaRate = 0.0f;
    float gravity = 0.0f;
    float gravityRate = 0.0f;
    EmssiveParticleSystem* owner = nullptr;
};
