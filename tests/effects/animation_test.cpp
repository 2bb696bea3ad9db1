#include "effects/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "effects/effect.h"
#include "effects/effect_fixture.h"
#include "effects/effect_resource.h"
#include "effects/particle_system.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace effecttest {
namespace {

using testsupport::EffectFileSpec;
using testsupport::EffectKey;
using testsupport::EffectTrackSpec;

testsupport::EffectPartSpec SquarePart(const std::string& name, uint32_t animationMs = 0) {
    testsupport::EffectPartSpec part;
    part.mesh = testsupport::SquareMeshX(0.5f, animationMs);
    part.texture = testsupport::SolidTga(2, 2, 0xFFFFFFFF);
    part.key = EffectKey(0, name);
    part.key.texturePath = "white.tga";
    return part;
}

EffectTrackSpec Track(const std::string& name, uint8_t kind,
                      std::initializer_list<std::pair<uint32_t, float>> timesAndX) {
    EffectTrackSpec track;
    track.name = name;
    for (const auto& [time, x] : timesAndX) {
        testsupport::EffectKeySpec key = EffectKey(kind, name, {x, 0.0f, 0.0f});
        key.colourLevel = 0.5f;
        track.keys.emplace_back(time, key);
    }
    return track;
}

class AnimationTest : public EffectTest {
protected:
    // Creates the effect from the file, shown at the effect position (1, 0, 0).
    void Make(const EffectFileSpec& spec, int32_t time = -1, bool sustained = false) {
        owned = std::make_unique<Effect>();
        ASSERT_TRUE(owned->Create(scene, WriteEffect("anim.rvm", spec), sustained, time, -1, 0));
        owned->position = v3d::Vector3(1.0f, 0.0f, 0.0f);
        owned->GetResource()->SetPosition(owned->position);
        owned->Show();
        suffix = "_" + std::to_string(CEffectResource::GetLoadCounter() - 1);
    }
    Animation& Anim() { return *owned->GetResource()->GetAnimation(); }
    float NodeX(const std::string& name) {
        v3d::Vector3 position;
        Node(name + suffix)->get_position(position);
        return position.x;
    }
    v3d::Skeleton* SkeletonOf(const std::string& name) {
        return scene->get_entity(name + suffix)->get_mesh()->get_skeleton();
    }

    std::unique_ptr<Effect> owned;
    std::string suffix;
};

// Keys at 0 and 1000 ms from x = 0 to 10: a 500 ms frame is 600 ms of animation, so the part
// stands at 6 beside the effect's own place, the emitter likewise.
TEST_F(AnimationTest, KeysAreInterpolatedAtTheQuickenedTime) {
    EffectFileSpec spec;
    spec.parts.push_back(SquarePart("ball"));
    testsupport::EffectEmitterSpec trail;
    trail.key = EffectKey(1, "trail");
    spec.emitters.push_back(trail);
    spec.tracks.push_back(Track("ball", 0, {{0, 0.0f}, {1000, 10.0f}}));
    spec.tracks.push_back(Track("trail", 1, {{0, 0.0f}, {1000, 10.0f}}));
    Make(spec);
    EXPECT_TRUE(owned->UpdateResource(0.5f));
    EXPECT_FLOAT_EQ(NodeX("ball"), 7.0f);
    EXPECT_FLOAT_EQ(owned->GetResource()->GetParticleSystems().begin()->second->GetNodePosition().x, 7.0f);
    EXPECT_FLOAT_EQ(Anim().GetCurrentKey("ball" + suffix)->position[0], 6.0f);
    EXPECT_FLOAT_EQ(Anim().GetCurrentKey("ball" + suffix)->colourLevel, 0.5f);
    EXPECT_EQ(scene->get_entity("ball" + suffix)->get_render_pass()->blend_colour.r, 0.5f);

    // 360 ms more: 960 of 1000; then past the end of the only segment, which reports one more
    // step before the tracks start over.
    EXPECT_TRUE(owned->UpdateResource(0.3f));
    EXPECT_NEAR(NodeX("ball"), 10.6f, 1e-4f);
    EXPECT_TRUE(owned->UpdateResource(0.1f)) << "the segment's end";
    EXPECT_NEAR(Anim().GetCurrentKey("ball" + suffix)->position[0], 9.6f, 1e-4f)
        << "the last key is not snapped to";
    EXPECT_FALSE(owned->UpdateResource(0.1f)) << "run out: the tracks start over";
    EXPECT_FLOAT_EQ(Anim().GetCurrentKey("ball" + suffix)->position[0], 0.0f);
    EXPECT_TRUE(owned->UpdateResource(0.1f));
    EXPECT_FLOAT_EQ(NodeX("ball"), 2.2f);

    EXPECT_FALSE(owned->Update(0.0f)) << "not finished while the tracks play";
    owned->Hide();
    EXPECT_FALSE(Anim().Update(40)) << "a hidden animation does not play";
}

// All keys at time 0: one key time, a segment of length 0 that any step ends, and a step of no
// time that moves nothing rather than dividing by the length.
TEST_F(AnimationTest, KeysAllAtTimeZero) {
    EffectFileSpec spec;
    spec.parts.push_back(SquarePart("flash"));
    spec.tracks.push_back(Track("flash", 0, {{0, 3.0f}}));
    spec.tracks.push_back(Track("elsewhere", 0, {{0, 4.0f}}));
    Make(spec);
    EXPECT_EQ(Anim().GetKeyTimes(), (std::vector<uint32_t>{0}));

    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(Anim().Update(0)) << "round " << round;
        EXPECT_TRUE(std::isfinite(NodeX("flash")));
        EXPECT_FLOAT_EQ(NodeX("flash"), 1.0f) << "nothing moved";
        EXPECT_TRUE(Anim().Update(16)) << "the segment of length 0 ends";
        EXPECT_FALSE(Anim().Update(16)) << "run out";
    }
    EXPECT_FALSE(owned->Update(0.016f)) << "still playing after the restart";
}

TEST_F(AnimationTest, TheSegmentSnapsToEveryKeyOnTheWay) {
    EffectFileSpec spec;
    spec.parts.push_back(SquarePart("ball"));
    spec.tracks.push_back(Track("ball", 0, {{0, 0.0f}, {100, 1.0f}, {300, -5.0f}}));
    spec.tracks.push_back(Track("ball_without_middle", 0, {{0, 0.0f}, {300, 1.0f}}));
    Make(spec);
    EXPECT_EQ(Anim().GetKeyTimes(), (std::vector<uint32_t>{0, 100, 300}));
    for (int i = 0; i < 4; ++i) Anim().Update(25);  // 4 x 30 ms: past 100
    EXPECT_FLOAT_EQ(Anim().GetCurrentKey("ball" + suffix)->position[0], 1.0f);
    Anim().Update(50);  // 60 ms of 200 toward -5
    EXPECT_NEAR(Anim().GetCurrentKey("ball" + suffix)->position[0], 1.0f - 6.0f * 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(NodeX("ball"), 1.0f + Anim().GetCurrentKey("ball" + suffix)->position[0]);
}

// Without tracks the first mesh part's skeletal animation decides: it ends, is rewound and, with a
// play limit, counts toward it; its time over its length is the progress.
TEST_F(AnimationTest, ATracklessEffectEndsWithItsMeshAnimation) {
    EffectFileSpec spec;
    spec.parts.push_back(SquarePart("pulse", 1000));
    for (int32_t limit : {-1, 1}) {
        SCOPED_TRACE("play limit " + std::to_string(limit));
        Make(spec, limit);
        v3d::Skeleton* skeleton = SkeletonOf("pulse");
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->is_loop(), 0);
        skeleton->set_time(0.25f);
        EXPECT_FLOAT_EQ(owned->GetProgress(), 0.25f);
        EXPECT_FALSE(owned->Update(0.04f));

        skeleton->set_time(2.0f);
        skeleton->update(0.0f, nullptr);
        ASSERT_NE(skeleton->is_finished(), 0);
        EXPECT_TRUE(owned->Update(0.04f)) << "ended";
        EXPECT_EQ(Anim().GetPlayCounter(), limit == -1 ? 0 : 1);
        EXPECT_EQ(skeleton->is_finished(), 0) << "rewound";
        EXPECT_FLOAT_EQ(owned->GetProgress(), 0.0f);
    }
}

TEST_F(AnimationTest, ASustainedEffectLoopsAndNeverFinishes) {
    EffectFileSpec spec;
    spec.parts.push_back(SquarePart("glow", 1000));
    Make(spec, -1, true);
    owned->SetMeshLoop(true);
    EXPECT_NE(SkeletonOf("glow")->is_loop(), 0);
    SkeletonOf("glow")->set_time(5.0f);
    SkeletonOf("glow")->update(0.0f, nullptr);
    EXPECT_FALSE(owned->Update(0.04f));
}

// Nothing to play: no mesh part at all, or one without a skeleton, is an ended animation, and
// its progress is 0.
TEST_F(AnimationTest, NothingToPlayHasEnded) {
    EffectFileSpec emittersOnly;
    testsupport::EffectEmitterSpec emitter;
    emitter.key = EffectKey(1, "smoke");
    emittersOnly.emitters.push_back(emitter);
    EffectFileSpec stillPart;
    stillPart.parts.push_back(SquarePart("still"));
    for (const EffectFileSpec& spec : {emittersOnly, stillPart, EffectFileSpec{}}) {
        Effect one;
        ASSERT_TRUE(one.Create(scene, WriteEffect("none.rvm", spec), false, -1, -1, 0));
        one.Show();
        EXPECT_TRUE(one.GetResource()->GetAnimation()->CheckMeshEnd());
        EXPECT_EQ(one.GetProgress(), 0.0f);
        EXPECT_TRUE(one.Update(0.04f));
    }
}

// Show places the nodes at the effect's own place; hide puts them at their keys, hidden.
TEST_F(AnimationTest, ShowAndHidePlaceAndShowTheNodes) {
    EffectFileSpec spec;
    testsupport::EffectPartSpec part = SquarePart("ball");
    spec.parts.push_back(part);
    spec.tracks.push_back(Track("ball", 0, {{0, 2.0f}, {100, 3.0f}}));
    Make(spec);
    v3d::OctreeSceneNode* node = Node("ball" + suffix);
    EXPECT_EQ(node->is_visible(), 1);
    EXPECT_FLOAT_EQ(NodeX("ball"), 1.0f);
    owned->Hide();
    EXPECT_EQ(node->is_visible(), 0);
    EXPECT_FALSE(owned->IsShown());
    EXPECT_FLOAT_EQ(NodeX("ball"), 1.0f + 2.0f);
    // A hidden effect follows its placement at once.
    owned->GetResource()->SetPosition(v3d::Vector3(-4.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(NodeX("ball"), -4.0f + 2.0f);
}

}  // namespace
}  // namespace effecttest
