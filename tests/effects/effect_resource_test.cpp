/*
 * Checks what loading an effect file leaves in the engine: nodes, entities and particle systems
 * named after the file's keys plus a load number, with their render passes and textures. Tests
 * that need a file build a description from Part and Emitter, write it through the fixture, load
 * it with CEffectResource or with Effect, and look the results up by the suffixed names. The load
 * counter is static, so tests read it before loading or cut the number out of a name. A refused
 * file must leave the scene and the counter as they were.
 */
#include "effects/effect_resource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/effect.h"
#include "effects/effect_fixture.h"
#include "effects/particle_system.h"
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace effecttest {
namespace {

using testsupport::EffectFileSpec;

// Key kind 0 marks a part, as 1 marks an emitter below. The texture path is set after the key is
// made, because EffectKey is given only the kind and the name. The colour is alpha, red, green,
// blue, so the default is opaque red.
testsupport::EffectPartSpec Part(const std::string& name, const std::string& texturePath,
                                 uint32_t argb = 0xFFFF0000) {
    testsupport::EffectPartSpec part;
    part.mesh = testsupport::SquareMeshX(0.5f);
    part.texture = testsupport::SolidTga(4, 4, argb);
    part.key = testsupport::EffectKey(0, name);
    part.key.texturePath = texturePath;
    return part;
}

testsupport::EffectEmitterSpec Emitter(const std::string& name) {
    testsupport::EffectEmitterSpec emitter;
    emitter.texture = testsupport::SpotTga(8, 0xFFFFFF);
    emitter.parameters.rate = 100.0f;
    emitter.key = testsupport::EffectKey(1, name, {0.0f, 2.0f, 0.0f});
    emitter.key.texturePath = "Effect\\spot.tga";
    return emitter;
}

// Answers the first texel of level 0 as a raw 32-bit value. A missing texture, a missing device
// texture and a failed lock all give 0, so callers must expect a colour other than 0 for the check
// to mean anything. The lock is released before the value is returned.
uint32_t FirstTexel(const std::string& textureName) {
    v3d::Texture* texture = v3d::TextureManager::get_singleton()->get_texture(textureName);
    IDirect3DTexture9* native = texture != nullptr ? texture->get_d3d_texture() : nullptr;
    D3DLOCKED_RECT locked{};
    if (native == nullptr || FAILED(native->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return 0;
    const uint32_t texel = *static_cast<const uint32_t*>(locked.pBits);
    native->UnlockRect(0);
    return texel;
}

using EffectResourceTest = EffectTest;

TEST_F(EffectResourceTest, BuildsPartsAndEmittersUnderTheLoadsSuffix) {
    EffectFileSpec spec;
    testsupport::EffectPartSpec part = Part("glow", "Effect\\tex\\glow.tga");
    part.key.position = {1.0f, 2.0f, 3.0f};
    part.key.scale = {2.0f, 3.0f, 4.0f};
    part.key.rotation = {0.0f, 0.6f, 0.0f, 0.8f};
    spec.parts.push_back(part);
    spec.emitters.push_back(Emitter("sparks"));
    const std::string path = WriteEffect("build.rvm", spec);

    // The counter is read before Load because the load takes the current value as its suffix and
    // then moves on by one: at 7 the part becomes glow_7 and the counter reads 8.
    const int32_t number = CEffectResource::GetLoadCounter();
    const std::string suffix = "_" + std::to_string(number);
    CEffectResource resource(scene, -1);
    ASSERT_TRUE(resource.Load(path));
    EXPECT_EQ(CEffectResource::GetLoadCounter(), number + 1);
    EXPECT_EQ(resource.GetNames(), (std::vector<std::string>{"glow" + suffix, "sparks" + suffix}));

    v3d::OctreeSceneNode* node = Node("glow" + suffix);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->get_tag(), 99);
    v3d::Vector3 position, scale;
    v3d::Quaternion orientation;
    node->get_position(position);
    node->get_scale(scale);
    node->get_orientation(orientation);
    // The components differ from their neighbours, so swapped axes would show. The rotation 0,
    // 0.6, 0, 0.8 has length 1 (0.36 + 0.64), so normalising it would change nothing.
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(scale.y, 3.0f);
    EXPECT_EQ(orientation.y, 0.6f) << "the file's quaternion is x, y, z, w";
    EXPECT_EQ(orientation.w, 0.8f);
    v3d::Entity* entity = scene->get_entity("glow" + suffix);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(node->get_first_entity(), entity);
    ASSERT_NE(entity->get_render_pass(), nullptr);
    ASSERT_EQ(entity->get_render_pass()->texture_states.size(), 1u);
    // The path Effect\tex\glow.tga ends up as the plain name glow, without folders, extension or
    // load suffix, so different loads can name the same texture.
    EXPECT_EQ(*entity->get_render_pass()->texture_states[0]->get_current_texture_name(), "glow");
    EXPECT_NE(v3d::TextureManager::get_singleton()->get_texture("glow"), nullptr);

    ASSERT_EQ(resource.GetParticleSystems().size(), 1u);
    const ParticleSystem& sparks = *resource.GetParticleSystems().at("sparks" + suffix);
    EXPECT_EQ(sparks.GetNode(), Node("sparks" + suffix));
    EXPECT_EQ(sparks.GetNodePosition().y, 2.0f);
    v3d::RenderPass* emitterPass = sparks.GetEntity()->get_render_pass();
    ASSERT_NE(emitterPass, nullptr);
    EXPECT_EQ(emitterPass->depth_write, 0);
    EXPECT_EQ(emitterPass->culling_mode, 0);
    EXPECT_EQ(emitterPass->source_blend, 4);
    EXPECT_EQ(emitterPass->destination_blend, 1);
    EXPECT_EQ(*emitterPass->texture_states[0]->get_current_texture_name(), "spot");
}

TEST_F(EffectResourceTest, TwoLoadsOfOneFileShowSideBySide) {
    EffectFileSpec spec;
    spec.parts.push_back(Part("ring", "ring.tga"));
    spec.emitters.push_back(Emitter("dust"));
    const std::string path = WriteEffect("twice.rvm", spec);
    CEffectResource first(scene, -1), second(scene, -1);
    ASSERT_TRUE(first.Load(path));
    ASSERT_TRUE(second.Load(path));
    const std::string a = first.GetNames()[0];
    const std::string b = second.GetNames()[0];
    // Takes the number behind the last underscore, ring_7 giving 7; the second load must then be n
    // + 1, because nothing else loads in between.
    const int32_t n = std::stoi(a.substr(a.rfind('_') + 1));
    EXPECT_EQ(a, "ring_" + std::to_string(n));
    EXPECT_EQ(b, "ring_" + std::to_string(n + 1));
    EXPECT_NE(Node(a), nullptr);
    EXPECT_NE(Node(b), nullptr);
    EXPECT_NE(scene->get_entity(a), scene->get_entity(b));
    EXPECT_EQ(first.GetParticleSystems().count("dust_" + std::to_string(n)), 1u);
    EXPECT_EQ(second.GetParticleSystems().count("dust_" + std::to_string(n + 1)), 1u);
}

// The part header's fields as the pass and its texture state take them.
TEST_F(EffectResourceTest, PartHeaderCases) {
    struct Case {
        int32_t culling;
        std::array<uint8_t, 4> colourBytes;  // blue, green, red, alpha
        uint32_t alphaFunction;
        int32_t expectedCulling;
        float red, green, blue, alpha;
        int32_t expectedAlphaFunction;
    };
    // Culling behaves as the remainder by 3 with the sign kept: 4 gives 1, -1 stays -1 and -5
    // gives -2. The alpha function behaves as the remainder by 8, so 12 gives 4. Each colour byte
    // is divided by 255 and cut to three decimals: 0x80 is 128 / 255 = 0.50196, taken as 0.501,
    // and 0x01 gives 0.003.
    const Case cases[] = {
        {4, {0x00, 0x80, 0xFF, 0xFF}, 4, 1, 1.0f, 0.501f, 0.0f, 1.0f, 4},
        {-1, {0xFF, 0x00, 0x01, 0x80}, 7, -1, 0.003f, 0.0f, 1.0f, 0.501f, 7},
        {2, {0x7F, 0xFE, 0x00, 0x00}, 12, 2, 0.0f, 0.996f, 0.498f, 0.0f, 4},
        {-5, {0, 0, 0, 0}, 0, -2, 0.0f, 0.0f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        EffectFileSpec spec;
        testsupport::EffectPartSpec part = Part("part", "t.tga");
        part.header.depthTest = 0;
        part.header.depthWrite = 0;
        part.header.alphaFunction = c.alphaFunction;
        part.header.alphaReference = 77;
        part.header.cullingMode = c.culling;
        part.header.sourceBlend = 5;
        part.header.destinationBlend = 6;
        part.header.colourBytes = c.colourBytes;
        part.header.colourOperation = 10;
        part.header.colourBlendKind = 3;
        part.header.colourSource1 = 4;
        part.header.colourSource2 = 2;
        part.header.offsetU = 0.25f;
        part.header.offsetV = 0.5f;
        part.header.rotation = 0.75f;
        spec.parts.push_back(part);
        CEffectResource resource(scene, -1);
        ASSERT_TRUE(resource.Load(WriteEffect("header.rvm", spec)));
        const v3d::RenderPass& pass = *scene->get_entity(resource.GetNames()[0])->get_render_pass();
        const v3d::TextureState& state = *pass.texture_states[0];
        SCOPED_TRACE("culling " + std::to_string(c.culling));
        EXPECT_EQ(pass.culling_mode, c.expectedCulling);
        EXPECT_FLOAT_EQ(pass.blend_colour.r, c.red);
        EXPECT_FLOAT_EQ(pass.blend_colour.g, c.green);
        EXPECT_FLOAT_EQ(pass.blend_colour.b, c.blue);
        EXPECT_FLOAT_EQ(pass.blend_colour.a, c.alpha);
        EXPECT_EQ(pass.alpha_function, c.expectedAlphaFunction);
        EXPECT_EQ(pass.alpha_reference, 77);
        EXPECT_EQ(pass.depth_test, 0);
        EXPECT_EQ(pass.depth_write, 0);
        EXPECT_EQ(pass.source_blend, 5);
        EXPECT_EQ(pass.destination_blend, 6);
        EXPECT_EQ(state.colour_blend.operation, 10);
        EXPECT_EQ(state.colour_blend.kind, 3);
        EXPECT_EQ(state.colour_blend.source1, 4);
        EXPECT_EQ(state.colour_blend.source2, 2);
        EXPECT_EQ(state.colour_blend.colour_arg1.argb, 0xFFFFFFFFu);
        EXPECT_EQ(state.colour_blend.colour_arg2.argb, 0xFFFFFFFFu);
        EXPECT_EQ(state.u_offset, 0.25f);
        EXPECT_EQ(state.v_offset, 0.5f);
        EXPECT_EQ(state.rotation_angle, 0.75f);
    }
}

TEST_F(EffectResourceTest, PartsNamingOneTextureLoadItOnceFromTheFirst) {
    EffectFileSpec spec;
    // Folders, either kind of slash and the extension are dropped, so x\shared.tga and
    // y/shared.dds are both called shared. The parts have different colours, red first and green
    // second, so the loaded texel tells whose bytes were used.
    spec.parts.push_back(Part("a_part", "x\\shared.tga", 0xFFFF0000));
    spec.parts.push_back(Part("b_part", "y/shared.dds", 0xFF00FF00));
    CEffectResource resource(scene, -1);
    ASSERT_TRUE(resource.Load(WriteEffect("shared.rvm", spec)));
    ASSERT_EQ(resource.GetLoadedTextures().size(), 1u);
    // The part names hold an underscore themselves, so the suffix starts at the last one: a_part_7
    // gives _7.
    const std::string suffix = resource.GetNames()[0].substr(resource.GetNames()[0].rfind('_'));
    // The table points at the texture bytes inside the part record rather than at a copy, so the
    // entry is good only while that part lives.
    EXPECT_EQ(resource.GetLoadedTextures().at("shared"), &resource.GetParts().at("a_part" + suffix).texture);
    EXPECT_EQ(FirstTexel("shared"), 0xFFFF0000u) << "the first part's bytes are the ones loaded";
    for (const std::string& name : resource.GetNames())
        EXPECT_EQ(*scene->get_entity(name)->get_render_pass()->texture_states[0]->get_current_texture_name(),
                  "shared");
}

TEST_F(EffectResourceTest, DeletingTheResourceFreesWhatItMade) {
    EffectFileSpec spec;
    spec.parts.push_back(Part("part", "t.tga"));
    spec.emitters.push_back(Emitter("emitter"));
    const size_t children = RootChildCount();
    std::vector<std::string> names;
    {
        CEffectResource resource(scene, -1);
        ASSERT_TRUE(resource.Load(WriteEffect("free.rvm", spec)));
        // The names are copied out because the resource is destroyed at the closing brace, and the
        // checks after it still need them.
        names = resource.GetNames();
        EXPECT_EQ(RootChildCount(), children + 2);
    }
    EXPECT_EQ(RootChildCount(), children);
    for (const std::string& name : names) {
        EXPECT_EQ(scene->get_entity(name), nullptr) << name;
        EXPECT_EQ(v3d::MeshManager::get_singleton()->get_mesh(name), nullptr) << name;
    }
}

// A file cut anywhere short of its end is refused whole: nothing is built and the load number
// is not used up. The sanitizer build checks that nothing read is leaked.
TEST_F(EffectResourceTest, ATruncatedFileBuildsNothing) {
    EffectFileSpec spec;
    spec.parts.push_back(Part("part", "t.tga"));
    spec.emitters.push_back(Emitter("emitter"));
    testsupport::EffectTrackSpec track;
    track.name = "part";
    track.keys = {{0, testsupport::EffectKey(0, "part")}, {100, testsupport::EffectKey(0, "part")}};
    spec.tracks.push_back(track);
    const std::string bytes = testsupport::WriteEffectFile(spec);
    std::vector<size_t> cuts = testsupport::EffectRecordBoundaries(spec);
    // The last boundary is the length of the whole file, which would load, so it is taken out. The
    // two added cuts fall five bytes past the last remaining boundary and one byte short of the
    // end, so records cut in the middle are covered as well as whole ones left out.
    cuts.pop_back();
    cuts.push_back(cuts.back() + 5);
    cuts.push_back(bytes.size() - 1);
    const size_t children = RootChildCount();
    for (size_t cut : cuts) {
        const int32_t number = CEffectResource::GetLoadCounter();
        {
            Effect effect;
            EXPECT_FALSE(
                effect.Create(scene, WriteEffectBytes("cut.rvm", bytes.substr(0, cut)), false, -1, -1, 0))
                << "cut at " << cut;
            EXPECT_EQ(effect.GetResource(), nullptr);
        }
        EXPECT_EQ(RootChildCount(), children) << "cut at " << cut;
        EXPECT_EQ(scene->get_entity("part_" + std::to_string(number)), nullptr);
        EXPECT_EQ(v3d::MeshManager::get_singleton()->get_mesh("emitter_" + std::to_string(number)), nullptr);
        EXPECT_EQ(CEffectResource::GetLoadCounter(), number);
    }
    const std::string logged = LoggedText();
    EXPECT_NE(logged.find("./Effect/cut.rvm"), std::string::npos) << logged;
    // The log holds the messages of all cuts together, so this looks for the one from a file that
    // ends before the track's key count, which lies 64 bytes past the fourth record boundary.
    const size_t keyCount = testsupport::EffectRecordBoundaries(spec)[3] + 64;
    EXPECT_NE(logged.find("track 0 key count at offset " + std::to_string(keyCount)), std::string::npos)
        << logged;
}

TEST_F(EffectResourceTest, AMissingFileFailsTheEffect) {
    Effect effect;
    EXPECT_FALSE(effect.Create(scene, "./Effect/none.rvm", false, -1, -1, 0));
    EXPECT_EQ(effect.GetResource(), nullptr);
    // A failed Create leaves the effect without a resource, and the calls below must cope with
    // that: progress reads 0 and Update answers true, which stands for finished.
    EXPECT_EQ(effect.GetProgress(), 0.0f);
    EXPECT_TRUE(effect.Update(0.04f)) << "an effect without a resource is over";
}

// A part whose mesh does not load ends the building of the parts after it; the emitters and
// the tracks are still made and the effect counts as loaded.
TEST_F(EffectResourceTest, APartWithoutEntityEndsThePartsOnly) {
    EffectFileSpec spec;
    testsupport::EffectPartSpec broken = Part("a_broken", "t.tga");
    // The text is no mesh, so a_broken gets no entity. It comes before b_fine, both in the file
    // and by name, which is what shows that the later part is skipped too.
    broken.mesh = "not a mesh";
    spec.parts.push_back(broken);
    spec.parts.push_back(Part("b_fine", "t.tga"));
    spec.emitters.push_back(Emitter("emitter"));
    testsupport::EffectTrackSpec track;
    track.name = "a_broken";
    track.keys = {{0, testsupport::EffectKey(0, "a_broken")},
                  {100, testsupport::EffectKey(0, "a_broken", {5, 0, 0})}};
    spec.tracks.push_back(track);
    Effect effect;
    ASSERT_TRUE(effect.Create(scene, WriteEffect("broken.rvm", spec), false, -1, -1, 0));
    CEffectResource& resource = *effect.GetResource();
    ASSERT_EQ(resource.GetNames().size(), 1u);
    EXPECT_EQ(resource.GetNames()[0].rfind("emitter_", 0), 0u);
    EXPECT_EQ(resource.GetParticleSystems().size(), 1u);
    EXPECT_TRUE(resource.GetAnimation()->HasTracks());
    // Placing, showing and stepping go on without the missing entities.
    effect.Show();
    effect.SetPositionInBounds(v3d::Vector3(1, 1, 1));
    for (int i = 0; i < 5; ++i) effect.Update(0.04f);
    effect.Hide();
}

TEST_F(EffectResourceTest, PositionsOutsideTheBoundsAreIgnored) {
    // Each coordinate has to lie strictly between -256 and 256: 255.9 passes, while 256 and -256
    // themselves are refused. NaN is refused too, which a check for values beyond either limit
    // would let through, since greater and less are both false for NaN.
    const struct {
        v3d::Vector3 point;
        bool taken;
    } cases[] = {
        {{255.9f, -255.9f, 0.0f}, true}, {{256.0f, 0.0f, 0.0f}, false}, {{0.0f, -256.0f, 0.0f}, false},
        {{0.0f, 0.0f, 300.0f}, false},   {{NAN, 0.0f, 0.0f}, false},    {{-1.0f, 2.0f, -3.0f}, true},
    };
    for (const auto& c : cases) {
        Effect effect;
        // Starts from a point that no case uses, so a changed coordinate shows that the new point
        // was taken. NaN would show as well, because it differs from 7.
        effect.position = v3d::Vector3(7.0f, 8.0f, 9.0f);
        effect.SetPositionInBounds(c.point);
        const bool taken =
            effect.position.x != 7.0f || effect.position.y != 8.0f || effect.position.z != 9.0f;
        EXPECT_EQ(taken, c.taken) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

}  // namespace
}  // namespace effecttest
