/*
 * Checks the avatar model that shows only a chest, two gloves and glow pieces. Each test builds
 * models with BuildAvatarEffectModel, runs glow workers on the model's skin and entity, and reads
 * the outcome back from the mesh's submesh slots, the skin's texels or the mesh manager. The body
 * glow sits in slots 20 to 22, while both weapon glows share slots 17 to 19, so the later of two
 * weapon glows wins. A model has to be released before its name is built again.
 */
#include "world/avatar_effect_model.h"

#include <gtest/gtest.h>

#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/render_pass.h"
#include "world/avatar_fixture.h"
#include "world/avatar_model.h"
#include "world/avatar_skin_rects.h"

namespace {

using v3d::SubMesh;

constexpr uint8_t kMale = 1;
// The parts tests pass 2 for the female sex; with 0 here and 2 there the female files are used,
// and 1 is the male value in both.
constexpr uint8_t kFemale = 0;

class AvatarEffectModelTest : public avatartest::AvatarTest {
protected:
    // Collects three slots in a row, nulls included, so first = 20 reads 20, 21 and 22. The result
    // is a snapshot of plain pointers: one taken before a worker runs is only compared by address
    // afterwards, as the worker may have replaced the pieces.
    std::vector<SubMesh*> GlowSlots(const AvatarModel& model, uint32_t first) {
        std::vector<SubMesh*> out;
        for (uint32_t i = 0; i < 3; ++i) out.push_back(model.entity->get_mesh()->get_submesh(first + i));
        return out;
    }
    static bool AllSet(const std::vector<SubMesh*>& pieces) {
        return std::all_of(pieces.begin(), pieces.end(), [](SubMesh* piece) { return piece != nullptr; });
    }
    // Not the opposite of AllSet: a glow with two of its three meshes fails both checks.
    static bool NoneSet(const std::vector<SubMesh*>& pieces) {
        return std::none_of(pieces.begin(), pieces.end(), [](SubMesh* piece) { return piece != nullptr; });
    }

    AvatarSkinRects rects;
};

TEST_F(AvatarEffectModelTest, KeepsOnlyTheChestAndGlovesAndAddsTheGlowOnTop) {
    for (uint8_t sex : {kMale, kFemale}) {
        SCOPED_TRACE(sex);
        AvatarModel model;
        ASSERT_TRUE(BuildAvatarEffectModel("glow", sex, model));
        v3d::Mesh* mesh = model.entity->get_mesh();
        ASSERT_EQ(mesh->get_submesh_count(), 32u);
        // The hand pieces sit in different slots of the two base meshes, 0 and 3 for the male and
        // 6 and 9 for the female.
        const uint32_t left = sex == kMale ? 0 : 6, right = sex == kMale ? 3 : 9;
        for (uint32_t slot = 0; slot < 32; ++slot) {
            const bool kept = slot == 13 || slot == left || slot == right;
            // A kept slot must hold the base piece itself, not a part worn over it. The expected
            // null also covers slots 17 to 31, so a fresh model has no glow yet.
            EXPECT_EQ(mesh->get_submesh(slot), kept ? model.base_pieces[slot] : nullptr) << "slot " << slot;
            // All 17 base pieces stay reachable through base_pieces, though the mesh shows just
            // three of them. The glows below are compared with these for their animation.
            if (slot < 17) {
                EXPECT_NE(model.base_pieces[slot], nullptr);
            }
        }
        EXPECT_EQ(model.pass->source_blend, 2);
        EXPECT_EQ(model.pass->destination_blend, 1);
        EXPECT_EQ(model.pass->depth_write, 0);
        EXPECT_EQ(model.pass->culling_mode, 0);
        // Compared with a newly made pass instead of a number, so the check follows the default if
        // that changes.
        EXPECT_EQ(model.pass->alpha_function, v3d::RenderPass().alpha_function) << "no alpha test";

        // Each glow follows its piece and fills its rectangle of the skin.
        const char* word = sex == kMale ? "Male" : "Female";
        const std::string dir = std::string("./Characters/effect/") + word + "/" + word;
        struct Glow {
            // The type comes from LoadBodyEffect, so the three workers must keep one signature to
            // fit this table.
            decltype(&LoadBodyEffect) worker;
            uint32_t first;
            uint32_t follows;
            int rect;
            const char* texture;
        };
        // The order matters. The one-hand glow runs after the two-hand glow in the same slots, so
        // its "before" snapshot holds real pieces and the check for new pieces tests a true
        // replacement.
        for (const Glow& glow :
             {Glow{LoadBodyEffect, 20, 13, 14, "_body_effect_0001.rvo"},
              Glow{LoadWeaponEffect, 17, right, 15, "_weapontwohand_effect_0001.rvo"},
              Glow{LoadMainWeaponEffect, 17, right, 16, "_weapononehand_effect_0001.rvo"}}) {
            SCOPED_TRACE(glow.texture);
            const std::vector<SubMesh*> before = GlowSlots(model, glow.first);
            EXPECT_TRUE(glow.worker(model.skin, rects, model.entity, "glow", sex, 1));
            const std::vector<SubMesh*> pieces = GlowSlots(model, glow.first);
            ASSERT_TRUE(AllSet(pieces));
            for (uint32_t i = 0; i < 3; ++i) {
                EXPECT_NE(pieces[i], before[i]) << "a new glow replaces the one before";
                // Equal addresses are wanted here: the glow must read the very matrices of the
                // piece it follows, not a copy of them.
                EXPECT_EQ(AnimationOf(pieces[i]), AnimationOf(model.base_pieces[glow.follows]));
            }
            EXPECT_EQ(Texels(model.skin, rects.rects[glow.rect]), FileTexels(dir + glow.texture));
        }
        EXPECT_TRUE(AllSet(GlowSlots(model, 20))) << "the weapon glows leave the body glow on";
        ReleaseAvatarModel(model);
    }
}

TEST_F(AvatarEffectModelTest, IdZeroTakesAGlowOffAndMissingMeshesChangeOnlyWhatTheyMust) {
    // A glow with its first two meshes only.
    for (int i : {0, 1})
        LinkPart("effect/Male/Male_body_effect_0003_" + std::to_string(i) + ".tms",
                 "effect/Male/Male_body_effect_0001_" + std::to_string(i) + ".tms");
    // Id 3 borrows the files of glow 1 but gets no mesh with the suffix _2, which makes it the
    // partial glow tested below.
    LinkPart("effect/Male/Male_body_effect_0003.rvo", "effect/Male/Male_body_effect_0001.rvo");
    AvatarModel model;
    ASSERT_TRUE(BuildAvatarEffectModel("glow", kMale, model));
    auto body = [&](int32_t id) {
        return LoadBodyEffect(model.skin, rects, model.entity, "glow", kMale, id);
    };

    ASSERT_TRUE(body(1));
    const std::vector<SubMesh*> worn = GlowSlots(model, 20);
    // Id 9999 has no files. The worker reports success and the pieces put on by body(1) stay, at
    // the same addresses.
    EXPECT_TRUE(body(9999)) << "a missing first mesh is no failure";
    EXPECT_EQ(GlowSlots(model, 20), worn) << "and changes nothing";

    EXPECT_TRUE(body(3));
    const std::vector<SubMesh*> partial = GlowSlots(model, 20);
    EXPECT_NE(partial[0], nullptr);
    EXPECT_NE(partial[1], nullptr);
    EXPECT_EQ(partial[2], nullptr) << "the missing third mesh empties its slot";

    // Taking the glow off must also cope with slot 22, which the partial glow has already left
    // empty.
    EXPECT_TRUE(body(0));
    EXPECT_TRUE(NoneSet(GlowSlots(model, 20)));

    // Both weapon workers use slots 17 to 19. Each round ends with them empty, so the second
    // worker starts without pieces of the first.
    for (auto* worker : {&LoadWeaponEffect, &LoadMainWeaponEffect}) {
        ASSERT_TRUE((*worker)(model.skin, rects, model.entity, "glow", kMale, 1));
        ASSERT_TRUE(AllSet(GlowSlots(model, 17)));
        EXPECT_TRUE((*worker)(model.skin, rects, model.entity, "glow", kMale, 0));
        EXPECT_TRUE(NoneSet(GlowSlots(model, 17)));
    }
    EXPECT_FALSE(LoadBodyEffect(model.skin, rects, nullptr, "glow", kMale, 1));
    ReleaseAvatarModel(model);
}

// Every model loads its own glow meshes, named after it, and drops only those.
TEST_F(AvatarEffectModelTest, TwoModelsHoldTheirOwnGlowMeshes) {
    AvatarModel a, b;
    ASSERT_TRUE(BuildAvatarEffectModel("player000001_effect", kFemale, a));
    ASSERT_TRUE(BuildAvatarEffectModel("player000002_effect", kFemale, b));
    ASSERT_TRUE(LoadBodyEffect(a.skin, rects, a.entity, a.name, kFemale, 1));
    ASSERT_TRUE(LoadBodyEffect(b.skin, rects, b.entity, b.name, kFemale, 1));
    // The manager's key is the mesh path with the model's name joined straight on, so the two
    // models' keys differ only in their tails.
    const std::string path = "./Characters/effect/Female/Female_body_effect_0001_0.tms";
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::Mesh* a_glow = meshes->get_mesh(path + a.name);
    v3d::Mesh* b_glow = meshes->get_mesh(path + b.name);
    ASSERT_NE(a_glow, nullptr);
    ASSERT_NE(b_glow, nullptr);
    // The slot holds the stored mesh's own submesh, not a copy, so that mesh must live as long as
    // the glow is worn.
    EXPECT_EQ(a.entity->get_mesh()->get_submesh(20), a_glow->get_submesh(0));
    EXPECT_EQ(b.entity->get_mesh()->get_submesh(20), b_glow->get_submesh(0));

    ASSERT_TRUE(LoadBodyEffect(a.skin, rects, a.entity, a.name, kFemale, 1)) << "the same glow again";
    // The mesh is looked up anew because loading the glow again may have put another mesh under
    // the key; a_glow is not used from here on.
    EXPECT_EQ(a.entity->get_mesh()->get_submesh(20), meshes->get_mesh(path + a.name)->get_submesh(0));
    // Releasing the first model must drop its mesh from the manager and leave the second model's
    // mesh and slot as they were.
    ReleaseAvatarModel(a);
    EXPECT_EQ(meshes->get_mesh(path + a.name), nullptr);
    EXPECT_EQ(meshes->get_mesh(path + b.name), b_glow);
    EXPECT_EQ(b.entity->get_mesh()->get_submesh(20), b_glow->get_submesh(0));
    ReleaseAvatarModel(b);
}

}  // namespace
