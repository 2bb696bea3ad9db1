/*
 * Simulates the particles of one emitter and writes them as camera-facing quads into a mesh. Each
 * Update steps the living particles, works out from the rate how many new ones are due, fills dead
 * slots through Emit, takes the quad corners from the camera and rewrites the mesh buffers. Slot i
 * of the pool is drawn as quad i, so dead slots still take up an empty quad. ApplyParameters only
 * stores values that Emit and the emission count read later, so it should come before the first
 * Update.
 */
#include "effects/emssive_particle_system.h"

#include <algorithm>
#include <cmath>

#include "effects/particle_mesh.h"
#include "effects/particle_random.h"
#include "v3d/core/camera.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/scene/entity.h"

namespace {

constexpr float kEmitterGravityUnit = 9.8f;
constexpr float kEmitterPi = 3.14159f;
// The lower bound also keeps the divisions by life in Emit away from zero.
constexpr float kEmitterMinLife = 0.1f;
constexpr float kEmitterMaxLife = 10.0f;
constexpr float kEmitterMinSize = 0.5f;
constexpr float kEmitterMaxSize = 10.0f;
constexpr float kEmitterMaxGravity = 49.0f;
constexpr float kEmitterMaxSpeed = 250.0f;
// The engine's discarding lock: the whole buffer is rewritten.
constexpr uint32_t kEmitterLockDiscard = 2;
constexpr uint32_t kParticleQuadVertices = 4;
constexpr uint32_t kParticleQuadIndices = 6;
// The last quad whose vertices 16-bit indices still reach.
constexpr uint32_t kMaxIndexedParticleQuads = 65536 / kParticleQuadVertices;
// In the order of corners_: upper left, upper right, lower left, lower right. Changing one order
// without the other turns or mirrors the image.
constexpr ParticleTexcoord kParticleQuadTexcoords[kParticleQuadVertices] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

// Held below the float limit of an int, so that any rate of the file converts; NaN gives 0.
int32_t EmitterRateOf(float rate) {
    // The largest float below 2147483648; the int maximum itself would round up to that value and
    // no longer convert.
    constexpr float kLimit = 2147483520.0f;
    if (std::isnan(rate)) return 0;
    return static_cast<int32_t>(std::clamp(rate, -kLimit, kLimit));
}

// Clamps that keep NaN out of the particle: it falls to the lower bound.
float ClampEmitterValue(float value, float low, float high) {
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

// Rounds down to whole quads: with 16 bytes of colour per quad, a buffer of 100 bytes holds 6.
uint32_t ParticleQuadsIn(const v3d::BaseBuffer* buffer, size_t quadBytes) {
    return static_cast<uint32_t>(buffer->get_size() / quadBytes);
}

// Half of the vector's direction. The exact root keeps the view's unit axes at length 1; the
// vector's own approximate one would draw every quad a little too large.
v3d::Vector3 HalfOfParticleAxis(const v3d::Vector3& v) {
    const float length = std::sqrt(v.dot(v));
    // An axis of almost no length gives the default vector instead of a division by zero.
    return length > 1e-8f ? v.scale(0.5f / length) : v3d::Vector3();
}

// The engine's colour packing (v3d::Color::pack: each channel times 255, truncated, its low 8
// bits kept), done here so that the quad loop needs no call per particle.
uint32_t PackedParticleChannel(float value) {
    // 0.5 gives 127. Values above 1 wrap instead of saturating: 1.5 gives 382, whose low 8 bits
    // are 126.
    const float scaled = value * 255.0f;
    // Written as a negated comparison so that NaN, as well as values too large for an int, ends in
    // 0.
    if (!(std::fabs(scaled) < 2147483520.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

uint32_t PackedParticleColour(const v3d::Color& colour) {
    return PackedParticleChannel(colour.a) << 24 | PackedParticleChannel(colour.r) << 16 |
           PackedParticleChannel(colour.g) << 8 | PackedParticleChannel(colour.b);
}

// Takes one random draw even when the variance is 0.
float VariedEmitterValue(float start, float variance) { return start + ParticleRandom() * variance; }

}  // namespace

// The whole pool is made at once. New particles have age 0 and life 0, so the first Update kills
// them all in its stepping loop and finds every slot free for emission.
EmssiveParticleSystem::EmssiveParticleSystem(v3d::Entity* entity, v3d::SceneNode* node, v3d::Mesh* mesh,
                                             uint32_t capacity)
    : ParticleSystem(entity, node, mesh), particles_(capacity), capacity_(capacity) {}

// Particles already flying keep the colours, sizes and rates they were emitted with. The emission
// rate loses its fraction here: 12.7 becomes 12.
void EmssiveParticleSystem::ApplyParameters(const EmitterParameters& parameters) {
    life_ = parameters.life;
    lifeVariance_ = parameters.lifeVariance;
    speed_ = parameters.speed;
    speedVariance_ = parameters.speedVariance;
    spread_ = parameters.spread;
    rate_ = EmitterRateOf(parameters.rate);
    startColour_ =
        v3d::Color(parameters.startColour[0], parameters.startColour[1], parameters.startColour[2]);
    colourVariance_ =
        v3d::Color(parameters.colourVariance[0], parameters.colourVariance[1], parameters.colourVariance[2]);
    endColour_ = v3d::Color(parameters.endColour[0], parameters.endColour[1], parameters.endColour[2]);
    alphaStart_ = parameters.alphaStart;
    alphaVariance_ = parameters.alphaVariance;
    alphaEnd_ = parameters.alphaEnd;
    sizeStart_ = parameters.sizeStart;
    sizeVariance_ = parameters.sizeVariance;
    sizeEnd_ = parameters.sizeEnd;
    gravityStart_ = parameters.gravityStart;
    gravityVariance_ = parameters.gravityVariance;
    gravityEnd_ = parameters.gravityEnd;
}

bool EmssiveParticleSystem::Update(v3d::Camera* camera, float dt) {
    // Counts the particles that survived this step; those emitted further down are not included
    // until the next call.
    liveCount_ = 0;
    // Stepping comes before emission, so a slot freed here can be filled again in the same call,
    // and a new particle takes its first step in the next one.
    for (EmssiveParticle& particle : particles_) {
        if (particle.age >= 0.0f && particle.Step(dt)) ++liveCount_;
    }

    // The part of a particle not emitted yet carries over; a request beyond the free slots is
    // dropped below, not carried.
    const float wanted = static_cast<float>(rate_) * dt + carry_;
    // At a rate of 100 and a dt of 0.015, 1.5 particles are wanted: one is emitted and 0.5
    // carried, so the next call wants 2.
    uint32_t count = 0;
    if (std::isfinite(wanted)) {
        const float whole = std::trunc(wanted);
        carry_ = wanted - whole;
        // The comparison is made in float, before the conversion, so a huge request becomes the
        // capacity instead of overflowing the integer.
        if (whole > 0.0f)
            count = whole >= static_cast<float>(capacity_) ? capacity_ : static_cast<uint32_t>(whole);
    } else {
        // Without this reset, one infinite or NaN dt would stay in the carry and stop emission for
        // good.
        carry_ = 0.0f;
    }
    // Fills dead slots from the front, which matters when the mesh holds fewer quads than the pool
    // has particles, since only the first slots are drawn.
    for (auto it = particles_.begin(); count > 0 && it != particles_.end(); ++it) {
        if (it->age < 0.0f) {
            Emit(*it);
            --count;
        }
    }

    // FillBuffers reads corners_, so the camera has to be taken first.
    TakeCameraCorners(camera);
    FillBuffers();
    return true;
}

// Draws the start values and sets each rate to (end - start) / life, so that colour, alpha, size
// and gravity approach their end values as the particle dies. The life must be settled first
// because all the rates divide by it.
void EmssiveParticleSystem::Emit(EmssiveParticle& particle) {
    particle.age = 0.0f;
    const float life = ClampEmitterValue(life_, kEmitterMinLife, kEmitterMaxLife);
    particle.life = life;

    v3d::Color& colour = particle.colour;
    colour.r = ClampEmitterValue(VariedEmitterValue(startColour_.r, colourVariance_.r), 0.0f, 1.0f);
    colour.g = ClampEmitterValue(VariedEmitterValue(startColour_.g, colourVariance_.g), 0.0f, 1.0f);
    colour.b = ClampEmitterValue(VariedEmitterValue(startColour_.b, colourVariance_.b), 0.0f, 1.0f);
    // Uses the clamped start colour. Red going from 0.2 to 1.0 over a life of 2 seconds changes by
    // 0.4 per second.
    particle.colourRate.r = (endColour_.r - colour.r) / life;
    particle.colourRate.g = (endColour_.g - colour.g) / life;
    particle.colourRate.b = (endColour_.b - colour.b) / life;

    // The colour keeps the drawn alpha as it came; the particle's own alpha is clamped.
    const float alpha = VariedEmitterValue(alphaStart_, alphaVariance_);
    // The particle's first step replaces this with its own alpha, and a particle is not drawn
    // before that step.
    colour.a = alpha;
    particle.alpha = ClampEmitterValue(alpha, 0.0f, 1.0f);
    particle.alphaRate = (alphaEnd_ - particle.alpha) / life;

    particle.size =
        ClampEmitterValue(VariedEmitterValue(sizeStart_, sizeVariance_), kEmitterMinSize, kEmitterMaxSize);
    // The end size is not clamped, so the size may leave the bounds of the start size during the
    // life.
    particle.sizeRate = (sizeEnd_ - particle.size) / life;

    // A stored gravity of 1 becomes 9.8 here, and the particle's step multiplies by 9.8 again,
    // which gives a fall of 96.04 units per second squared. The bound of 49 is reached at a stored
    // 5.
    particle.gravity =
        ClampEmitterValue(kEmitterGravityUnit * VariedEmitterValue(gravityStart_, gravityVariance_),
                          -kEmitterMaxGravity, kEmitterMaxGravity);
    particle.gravityRate = (kEmitterGravityUnit * gravityEnd_ - particle.gravity) / life;

    const float yaw = ParticleRandom() * 2.0f * kEmitterPi;
    // The spread is in degrees away from the y axis: a draw of 0.5 with a spread of 90 tilts by 45
    // degrees, and a spread of 0 sends the particle straight along +y. The yaw then turns the tilt
    // around that axis.
    const float pitch = ParticleRandom() * spread_ * kEmitterPi / 180.0f;
    const v3d::Vector3 direction(std::cos(yaw) * std::sin(pitch), std::cos(pitch),
                                 std::sin(yaw) * std::sin(pitch));
    const float speed = ClampEmitterValue(VariedEmitterValue(speed_, speedVariance_), 0.0f, kEmitterMaxSpeed);
    particle.velocity = direction.scale(speed);

    particle.position = position_;
    particle.SetOwner(this);
}

// Without a camera the corners of the last call stay in use.
void EmssiveParticleSystem::TakeCameraCorners(v3d::Camera* camera) {
    if (camera == nullptr) return;
    v3d::Matrix4 view;
    camera->get_view_matrix(view);
    // The first column of the view matrix is the camera's right axis in world space and the second
    // its up axis. For an unturned camera the halves are (0.5, 0, 0) and (0, 0.5, 0), which makes
    // corner 0 (-0.5, 0.5, 0).
    const v3d::Vector3 right = HalfOfParticleAxis(v3d::Vector3(view.m[0][0], view.m[1][0], view.m[2][0]));
    const v3d::Vector3 up = HalfOfParticleAxis(v3d::Vector3(view.m[0][1], view.m[1][1], view.m[2][1]));
    corners_[0] = up.subtract(right);
    corners_[1] = right.add(up);
    corners_[2] = right.scale(-1.0f).subtract(up);
    corners_[3] = right.subtract(up);
}

// Rewrites positions, colours, texture coordinates and indices together and computes the bounding
// box on the way. If a buffer is absent or cannot be locked, none of them is written.
void EmssiveParticleSystem::FillBuffers() {
    v3d::SubMesh* submesh = mesh_ != nullptr ? mesh_->get_submesh(0) : nullptr;
    if (submesh == nullptr) return;
    v3d::VertexBuffer* positionBuffer = submesh->get_vertex_buffer(0);
    v3d::VertexBuffer* colourBuffer = submesh->get_vertex_buffer(1);
    v3d::VertexBuffer* texcoordBuffer = submesh->get_vertex_buffer(2);
    v3d::IndexBuffer* indexBuffer = submesh->get_index_buffer();
    // The indices are written as 16-bit values, so a 32-bit index buffer is refused.
    if (positionBuffer == nullptr || colourBuffer == nullptr || texcoordBuffer == nullptr ||
        indexBuffer == nullptr || indexBuffer->is_32bit())
        return;
    // Only the quads the buffers hold are written: a mesh made for fewer particles than the
    // system has must not be overrun.
    const uint32_t quads =
        std::min({capacity_, kMaxIndexedParticleQuads,
                  ParticleQuadsIn(positionBuffer, kParticleQuadVertices * sizeof(v3d::Vector3)),
                  ParticleQuadsIn(colourBuffer, kParticleQuadVertices * sizeof(uint32_t)),
                  ParticleQuadsIn(texcoordBuffer, kParticleQuadVertices * sizeof(ParticleTexcoord)),
                  ParticleQuadsIn(indexBuffer, kParticleQuadIndices * sizeof(uint16_t))});
    if (quads == 0) return;

    auto* positions = static_cast<v3d::Vector3*>(positionBuffer->lock(0, 0, kEmitterLockDiscard));
    auto* colours = static_cast<uint32_t*>(colourBuffer->lock(0, 0, kEmitterLockDiscard));
    auto* texcoords = static_cast<ParticleTexcoord*>(texcoordBuffer->lock(0, 0, kEmitterLockDiscard));
    auto* indices = static_cast<uint16_t*>(indexBuffer->lock(0, 0, kEmitterLockDiscard));
    if (positions != nullptr && colours != nullptr && texcoords != nullptr && indices != nullptr) {
        // A quad reaches along each axis as far as its farthest corner, so the box needs no
        // test per vertex.
        v3d::Vector3 reach;
        // For an unturned camera the reach is (0.5, 0.5, 0).
        for (const v3d::Vector3& corner : corners_) {
            reach = {std::max(reach.x, std::fabs(corner.x)), std::max(reach.y, std::fabs(corner.y)),
                     std::max(reach.z, std::fabs(corner.z))};
        }
        // The box starts at the default vector, the point on which empty quads are collapsed, so
        // it takes in that point as well as the drawn particles.
        v3d::Vector3 low;
        v3d::Vector3 high;
        // quads is at most capacity_, the size of the pool, so the index stays inside particles_.
        for (uint32_t i = 0; i < quads; ++i) {
            const EmssiveParticle& particle = particles_[i];
            v3d::Vector3* quadPositions = positions + i * kParticleQuadVertices;
            uint32_t* quadColours = colours + i * kParticleQuadVertices;
            ParticleTexcoord* quadTexcoords = texcoords + i * kParticleQuadVertices;
            uint16_t* quadIndices = indices + i * kParticleQuadIndices;
            // A particle is drawn from its first step on; until then, and once dead, its quad
            // is empty.
            if (!(particle.age > 0.0f)) {
                // Equal corners and equal indices make triangles without area. The slot must still
                // be written, because a discarding lock does not keep what the buffer held before.
                std::fill_n(quadPositions, kParticleQuadVertices, v3d::Vector3());
                std::fill_n(quadColours, kParticleQuadVertices, 0u);
                std::fill_n(quadTexcoords, kParticleQuadVertices, ParticleTexcoord{0.0f, 0.0f});
                std::fill_n(quadIndices, kParticleQuadIndices, uint16_t{0});
                continue;
            }
            const v3d::Vector3 centre = particle.position;
            const float size = particle.size;
            const uint32_t colour = PackedParticleColour(particle.colour);
            for (uint32_t k = 0; k < kParticleQuadVertices; ++k) {
                // The corners lie half a unit along each axis, so size is the full edge: a size of
                // 3 gives a quad of 3 by 3.
                quadPositions[k] = {centre.x + corners_[k].x * size, centre.y + corners_[k].y * size,
                                    centre.z + corners_[k].z * size};
                quadColours[k] = colour;
                quadTexcoords[k] = kParticleQuadTexcoords[k];
            }
            // A shrinking particle's size may pass below 0, which mirrors its quad.
            const float extent = std::fabs(size);
            low = {std::min(low.x, centre.x - reach.x * extent), std::min(low.y, centre.y - reach.y * extent),
                   std::min(low.z, centre.z - reach.z * extent)};
            high = {std::max(high.x, centre.x + reach.x * extent),
                    std::max(high.y, centre.y + reach.y * extent),
                    std::max(high.z, centre.z + reach.z * extent)};
            // Two triangles share the diagonal from corner 0 to corner 3: quad 2 starts at vertex
            // 8 and gets 8, 9, 11 and 8, 11, 10. The last quad allowed, number 16383, ends at
            // vertex 65535, which still fits 16 bits.
            const auto first = static_cast<uint16_t>(i * kParticleQuadVertices);
            quadIndices[0] = first;
            quadIndices[1] = static_cast<uint16_t>(first + 1);
            quadIndices[2] = static_cast<uint16_t>(first + 3);
            quadIndices[3] = first;
            quadIndices[4] = static_cast<uint16_t>(first + 3);
            quadIndices[5] = static_cast<uint16_t>(first + 2);
        }
        boundingBox_.set_minimum(low);
        boundingBox_.set_maximum(high);
        if (entity_ != nullptr) entity_->set_bounding_box(boundingBox_);
    }
    // Each buffer is unlocked exactly when its own lock succeeded, also when the failure of
    // another one skipped the writing.
    if (positions != nullptr) positionBuffer->unlock();
    if (colours != nullptr) colourBuffer->unlock();
    if (texcoords != nullptr) texcoordBuffer->unlock();
    if (indices != nullptr) indexBuffer->unlock();
}
