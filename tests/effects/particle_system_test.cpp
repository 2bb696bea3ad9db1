/*
 * Checks the particle code from the bottom up: the random source, one particle's step, the mesh
 * with its quads, and whole emitters that write their particles into that mesh. An emitter's
 * Update first steps the particles and frees the dead, then gives life to new ones in the free
 * slots; a new particle is not drawn until its first step, one update later. The expected numbers
 * rest on this order, on fixed step times and on scripted random draws. ParticleSystemTest
 * supplies the scene, the camera and, through Make, the emitter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "effects/emssive_particle_system.h"
#include "effects/particle_mesh.h"
#include "effects/particle_random.h"
#include "platform/d3d9/device/buffer_object.h"
#include "v3d/core/camera.h"
#include "v3d/core/null_engine.h"
#include "v3d/d3d9/d3d9_index_buffer.h"
#include "v3d/d3d9/d3d9_vertex_buffer.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/vertex_declaration.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"

namespace {

using v3d::Vector3;

// Draw pairs that make every random number 0, 1 or -1.
const std::vector<int32_t> kRandomZero{16384};
// A random number is the first draw minus the second, divided by 32767, so 32767 then 0 gives 1,
// the swapped pair gives -1, and the same draw twice gives 0. The lists repeat, and a single draw
// taken in between would shift the pairs and turn 1 into -1.
const std::vector<int32_t> kRandomOne{32767, 0};
const std::vector<int32_t> kRandomMinusOne{0, 32767};

// Seconds in one update. At 67 a second a frame asks for 67 * 0.015 = 1.005 particles, while 66
// would ask for 0.99 and leave the first frame without one.
constexpr float kFrame = 0.015f;
// A little over one particle a frame, so one comes every frame.
constexpr float kOneAFrame = 67.0f;

// One long-lived, motionless, unvaried particle kind: orange, opaque, two units wide.
EmitterParameters SteadyEmitter() {
    // The braces set the fields to 0, and what is not assigned here stays so: no rate, no speed,
    // no spread. A test has to set a rate before anything is emitted. Equal start and end values
    // keep colour, alpha and size constant, and blue stays 0 throughout.
    EmitterParameters p{};
    p.life = 10.0f;
    p.startColour[0] = p.endColour[0] = 1.0f;
    p.startColour[1] = p.endColour[1] = 0.5f;
    p.alphaStart = p.alphaEnd = 1.0f;
    p.sizeStart = p.sizeEnd = 2.0f;
    return p;
}

// Particles given life in the last update (stepped ones are older than 0).
std::vector<size_t> NewSlots(const EmssiveParticleSystem& system) {
    std::vector<size_t> slots;
    const auto& particles = system.GetParticles();
    for (size_t i = 0; i < particles.size(); ++i) {
        // A particle that has been stepped has an age above 0, or the -1 of a freed slot, so age 0
        // marks one born in this update. The life check leaves out a slot that was never filled.
        // Slots come out in rising order, which lets tests compare with Range.
        if (particles[i].age == 0.0f && particles[i].life > 0.0f) slots.push_back(i);
    }
    return slots;
}

std::vector<size_t> Range(size_t first, size_t end) {
    std::vector<size_t> slots;
    for (size_t i = first; i < end; ++i) slots.push_back(i);
    return slots;
}

template <class T>
std::vector<T> Contents(v3d::BaseBuffer* buffer) {
    // The element count is the byte size divided by sizeof(T), but read copies all the bytes, so T
    // must divide the buffer size exactly. The 4800 bytes of positions can be read as 1200 floats
    // or as 400 Vector3.
    std::vector<T> out(buffer->get_size() / sizeof(T));
    buffer->read(0, buffer->get_size(), out.data());
    return out;
}

// The device's buffer object keeps a version of its contents, and the casts reach that counter.
// They hold only for buffers made by this D3D9 layer on this device, because static_cast checks
// nothing at run time.
uint64_t VersionOf(v3d::VertexBuffer* buffer) {
    auto* native = static_cast<v3d::D3D9VertexBuffer*>(buffer)->get_d3d_buffer();
    return static_cast<platform::d3d9::VertexBufferObject*>(native)->contentVersion;
}

uint64_t VersionOf(v3d::IndexBuffer* buffer) {
    auto* native = static_cast<v3d::D3D9IndexBuffer*>(buffer)->get_d3d_buffer();
    return static_cast<platform::d3d9::IndexBufferObject*>(native)->contentVersion;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(ParticleRandomTest, DrawsStayInTheStandardRangeAndAFixedSequenceIsPutBackAfterwards) {
    int32_t low = ParticleRandomSource::kMax;
    int32_t high = 0;
    // With 32768 equally likely values, 20000 draws put about 61 in the lowest 100 and as many in
    // the highest 100, so missing either end by chance is practically ruled out.
    for (int i = 0; i < 20000; ++i) {
        const int32_t draw = ParticleRandomDraw();
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, ParticleRandomSource::kMax);
        low = std::min(low, draw);
        high = std::max(high, draw);
    }
    // The whole range is reached, not only a part of a larger one.
    EXPECT_LT(low, 100);
    EXPECT_GT(high, ParticleRandomSource::kMax - 100);

    {
        // The first number uses 32767 and 0. The second uses 5 and, after the list wraps, 32767.
        // The inner sequence then answers alone, and once it ends the outer one goes on with 0.
        // That makes five draws for the outer list, the inner draw not counted.
        ScopedParticleRandomSequence outer({32767, 0, 5});
        EXPECT_EQ(ParticleRandom(), 1.0f);
        EXPECT_FLOAT_EQ(ParticleRandom(), (5.0f - 32767.0f) / 32767.0f);  // repeats from its start
        {
            ScopedParticleRandomSequence inner({7});
            EXPECT_EQ(ParticleRandomDraw(), 7);
        }
        EXPECT_EQ(ParticleRandomDraw(), 0);  // the outer sequence goes on where it stopped
        EXPECT_EQ(outer.GetDrawCount(), 5u);
    }
    std::vector<int32_t> after;
    for (int i = 0; i < 8; ++i) after.push_back(ParticleRandomDraw());
    EXPECT_NE(after, std::vector<int32_t>(8, 0));
    EXPECT_NE(after, std::vector<int32_t>(8, 7));
}

TEST(EmssiveParticleTest, StepsMoveFallAndFadeUntilTheLifeIsReached) {
    EmssiveParticle particle;
    // A particle never emitted has no life: its first step frees it.
    EXPECT_FALSE(particle.Step(kFrame));
    EXPECT_EQ(particle.age, -1.0f);

    particle.age = 0.0f;
    particle.life = 1.0f;
    particle.position = Vector3(1, 2, 3);
    particle.velocity = Vector3(2, 4, -2);
    particle.colour = v3d::Color(1.0f, 0.5f, 0.0f, 1.0f);
    particle.colourRate = v3d::Color(-1.0f, 0.5f, 1.0f, 7.0f);
    particle.alpha = 1.0f;
    particle.alphaRate = -0.5f;
    particle.size = 2.0f;
    particle.sizeRate = 4.0f;
    particle.gravity = 1.0f;
    particle.gravityRate = -2.0f;
    // The values move by their rate times 0.5: the position goes from 1, 2, 3 to 2, 4, 2, red from
    // 1 to 0.5, size from 2 to 4. The position uses the old velocity, so y gains 4 * 0.5 = 2
    // before the fall takes 9.8 * 0.5 = 4.9 off the velocity. The colour's own alpha rate of 7
    // would give 4.5 instead of 0.75 if it were used.
    ASSERT_TRUE(particle.Step(0.5f));
    EXPECT_EQ(particle.age, 0.5f);
    ExpectNear(particle.previousPosition, Vector3(1, 2, 3), 0, "previous position");
    ExpectNear(particle.position, Vector3(2, 4, 2), 1e-6f, "position: the velocity before the fall");
    ExpectNear(particle.velocity, Vector3(2, 4 - 9.8f * 0.5f, -2), 1e-5f, "velocity");
    EXPECT_FLOAT_EQ(particle.colour.r, 0.5f);
    EXPECT_FLOAT_EQ(particle.colour.g, 0.75f);
    EXPECT_FLOAT_EQ(particle.colour.b, 0.5f);
    EXPECT_FLOAT_EQ(particle.alpha, 0.75f);
    EXPECT_FLOAT_EQ(particle.colour.a, 0.75f);  // the colour takes the alpha, not its own rate
    EXPECT_FLOAT_EQ(particle.size, 4.0f);
    EXPECT_FLOAT_EQ(particle.gravity, 0.0f);

    // Reaching the life exactly ends it, without moving.
    EXPECT_FALSE(particle.Step(0.5f));
    EXPECT_EQ(particle.age, -1.0f);
    ExpectNear(particle.position, Vector3(2, 4, 2), 1e-6f, "a dying step does not move");
}

// Holds one emitter at a time; mesh, entity, node and system belong to the one made last. The
// emitter is given pointers to the other three, so TearDown destroys it before the base class goes
// on.
class ParticleSystemTest : public enginetest::NullEngineTest {
protected:
    void SetUp() override {
        NullEngineTest::SetUp();
        ASSERT_TRUE(v3d::initialise_engine(&params_));
        scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_render_system(v3d::get_root()->get_render_system());
        camera = scene->create_camera("mcamera");
        // Looking along +z: right is +x and up is +y.
        camera->set_position(0, 0, -20);
        camera->look_at(0, 0, 0);
    }
    void TearDown() override {
        system.reset();
        NullEngineTest::TearDown();
    }

    // An emitter built as the effect resource builds one, its node at `at`.
    EmssiveParticleSystem& Make(const EmitterParameters& parameters, const Vector3& at = Vector3(),
                                uint32_t capacity = EmssiveParticleSystem::kDefaultCapacity) {
        // A fresh number for each emitter, because CreateParticleMesh replaces a mesh of the same
        // name and an earlier entity was made from that mesh.
        const std::string name = "emitter_" + std::to_string(made_++);
        mesh = CreateParticleMesh(name);
        entity = scene->create_entity_from_mesh(name, mesh);
        node = scene->get_root_node()->create_child(name);
        node->attach_object(entity);
        // The node has to be in place before the emitter is built, as the emitter takes its
        // emission point from the node at construction and moving the node later does not change
        // it.
        node->set_position(at);
        // The former emitter is destroyed by this assignment, so a reference that an earlier Make
        // returned must not be used afterwards.
        system = std::make_unique<EmssiveParticleSystem>(entity, node, mesh, capacity);
        system->ApplyParameters(parameters);
        return *system;
    }
    v3d::SubMesh* Quads() const { return mesh->get_submesh(0); }

    v3d::OctreeSceneManager* scene = nullptr;
    v3d::Camera* camera = nullptr;
    v3d::Mesh* mesh = nullptr;
    v3d::Entity* entity = nullptr;
    v3d::OctreeSceneNode* node = nullptr;
    std::unique_ptr<EmssiveParticleSystem> system;

private:
    int made_ = 0;
};

TEST_F(ParticleSystemTest, TheMeshHoldsAHundredQuadsInThreeStreamsAndReplacesOneOfItsName) {
    v3d::Mesh* first = CreateParticleMesh("glow_0");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->get_submesh_count(), 1u);
    v3d::Mesh* again = CreateParticleMesh("glow_0");
    ASSERT_EQ(v3d::MeshManager::get_singleton()->get_mesh("glow_0"), again);
    // A mesh kept under the name would have taken a second sub-mesh.
    ASSERT_EQ(again->get_submesh_count(), 1u);

    v3d::SubMesh* quads = again->get_submesh(0);
    EXPECT_EQ(quads->get_vertex_declaration()->get_element_count(), 3u);
    // A hundred quads need 400 vertices and 600 indices. Per vertex there are 12 bytes of
    // position, 4 of packed colour and 8 of texture coordinates, so the streams take 4800, 1600
    // and 3200 bytes. The highest index is 399, well within 16 bits.
    const uint32_t vertexBytes[] = {12, 4, 8};
    for (uint32_t stream = 0; stream < 3; ++stream) {
        v3d::VertexBuffer* buffer = quads->get_vertex_buffer(stream);
        ASSERT_NE(buffer, nullptr) << stream;
        EXPECT_EQ(buffer->get_size(), 400u * vertexBytes[stream]) << stream;
        EXPECT_EQ(buffer->get_usage(), 7u) << stream;
        EXPECT_FALSE(buffer->is_system_memory()) << stream;
    }
    EXPECT_EQ(quads->get_vertex_buffer(3), nullptr);
    ASSERT_NE(quads->get_index_buffer(), nullptr);
    EXPECT_FALSE(quads->get_index_buffer()->is_32bit());
    EXPECT_EQ(quads->get_index_buffer()->get_index_count(), 600u);
    EXPECT_EQ(quads->get_primitive_type(), 3);
}

TEST_F(ParticleSystemTest, TheRateEmitsWholeParticlesAndCarriesTheFraction) {
    struct Case {
        float rate;
        std::vector<size_t> perFrame;
        float carry;
    };
    // The rate -30 adds -0.45 a frame; at -1.35 the whole part is taken off as usual, leaving
    // -0.35, and nothing is emitted. The rate 30.9 counts as 30, or the third frame would leave
    // 0.3905 instead of 0.35. NaN emits nothing and leaves the carry at 0.
    const Case cases[] = {
        {30.0f, {0, 0, 1, 0, 1}, 0.25f},                             // 0.45, 0.9, 1.35, 0.8, 1.25
        {200.0f, {3, 3, 3}, 0.0f},       {30.9f, {0, 0, 1}, 0.35f},  // the file's rate is truncated
        {-30.0f, {0, 0, 0}, -0.35f},     {std::numeric_limits<float>::quiet_NaN(), {0, 0}, 0.0f},
    };
    ScopedParticleRandomSequence random(kRandomZero);
    for (const Case& c : cases) {
        EmitterParameters parameters = SteadyEmitter();
        parameters.rate = c.rate;
        EmssiveParticleSystem& emitter = Make(parameters);
        std::vector<size_t> emitted;
        for (size_t frame = 0; frame < c.perFrame.size(); ++frame) {
            EXPECT_TRUE(emitter.Update(camera, kFrame));
            emitted.push_back(NewSlots(emitter).size());
        }
        EXPECT_EQ(emitted, c.perFrame) << "rate " << c.rate;
        EXPECT_NEAR(emitter.GetCarry(), c.carry, 1e-4f) << "rate " << c.rate;
    }
}

TEST_F(ParticleSystemTest, ARequestBeyondTheFreeSlotsFillsThemInOrderAndDropsTheRest) {
    ScopedParticleRandomSequence random(kRandomZero);
    EmitterParameters parameters = SteadyEmitter();
    parameters.rate = 240.0f;  // 60 a quarter second
    parameters.life = 0.5f;    // dead at the second step
    EmssiveParticleSystem& emitter = Make(parameters);

    emitter.Update(camera, 0.25f);
    EXPECT_EQ(NewSlots(emitter), Range(0, 60));
    emitter.Update(camera, 0.25f);
    EXPECT_EQ(NewSlots(emitter), Range(60, 100));
    // The update steps first and emits last, and the live count is taken in between: 60 survivors,
    // though the 40 just born fill the table up to 100 slots.
    EXPECT_EQ(emitter.GetLiveCount(), 60u);
    EXPECT_EQ(emitter.GetCarry(), 0.0f);  // the 20 that found no slot are gone
    emitter.Update(camera, 0.25f);
    // The first 60 died this step and were refilled; the last 40 live on.
    EXPECT_EQ(NewSlots(emitter), Range(0, 60));
    EXPECT_EQ(emitter.GetLiveCount(), 40u);
    emitter.Update(camera, 0.25f);
    EXPECT_EQ(NewSlots(emitter), Range(60, 100));

    // A rate past what an int holds asks for everything at once, and still carries nothing.
    parameters.rate = 1e30f;
    EmssiveParticleSystem& flood = Make(parameters);
    flood.Update(camera, kFrame);
    EXPECT_EQ(NewSlots(flood).size(), 100u);
    EXPECT_EQ(flood.GetCarry(), 0.0f);
}

TEST_F(ParticleSystemTest, EmissionClampsLifeSizeGravitySpeedColourAndAlpha) {
    using Get = std::function<float(const EmssiveParticle&)>;
    struct Case {
        const char* name;
        std::function<void(EmitterParameters&)> change;
        Get get;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Get life = [](const EmssiveParticle& p) { return p.life; };
    const Get size = [](const EmssiveParticle& p) { return p.size; };
    const Get gravity = [](const EmssiveParticle& p) { return p.gravity; };
    const Get speed = [](const EmssiveParticle& p) { return p.velocity.y; };
    // Bounds that the cases show: life 0.1 to 10, size 0.5 to 10, speed 0 to 250, start colour 0
    // to 1, and gravity in units of 9.8 between -5 and 5, so 10 gives 5 * 9.8 = 49. Rates are
    // taken after the clamping: size (1.5 - 0.5) / 10 = 0.1, gravity (2 - 1) * 9.8 / 10 = 0.98,
    // alpha (0 - 1) / 10 = -0.1.
    const Case cases[] = {
        {"life 0", [](EmitterParameters& p) { p.life = 0.0f; }, life, 0.1f},
        {"life 20", [](EmitterParameters& p) { p.life = 20.0f; }, life, 10.0f},
        {"life NaN", [&](EmitterParameters& p) { p.life = nan; }, life, 0.1f},
        {"size 0", [](EmitterParameters& p) { p.sizeStart = 0.0f; }, size, 0.5f},
        {"size 30", [](EmitterParameters& p) { p.sizeStart = 30.0f; }, size, 10.0f},
        {"size rate over the clamped life and size",
         [](EmitterParameters& p) {
             p.sizeStart = 0.0f;
             p.sizeEnd = 1.5f;
             p.life = 20.0f;
         },
         [](const EmssiveParticle& p) { return p.sizeRate; }, 0.1f},
        {"gravity 1", [](EmitterParameters& p) { p.gravityStart = 1.0f; }, gravity, 9.8f},
        {"gravity 10", [](EmitterParameters& p) { p.gravityStart = 10.0f; }, gravity, 49.0f},
        {"gravity -10", [](EmitterParameters& p) { p.gravityStart = -10.0f; }, gravity, -49.0f},
        {"gravity rate",
         [](EmitterParameters& p) {
             p.gravityStart = 1.0f;
             p.gravityEnd = 2.0f;
         },
         [](const EmssiveParticle& p) { return p.gravityRate; }, 0.98f},
        {"speed 3", [](EmitterParameters& p) { p.speed = 3.0f; }, speed, 3.0f},
        {"speed 1000", [](EmitterParameters& p) { p.speed = 1000.0f; }, speed, 250.0f},
        {"speed -5", [](EmitterParameters& p) { p.speed = -5.0f; }, speed, 0.0f},
        {"red 2", [](EmitterParameters& p) { p.startColour[0] = 2.0f; },
         [](const EmssiveParticle& p) { return p.colour.r; }, 1.0f},
        {"green -1", [](EmitterParameters& p) { p.startColour[1] = -1.0f; },
         [](const EmssiveParticle& p) { return p.colour.g; }, 0.0f},
        {"colour rate toward the end colour", [](EmitterParameters& p) { p.endColour[2] = 1.0f; },
         [](const EmssiveParticle& p) { return p.colourRate.b; }, 0.1f},
        {"alpha 3 is clamped", [](EmitterParameters& p) { p.alphaStart = 3.0f; },
         [](const EmssiveParticle& p) { return p.alpha; }, 1.0f},
        {"alpha 3 stays in the colour", [](EmitterParameters& p) { p.alphaStart = 3.0f; },
         [](const EmssiveParticle& p) { return p.colour.a; }, 3.0f},
        {"alpha rate from the clamped alpha",
         [](EmitterParameters& p) {
             p.alphaStart = 3.0f;
             p.alphaEnd = 0.0f;
         },
         [](const EmssiveParticle& p) { return p.alphaRate; }, -0.1f},
    };
    ScopedParticleRandomSequence random(kRandomZero);
    for (const Case& c : cases) {
        EmitterParameters parameters = SteadyEmitter();
        parameters.rate = 1000.0f;
        c.change(parameters);
        EmssiveParticleSystem& emitter = Make(parameters);
        emitter.Update(camera, kFrame);
        // Slot 0 is filled first and has not been stepped yet, so it shows the start values as the
        // emission set them. At 1000 a second the frame asks for 15 particles.
        const EmssiveParticle& first = emitter.GetParticles()[0];
        ASSERT_EQ(first.age, 0.0f) << c.name;
        EXPECT_NEAR(c.get(first), c.expected, 1e-5f) << c.name;
        EXPECT_EQ(first.owner, &emitter) << c.name;
    }
}

TEST_F(ParticleSystemTest, TheSpreadIsTheLargestAngleFromTheUpAxis) {
    struct Case {
        float spread;
        const std::vector<int32_t>* draws;
        Vector3 direction;
    };
    // R = 1 turns the yaw a whole turn (toward +x) and the pitch by the whole spread.
    const Case cases[] = {
        {0.0f, &kRandomOne, Vector3(0, 1, 0)},    {0.0f, &kRandomMinusOne, Vector3(0, 1, 0)},
        {90.0f, &kRandomOne, Vector3(1, 0, 0)},   {90.0f, &kRandomMinusOne, Vector3(-1, 0, 0)},
        {180.0f, &kRandomOne, Vector3(0, -1, 0)}, {60.0f, &kRandomOne, Vector3(0.866f, 0.5f, 0)},
    };
    for (const Case& c : cases) {
        ScopedParticleRandomSequence random(*c.draws);
        EmitterParameters parameters = SteadyEmitter();
        parameters.rate = 100.0f;
        parameters.spread = c.spread;
        parameters.speed = 2.0f;
        EmssiveParticleSystem& emitter = Make(parameters, Vector3(3, 4, 5));
        emitter.Update(camera, kFrame);
        const EmssiveParticle& first = emitter.GetParticles()[0];
        const std::string what = "spread " + std::to_string(c.spread) + " R " + std::to_string((*c.draws)[0]);
        // The pitch tilts away from up: 90 degrees with R = -1 ends at -x, 180 points straight
        // down, and 60 gives sin 60 = 0.866 sideways and cos 60 = 0.5 up, each times the speed of
        // 2.
        ExpectNear(first.velocity, c.direction.scale(2.0f), 1e-3f, what);
        ExpectNear(first.position, Vector3(3, 4, 5), 0, what + ": starts at the node");
    }
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnAsCameraFacingQuadsFromTheirFirstStep) {
    ScopedParticleRandomSequence random(kRandomZero);
    EmitterParameters parameters = SteadyEmitter();
    parameters.rate = kOneAFrame;
    EmssiveParticleSystem& emitter = Make(parameters, Vector3(3, 4, 5));
    v3d::SubMesh* quads = Quads();
    v3d::VertexBuffer* positions = quads->get_vertex_buffer(0);
    v3d::VertexBuffer* colours = quads->get_vertex_buffer(1);
    v3d::VertexBuffer* texcoords = quads->get_vertex_buffer(2);
    v3d::IndexBuffer* indices = quads->get_index_buffer();
    const uint64_t before[] = {VersionOf(positions), VersionOf(colours), VersionOf(texcoords),
                               VersionOf(indices)};

    // The frame of its emission: the particle is there, its quad is still empty.
    emitter.Update(camera, kFrame);
    ASSERT_EQ(NewSlots(emitter), Range(0, 1));
    for (float value : Contents<float>(positions)) ASSERT_EQ(value, 0.0f);
    for (uint32_t value : Contents<uint32_t>(colours)) ASSERT_EQ(value, 0u);
    for (float value : Contents<float>(texcoords)) ASSERT_EQ(value, 0.0f);
    for (uint16_t value : Contents<uint16_t>(indices)) ASSERT_EQ(value, 0u);

    // Stepped once it shows, two units wide at its place, facing the camera; the next one is
    // still empty.
    emitter.Update(camera, kFrame);
    const auto vertices = Contents<Vector3>(positions);
    // Half the size of 2 on each side of (3, 4): upper left, upper right, lower left, lower right.
    // The quad follows the camera's axes rather than the line to the particle, so z stays 5
    // although the particle is off the view axis.
    const Vector3 corners[] = {{2, 5, 5}, {4, 5, 5}, {2, 3, 5}, {4, 3, 5}};
    for (int k = 0; k < 4; ++k) ExpectNear(vertices[k], corners[k], 2e-3f, "corner " + std::to_string(k));
    for (int k = 4; k < 400; ++k) ASSERT_EQ(vertices[k].x, 0.0f) << k;
    const auto packed = Contents<uint32_t>(colours);
    // Half green is 0.5 * 255 = 127.5, cut down to 127 or 7F. The fifth entry belongs to the next
    // quad and must still be empty.
    EXPECT_EQ(std::vector<uint32_t>(packed.begin(), packed.begin() + 5),
              (std::vector<uint32_t>{0xFFFF7F00u, 0xFFFF7F00u, 0xFFFF7F00u, 0xFFFF7F00u, 0u}));
    const auto uv = Contents<float>(texcoords);
    EXPECT_EQ(std::vector<float>(uv.begin(), uv.begin() + 10),
              (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1, 0, 0}));
    // The corners form the triangles 0, 1, 3 and 0, 3, 2. An unused quad has six zero indices, so
    // its triangles have no area and draw nothing.
    auto index = Contents<uint16_t>(indices);
    EXPECT_EQ(std::vector<uint16_t>(index.begin(), index.begin() + 12),
              (std::vector<uint16_t>{0, 1, 3, 0, 3, 2, 0, 0, 0, 0, 0, 0}));

    // The camera turned to look along +x: right is now -z; the later quads take their slots.
    camera->set_position(-20, 0, 0);
    emitter.Update(camera, kFrame);
    const auto turned = Contents<Vector3>(positions);
    // With right along -z, the left side lies at z 5 + 1 = 6 and the right side at 4, while x
    // stays 3. Vertex 4 opens the second quad, as each quad has four.
    ExpectNear(turned[4], Vector3(3, 5, 6), 2e-3f, "second quad, upper left");
    ExpectNear(turned[7], Vector3(3, 3, 4), 2e-3f, "second quad, lower right");
    index = Contents<uint16_t>(indices);
    EXPECT_EQ(std::vector<uint16_t>(index.begin() + 6, index.begin() + 12),
              (std::vector<uint16_t>{4, 5, 7, 4, 7, 6}));

    // Every frame rewrites all four buffers under one lock each and leaves them unlocked.
    const uint64_t after[] = {VersionOf(positions), VersionOf(colours), VersionOf(texcoords),
                              VersionOf(indices)};
    // Three updates have run since the versions were taken, and each adds exactly one, the first
    // included although it had nothing to draw.
    for (int b = 0; b < 4; ++b) EXPECT_EQ(after[b], before[b] + 3) << "buffer " << b;
    EXPECT_FALSE(positions->is_locked() || colours->is_locked() || texcoords->is_locked() ||
                 indices->is_locked());
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ParticleSystemTest, ColoursPastTheirRangePackAsTheEngineColourDoes) {
    struct Case {
        const char* name;
        std::function<void(EmitterParameters&)> change;
    };
    const Case cases[] = {
        {"alpha rising far past 1", [](EmitterParameters& p) { p.alphaEnd = 50.0f; }},
        {"red falling below 0", [](EmitterParameters& p) { p.endColour[0] = -40.0f; }},
        {"a NaN end colour",
         [](EmitterParameters& p) { p.endColour[2] = std::numeric_limits<float>::quiet_NaN(); }},
    };
    ScopedParticleRandomSequence random(kRandomZero);
    for (const Case& c : cases) {
        EmitterParameters parameters = SteadyEmitter();
        parameters.rate = kOneAFrame;
        parameters.life = 0.1f;
        c.change(parameters);
        EmssiveParticleSystem& emitter = Make(parameters);
        emitter.Update(camera, kFrame);
        emitter.Update(camera, kFrame);
        // The expected value comes from packing a copy of the particle's own colour, so the test
        // demands agreement with the engine's pack and not certain digits. The particle was
        // stepped in the same update that wrote the quad, so both show the same state.
        v3d::Color expected = emitter.GetParticles()[0].colour;
        expected.pack();
        const auto packed = Contents<uint32_t>(Quads()->get_vertex_buffer(1));
        EXPECT_EQ(packed[0], expected.argb) << c.name;
        EXPECT_EQ(packed[3], expected.argb) << c.name;
    }
}

TEST_F(ParticleSystemTest, TheEntityBoxHoldsTheOriginAndEveryShownQuad) {
    struct Case {
        Vector3 at;
        Vector3 low;
        Vector3 high;
    };
    const Case cases[] = {
        {Vector3(3, 4, 5), Vector3(0, 0, 0), Vector3(4, 5, 5)},
        {Vector3(-3, -4, -5), Vector3(-4, -5, -5), Vector3(0, 0, 0)},
    };
    ScopedParticleRandomSequence random(kRandomZero);
    for (const Case& c : cases) {
        EmitterParameters parameters = SteadyEmitter();
        parameters.rate = kOneAFrame;
        parameters.life = 0.02f;  // lives 0.1 s, its first 0.09 s shown
        EmssiveParticleSystem& emitter = Make(parameters, c.at);
        ExpectNear(entity->get_local_box().maximum(), Vector3(), 0, "nothing drawn yet");
        emitter.Update(camera, kFrame);
        ExpectNear(entity->get_local_box().maximum(), Vector3(), 0, "the new particle is not drawn");
        emitter.Update(camera, kFrame);
        // The quad around (3, 4, 5) runs from (2, 3, 5) to (4, 5, 5), and the origin pulls the
        // minimum down to 0. In the second case it is the maximum that stays at 0.
        ExpectNear(entity->get_local_box().minimum(), c.low, 2e-3f, "minimum");
        ExpectNear(entity->get_local_box().maximum(), c.high, 2e-3f, "maximum");
        ExpectNear(emitter.GetBoundingBox().maximum(), c.high, 2e-3f, "the system's own box");

        // Once nothing is emitted and all have died, the box shrinks back to the origin.
        parameters.rate = 0.0f;
        emitter.ApplyParameters(parameters);
        // Life 0.1 at 0.015 a step ends on the seventh step. The younger particle was born in the
        // last update, so eight updates outlast it.
        for (int frame = 0; frame < 8; ++frame) emitter.Update(camera, kFrame);
        EXPECT_EQ(emitter.GetLiveCount(), 0u);
        ExpectNear(entity->get_local_box().minimum(), Vector3(), 0, "empty minimum");
        ExpectNear(entity->get_local_box().maximum(), Vector3(), 0, "empty maximum");
    }
}

TEST_F(ParticleSystemTest, ASystemLargerThanItsMeshWritesOnlyTheQuadsTheMeshHolds) {
    ScopedParticleRandomSequence random(kRandomZero);
    EmitterParameters parameters = SteadyEmitter();
    parameters.rate = 1e6f;
    EmssiveParticleSystem& emitter = Make(parameters, Vector3(1, 1, 1), 150);
    emitter.Update(camera, kFrame);
    emitter.Update(camera, kFrame);
    EXPECT_EQ(emitter.GetLiveCount(), 150u);
    const auto index = Contents<uint16_t>(Quads()->get_index_buffer());
    ASSERT_EQ(index.size(), 600u);
    // Quad 99 starts at vertex 99 * 4 = 396 and its last index is corner 2, so 396 + 2 = 398.
    EXPECT_EQ(index[599], 398u);  // the last quad the buffers hold, drawn whole
}

TEST_F(ParticleSystemTest, NodeOperationsReachTheNodeAndASystemWithoutOneStillSteps) {
    EmssiveParticleSystem& emitter = Make(SteadyEmitter(), Vector3(1, 2, 3));
    EXPECT_EQ(emitter.GetCapacity(), 100u);
    ExpectNear(emitter.GetPosition(), Vector3(1, 2, 3), 0, "taken from the node at construction");
    emitter.SetNodePosition(Vector3(7, 8, 9));
    emitter.SetNodeScale(Vector3(2, 2, 2));
    emitter.SetNodeVisible(false);
    ExpectNear(emitter.GetNodePosition(), Vector3(7, 8, 9), 0, "node position");
    ExpectNear(emitter.GetNodeScale(), Vector3(2, 2, 2), 0, "node scale");
    EXPECT_FALSE(emitter.IsNodeVisible());
    EXPECT_FALSE(node->is_visible());
    ExpectNear(emitter.GetPosition(), Vector3(1, 2, 3), 0, "the emission point stays");

    ScopedParticleRandomSequence random(kRandomZero);
    EmitterParameters parameters = SteadyEmitter();
    parameters.rate = 1000.0f;
    EmssiveParticleSystem bare(nullptr, nullptr, nullptr);
    bare.ApplyParameters(parameters);
    EXPECT_TRUE(bare.Update(nullptr, kFrame));
    EXPECT_TRUE(bare.Update(nullptr, kFrame));
    // The first update gives life to 1000 * 0.015 = 15 particles and the second steps them; the 15
    // born in the second are not counted yet.
    EXPECT_EQ(bare.GetLiveCount(), 15u);
    EXPECT_FALSE(bare.IsNodeVisible());
    ExpectNear(bare.GetNodeScale(), Vector3(), 0, "no node");
}

}  // namespace
