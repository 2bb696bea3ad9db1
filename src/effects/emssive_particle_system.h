#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "effects/emitter_parameters.h"
#include "effects/emssive_particle.h"
#include "effects/particle_system.h"
#include "v3d/core/color.h"

// An emitter's camera-facing quads: a fixed pool of particles emitted at a rate, flying out in
// a cone around the up axis and fading toward their end values, written into the mesh's
// buffers every step.
class EmssiveParticleSystem : public ParticleSystem {
public:
    static constexpr uint32_t kDefaultCapacity = 100;

    EmssiveParticleSystem(v3d::Entity* entity, v3d::SceneNode* node, v3d::Mesh* mesh,
                          uint32_t capacity = kDefaultCapacity);

    void ApplyParameters(const EmitterParameters& parameters);
    bool Update(v3d::Camera* camera, float dt) override;
    uint32_t GetCapacity() const override { return capacity_; }
    uint32_t GetLiveCount() const { return liveCount_; }
    // The part of a particle that the rate asked for and that is not emitted yet.
    float GetCarry() const { return carry_; }
    const std::vector<EmssiveParticle>& GetParticles() const { return particles_; }

private:
    void Emit(EmssiveParticle& particle);
    void TakeCameraCorners(v3d::Camera* camera);
    void FillBuffers();

    std::vector<EmssiveParticle> particles_;
    uint32_t capacity_;
    std::array<v3d::Vector3, 4> corners_;
    int32_t rate_ = 0;
    uint32_t liveCount_ = 0;
    float gravityStart_ = 0.0f;
    float gravityVariance_ = 0.0f;
    float gravityEnd_ = 0.0f;
    float sizeStart_ = 0.0f;
    float sizeVariance_ = 0.0f;
    float sizeEnd_ = 0.0f;
    float alphaStart_ = 0.0f;
    float alphaVariance_ = 0.0f;
    float alphaEnd_ = 0.0f;
    v3d::Color startColour_;
    v3d::Color colourVariance_;
    v3d::Color endColour_;
    float speed_ = 0.0f;
    float speedVariance_ = 0.0f;
    float life_ = 0.0f;
    float lifeVariance_ = 0.0f;
    float spread_ = 0.0f;
    float carry_ = 0.0f;
};
