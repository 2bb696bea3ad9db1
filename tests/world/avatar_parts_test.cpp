/*
 * Checks the workers that dress an avatar model and the building and releasing of the model
 * itself. A test builds a model, calls workers with its skin, entity, name, sex and an id, then
 * compares mesh slots, skin rectangles and animation pointers with a snapshot or an image file.
 * Slots 0 to 16 belong to the base body and the slots above to added parts. The base pieces stay
 * available in base_pieces after parts cover them, because the parts take their animation from
 * there.
 */
#include "world/avatar_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "state/client_config.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/render_parameter.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "world/avatar_fixture.h"
#include "world/avatar_model.h"
#include "world/avatar_skin_rects.h"

namespace {

using v3d::SubMesh;

constexpr uint8_t kMale = 1;
constexpr uint8_t kFemale = 2;

// One slot that must receive a new piece. The two numbers are equal when a part covers a base
// piece, as in {6, 6}, and differ for added parts, as in {26, 3} for a weapon on the right hand.
struct Placed {
    uint32_t slot;
    uint32_t follows;  // the base piece whose animation the part follows
};

// One call of a worker with its full expected effect. Slots named neither in placed nor in emptied
// must keep their pieces.
struct WorkerCase {
    const char* name;
    AvatarWorker before;  // dresses the model first, so that emptying shows
    int32_t before_id;
    AvatarWorker worker;
    uint8_t sex;
    int32_t id;
    // The worker's return value, which doesn't tell whether the model changed: a head of the wrong
    // size returns false and still replaces slot 6.
    bool result;
    std::vector<Placed> placed;
    // Slots that `before` has filled and the worker must clear; a slot that was empty already
    // fails the case.
    std::vector<uint32_t> emptied;
    int rect;             // the rectangle the texture goes to
    const char* texture;  // the file copied there, under Characters/; null: the skin stays
};

// The body slots differ by sex: the head is 6 for the male and 12 for the female, the hands 0 and
// 3 against 6 and 9. Added parts keep their slot numbers but may cross sides. Male sleeves put
// slot 17 on piece 1 and 18 on 4, while female sleeves put 18 on 7 and 17 on 10; the leggins cross
// in the same way. Copying a row from one sex to the other therefore needs both numbers checked.
const std::vector<WorkerCase>& Cases() {
    // clang-format off
    static const std::vector<WorkerCase> cases = {
        {"head 0000", nullptr, 0, LoadAvatarHead, kMale, 0, true, {{6, 6}}, {}, 2, "Male/Male_head_0000.rvo"},
        {"female head", nullptr, 0, LoadAvatarHead, kFemale, 0, true, {{12, 12}}, {}, 2,
         "Female/Female_head_0000.rvo"},
        // 32 x 64 for a 32 x 32 rectangle: the mesh goes on, the skin stays.
        {"head of the wrong size", nullptr, 0, LoadAvatarHead, kMale, 9, false, {{6, 6}}, {}, 2, nullptr},
        {"missing head", nullptr, 0, LoadAvatarHead, kMale, 9999, false, {}, {}, 2, nullptr},
        {"hair", nullptr, 0, LoadAvatarHair, kFemale, 0, true, {{23, 12}, {24, 12}}, {}, 10,
         "Female/Female_hair_0000.rvo"},
        {"head gear", nullptr, 0, LoadAvatarCircle, kMale, 2500, true, {{25, 6}}, {}, 1, "Male/Male_cap_2500.rvo"},
        {"head gear off by id 0", LoadAvatarCircle, 2500, LoadAvatarCircle, kMale, 0, true, {}, {25}, 1, nullptr},
        {"head gear cleared", LoadAvatarCircle, 2500, ClearAvatarCap, kFemale, 2500, true, {}, {25}, 1, nullptr},
        {"missing head gear", nullptr, 0, LoadAvatarCircle, kMale, 2499, false, {}, {}, 1, nullptr},
        {"gloves", nullptr, 0, LoadAvatarGloves, kFemale, 0, true, {{6, 6}, {9, 9}}, {}, 3,
         "Female/Female_gloves_0000.rvo"},
        {"boots", nullptr, 0, LoadAvatarBoots, kMale, 0, true, {{7, 7}, {10, 10}}, {}, 4, "Male/Male_boots_0000.rvo"},
        {"armour", nullptr, 0, LoadAvatarBody, kMale, 2190, true,
         {{2, 2}, {5, 5}, {1, 1}, {4, 4}, {13, 13}, {14, 14}, {15, 15}, {16, 16}, {8, 8}, {11, 11}, {9, 9}, {12, 12}},
         {}, 0, "Male/Male_body_2190.rvo"},
        {"female armour", nullptr, 0, LoadAvatarBody, kFemale, 2190, true,
         {{8, 8}, {11, 11}, {7, 7}, {10, 10}, {13, 13}, {15, 15}, {16, 16}, {14, 14}, {1, 1}, {4, 4}, {2, 2}, {5, 5}},
         {}, 0, "Female/Female_body_2190.rvo"},
        {"two-hand weapon frees the left hand", LoadAvatarAssistantWeapon, 1101, LoadAvatarWeapon, kMale, 1102, true,
         {{26, 3}}, {27}, 5, "Male/Male_weapontwohand_1102.rvo"},
        {"bow follows the left hand", LoadAvatarShield, 2201, LoadAvatarBow, kMale, 1103, true, {{26, 0}}, {27}, 5,
         "Male/Male_weapontwohand_1103.rvo"},
        {"female bow", LoadAvatarAssistantWeapon, 1101, LoadAvatarBow, kFemale, 1103, true, {{26, 6}}, {27}, 5,
         "Female/Female_weapontwohand_1103.rvo"},
        {"weapon off", LoadAvatarWeapon, 1102, LoadAvatarWeapon, kMale, 0, true, {}, {26}, 5, nullptr},
        {"right one-hand weapon", nullptr, 0, LoadAvatarMainWeapon, kMale, 1101, true, {{26, 3}}, {}, 6,
         "Male/Male_weapononehand_1101.rvo"},
        {"right hand emptied", LoadAvatarMainWeapon, 1101, LoadAvatarMainWeapon, kFemale, -3, true, {}, {26}, 6,
         nullptr},
        {"left one-hand weapon", nullptr, 0, LoadAvatarAssistantWeapon, kFemale, 1101, true, {{27, 6}}, {}, 7,
         "Female/Female_weapononehand_1101.rvo"},
        {"shield follows the left forearm", LoadAvatarAssistantWeapon, 1101, LoadAvatarShield, kFemale, 2201, true,
         {{27, 7}}, {}, 7, "Female/Female_shield_2201.rvo"},
        {"left hand emptied", LoadAvatarShield, 2201, LoadAvatarAssistantWeapon, kMale, 0, true, {}, {27}, 7, nullptr},
        {"leggins", nullptr, 0, LoadAvatarLeggins, kMale, 2190, true, {{19, 8}, {20, 11}}, {}, 11,
         "Male/Male_leggins_2190.rvo"},
        {"female leggins", nullptr, 0, LoadAvatarLeggins, kFemale, 2190, true, {{20, 1}, {19, 4}}, {}, 11,
         "Female/Female_leggins_2190.rvo"},
        {"leggins off", LoadAvatarLeggins, 2190, LoadAvatarLeggins, kMale, 0, true, {}, {19, 20}, 11, nullptr},
        {"sleeves", nullptr, 0, LoadAvatarSleeves, kMale, 2190, true, {{17, 1}, {18, 4}}, {}, 12,
         "Male/Male_sleeves_2190.rvo"},
        {"female sleeves", nullptr, 0, LoadAvatarSleeves, kFemale, 2190, true, {{18, 7}, {17, 10}}, {}, 12,
         "Female/Female_sleeves_2190.rvo"},
        {"sleeves off", LoadAvatarSleeves, 2190, LoadAvatarSleeves, kFemale, 0, true, {}, {17, 18}, 12, nullptr},
        {"back", nullptr, 0, LoadAvatarBack, kMale, 2190, true, {{30, 13}}, {}, 13, "Male/Male_back_2190.rvo"},
        {"back off", LoadAvatarBack, 2190, LoadAvatarBack, kMale, 0, true, {}, {30}, 13, nullptr},
    };
    // clang-format on
    return cases;
}

class AvatarPartsTest : public avatartest::AvatarTest {
protected:
    AvatarSkinRects rects;
};

TEST_F(AvatarPartsTest, EveryWorkerFillsAndEmptiesItsSlotsAndCopiesItsTexture) {
    int n = 0;
    for (const WorkerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        AvatarModel model;
        // Each case gets its own name, case0, case1 and so on, as a name in use can't be built
        // again.
        const std::string name = "case" + std::to_string(n++);
        ASSERT_TRUE(BuildAvatarModel(name, c.sex, rects, model));
        if (c.before != nullptr) {
            ASSERT_TRUE(c.before(model.skin, rects, model.entity, name, c.sex, c.before_id));
        }
        v3d::Mesh* mesh = model.entity->get_mesh();
        // The snapshots are taken after `before` has run, so the comparisons below show only what
        // the worker under test did.
        const std::vector<SubMesh*> slots = Slots(mesh);
        const v3d::Rect& rect = rects.rects[c.rect];
        const std::vector<uint32_t> skin_before = Texels(model.skin, rect);

        EXPECT_EQ(c.worker(model.skin, rects, model.entity, name, c.sex, c.id), c.result);

        // Starts as a copy of the snapshot and is changed only where the case allows it. The
        // comparison of whole slot lists further down then catches a stray change in a slot the
        // case doesn't name.
        std::vector<SubMesh*> expected = slots;
        for (const Placed& placed : c.placed) {
            SubMesh* piece = mesh->get_submesh(placed.slot);
            ASSERT_NE(piece, nullptr) << "slot " << placed.slot;
            EXPECT_NE(piece, slots[placed.slot]) << "slot " << placed.slot << " holds a new piece";
            // Looks up the followed piece in base_pieces and not in the mesh, where another part
            // may already cover it.
            EXPECT_EQ(AnimationOf(piece), AnimationOf(model.base_pieces[placed.follows]))
                << "slot " << placed.slot;
            expected[placed.slot] = piece;
        }
        for (uint32_t slot : c.emptied) {
            EXPECT_NE(slots[slot], nullptr) << "slot " << slot << " was dressed before";
            expected[slot] = nullptr;
        }
        EXPECT_EQ(Slots(mesh), expected) << "no other slot changes";
        if (c.texture != nullptr) {
            EXPECT_EQ(Texels(model.skin, rect), FileTexels(std::string("./Characters/") + c.texture));
        } else {
            // Taking a part off leaves its paint behind. After "weapon off", rectangle 5 still
            // holds the texels of weapon 1102, just without a mesh to show them.
            EXPECT_EQ(Texels(model.skin, rect), skin_before);
        }
        ReleaseAvatarModel(model);
    }
}

// What a fresh model shows: the head, hair, hands, feet and body of part 0000, no other part,
// and the rest of the skin clear, so that the alpha test hides it.
TEST_F(AvatarPartsTest, AFreshModelWearsTheDefaultPartsOverItsOwnMeshInstance) {
    for (uint8_t sex : {kMale, kFemale}) {
        SCOPED_TRACE(sex);
        AvatarModel model;
        ASSERT_TRUE(BuildAvatarModel("fresh", sex, rects, model));
        // Fetches the shared mesh by name to show that widening the model's instance to 32 slots
        // left the shared one at 17.
        v3d::Mesh* stored = v3d::MeshManager::get_singleton()->get_mesh(sex == kMale ? kAvatarMaleBaseMesh
                                                                                     : kAvatarFemaleBaseMesh);
        v3d::Mesh* mesh = model.entity->get_mesh();
        ASSERT_TRUE(mesh->is_instance());
        EXPECT_EQ(stored->get_submesh_count(), 17u) << "the shared base mesh is left alone";
        ASSERT_EQ(mesh->get_submesh_count(), 32u);
        for (uint32_t slot = 0; slot < 17; ++slot) {
            EXPECT_NE(model.base_pieces[slot], nullptr);
            // The default parts together cover each base slot: 12 body pieces, 1 head, 2 gloves
            // and 2 boots make 17. The hair is not among them; it goes to slots 23 and 24.
            EXPECT_NE(mesh->get_submesh(slot), model.base_pieces[slot]) << "slot " << slot << " wears a part";
        }
        for (uint32_t slot = 17; slot < 32; ++slot)
            EXPECT_EQ(mesh->get_submesh(slot) != nullptr, slot == 23 || slot == 24) << "slot " << slot;

        const char* sex_word = sex == kMale ? "Male" : "Female";
        // Pairs a rectangle index with the word used in the file name, so {10, "hair"} leads to
        // Male/Male_hair_0000.rvo for the male model.
        const std::pair<int, const char*> dressed[] = {
            {0, "body"}, {2, "head"}, {3, "gloves"}, {4, "boots"}, {10, "hair"}};
        for (const auto& [rect, part] : dressed) {
            const std::string file =
                std::string("./Characters/") + sex_word + "/" + sex_word + "_" + part + "_0000.rvo";
            EXPECT_EQ(Texels(model.skin, rects.rects[rect]), FileTexels(file)) << part;
        }
        // The top byte of a texel is its alpha, which must be 0 over the whole area.
        for (uint32_t texel : Texels(model.skin, v3d::Rect(0, 96, 64, 128))) ASSERT_EQ(texel >> 24, 0u);

        // Entity, node and skin texture are all registered under the model's one name, which is
        // why the release has to remove all three before the name can be used again.
        EXPECT_EQ(model.entity->get_name(), "fresh");
        EXPECT_EQ(model.node->get_name(), "fresh");
        EXPECT_EQ(model.node->get_parent(), scene->get_root_node());
        EXPECT_EQ(model.node->get_attached_object("fresh"), model.entity);
        EXPECT_EQ(model.entity->get_render_pass(), model.pass.get());
        EXPECT_EQ(model.skin, v3d::TextureManager::get_singleton()->get_texture("fresh"));
        EXPECT_EQ(model.skin->get_width(), 128u);
        EXPECT_EQ(model.pass->alpha_function, 4);
        EXPECT_EQ(model.pass->alpha_reference, 15);
        ASSERT_EQ(model.pass->texture_states.size(), 1u);
        EXPECT_EQ(*model.pass->texture_states[0]->get_current_texture_name(), "fresh");
        v3d::AxisBox box;
        model.entity->get_bounding_box(box, false);
        EXPECT_GT(box.maximum().y, 1.5f) << "the box covers the body";

        ReleaseAvatarModel(model);
        // The second round of the loop builds "fresh" again, so it also depends on this cleanup.
        EXPECT_EQ(scene->get_entity("fresh"), nullptr);
        EXPECT_EQ(scene->get_root_node()->get_child("fresh"), nullptr);
        EXPECT_EQ(v3d::TextureManager::get_singleton()->get_texture("fresh"), nullptr);
    }
}

// Only exactly 1 turns the avatars on, for the builder and the workers alike.
TEST_F(AvatarPartsTest, AvatarsOffGiveTheBareBaseMeshInTheDefaultSkin) {
    for (int32_t setting : {0, 2}) {
        SCOPED_TRACE(setting);
        // Changed only after SetUp has loaded the base models with the avatars on; TearDown sets
        // it back to 0.
        g_nAvatar = setting;
        AvatarModel model;
        ASSERT_TRUE(BuildAvatarModel("bare", kMale, rects, model));
        v3d::Mesh* mesh = model.entity->get_mesh();
        const std::vector<SubMesh*> slots = Slots(mesh);
        // With the avatars off the mesh keeps its 17 slots and isn't widened to 32, so the added
        // parts have no slots to go to.
        EXPECT_EQ(slots.size(), 17u);
        EXPECT_EQ(Texels(model.skin, v3d::Rect(0, 0, 128, 128)), FileTexels(kAvatarDefaultSkin));
        for (AvatarWorker worker : {LoadAvatarHead, LoadAvatarHair, ClearAvatarCap, LoadAvatarCircle,
                                    LoadAvatarGloves, LoadAvatarBoots, LoadAvatarBody, LoadAvatarWeapon,
                                    LoadAvatarBow, LoadAvatarMainWeapon, LoadAvatarAssistantWeapon,
                                    LoadAvatarShield, LoadAvatarLeggins, LoadAvatarSleeves, LoadAvatarBack}) {
            // A worker that is switched off reports success for a real id and changes nothing, so
            // callers needn't test the setting themselves.
            EXPECT_TRUE(worker(model.skin, rects, model.entity, "bare", kMale, 2190));
            // Null skin and entity are accepted here but refused with the avatars on, so the
            // setting has to be tested before the pointers.
            EXPECT_TRUE(worker(nullptr, rects, nullptr, "bare", kMale, 0)) << "not even a model is needed";
        }
        EXPECT_EQ(Slots(mesh), slots);
        EXPECT_EQ(Texels(model.skin, v3d::Rect(0, 0, 128, 128)), FileTexels(kAvatarDefaultSkin));
        ReleaseAvatarModel(model);
    }
}

TEST_F(AvatarPartsTest, WorkersRefuseAModelThatIsNotThere) {
    AvatarModel model;
    ASSERT_TRUE(BuildAvatarModel("someone", kMale, rects, model));
    EXPECT_FALSE(LoadAvatarHead(model.skin, rects, nullptr, "someone", kMale, 0));
    EXPECT_FALSE(LoadAvatarHead(nullptr, rects, model.entity, "someone", kMale, 0));
    // Clearing the head gear only empties a slot and paints nothing, so a null skin is fine and a
    // null entity is not.
    EXPECT_FALSE(ClearAvatarCap(nullptr, rects, nullptr, "someone", kMale, 0));
    EXPECT_TRUE(ClearAvatarCap(nullptr, rects, model.entity, "someone", kMale, 0)) << "needs only the entity";
    ReleaseAvatarModel(model);
}

TEST_F(AvatarPartsTest, ABuildFailsWholeWhenTheBaseMeshOrTheNameIsNotThere) {
    AvatarModel first;
    ASSERT_TRUE(BuildAvatarModel("taken", kFemale, rects, first));
    AvatarModel second;
    // A taken name makes the build fail and leaves `second` without an entity, so only `first` is
    // released.
    EXPECT_FALSE(BuildAvatarModel("taken", kFemale, rects, second));
    EXPECT_EQ(second.entity, nullptr);
    EXPECT_EQ(scene->get_entity("taken"), first.entity) << "the first model keeps its name";
    ReleaseAvatarModel(first);

    // Removes just the link to the folder, not the generated files behind it. The entity and the
    // stored mesh go as well, so that the build can neither find the base mesh in memory nor load
    // it from disk.
    std::filesystem::remove(dir_.path() / "Characters" / "base");
    scene->destroy_entity("male_nomal");
    v3d::MeshManager::get_singleton()->remove_mesh(kAvatarMaleBaseMesh);
    AvatarModel missing;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(BuildAvatarModel("nobody", kMale, rects, missing));
    testing::internal::GetCapturedStdout();
    // A failed build must leave nothing registered under the name: no entity, no node and no
    // texture.
    EXPECT_EQ(scene->get_entity("nobody"), nullptr);
    EXPECT_EQ(scene->get_root_node()->get_child("nobody"), nullptr);
    EXPECT_EQ(v3d::TextureManager::get_singleton()->get_texture("nobody"), nullptr);
}

// A body whose chest mesh is missing gets its four arm pieces and stops there.
TEST_F(AvatarPartsTest, ABodyStopsAtItsFirstMissingPiece) {
    for (const char* piece : {"upperarmleft", "upperarmright", "forearmleft", "forearmright"})
        LinkPart(std::string("Male/Male_body_0007_") + piece + ".tms",
                 std::string("Male/Male_body_2190_") + piece + ".tms");
    // The texture is there on purpose. Only the missing chest mesh can stop the worker, and the
    // unchanged skin below shows that it stops before painting.
    LinkPart("Male/Male_body_0007.rvo", "Male/Male_body_2190.rvo");
    AvatarModel model;
    ASSERT_TRUE(BuildAvatarModel("half", kMale, rects, model));
    v3d::Mesh* mesh = model.entity->get_mesh();
    const std::vector<SubMesh*> before = Slots(mesh);
    const std::vector<uint32_t> skin = Texels(model.skin, rects.rects[0]);

    // Id 7 is written with four digits in the file names, hence the links to 0007 above.
    EXPECT_FALSE(LoadAvatarBody(model.skin, rects, model.entity, "half", kMale, 7));
    const std::vector<SubMesh*> after = Slots(mesh);
    for (uint32_t slot = 0; slot < after.size(); ++slot) {
        // Upper arms 2 and 5 and forearms 1 and 4 come first in the body's order. They stay
        // changed after the failure, and the other slots keep their default pieces.
        const bool arm = slot == 1 || slot == 2 || slot == 4 || slot == 5;
        EXPECT_EQ(after[slot] != before[slot], arm) << "slot " << slot;
    }
    EXPECT_EQ(Texels(model.skin, rects.rects[0]), skin);
    ReleaseAvatarModel(model);
}

// Two models wearing the same part each wear their own piece, and each frees only its own.
TEST_F(AvatarPartsTest, ModelsSharePartMeshesButNotPieces) {
    AvatarModel a, b;
    ASSERT_TRUE(BuildAvatarModel("a", kMale, rects, a));
    ASSERT_TRUE(BuildAvatarModel("b", kMale, rects, b));
    ASSERT_TRUE(LoadAvatarCircle(a.skin, rects, a.entity, "a", kMale, 2500));
    ASSERT_TRUE(LoadAvatarCircle(b.skin, rects, b.entity, "b", kMale, 2500));
    SubMesh* a_cap = a.entity->get_mesh()->get_submesh(25);
    SubMesh* b_cap = b.entity->get_mesh()->get_submesh(25);
    EXPECT_NE(a_cap, b_cap);
    // The part's mesh is stored under its plain path without a model name, so both models draw on
    // the same stored mesh, unlike the glow meshes of the effect model.
    EXPECT_NE(v3d::MeshManager::get_singleton()->get_mesh("./Characters/Male/Male_cap_2500.tms"), nullptr);
    // Puts the same cap on again before the release, so that a model which has replaced a piece
    // must also leave the other model's piece alone.
    ASSERT_TRUE(LoadAvatarCircle(a.skin, rects, a.entity, "a", kMale, 2500)) << "the same part again";
    ReleaseAvatarModel(a);
    EXPECT_EQ(b.entity->get_mesh()->get_submesh(25), b_cap);
    // Reads through b_cap after the first model is gone, which needs the piece to be alive and not
    // merely at the same address. Piece 6 is the male head.
    EXPECT_EQ(AnimationOf(b_cap), AnimationOf(b.base_pieces[6]));
    ReleaseAvatarModel(b);
}

// Parts take the place of the pieces they follow, so those pieces are no longer drawn: a part
// must still show the pose of the frame being drawn, through a chain of parts as well (the
// weapon follows the glove that covers the right hand).
TEST_F(AvatarPartsTest, DressedPiecesFollowTheCurrentPose) {
    AvatarModel model;
    ASSERT_TRUE(BuildAvatarModel("posed", kMale, rects, model));
    // The armour covers base slot 2, while the glove in slot 3 comes from the default parts, so
    // neither base piece is in the mesh any more.
    ASSERT_TRUE(LoadAvatarBody(model.skin, rects, model.entity, "posed", kMale, 2190));
    ASSERT_TRUE(LoadAvatarMainWeapon(model.skin, rects, model.entity, "posed", kMale, 1101));
    v3d::Mesh* mesh = model.entity->get_mesh();
    v3d::Skeleton* skeleton = mesh->get_skeleton();
    ASSERT_NE(skeleton, nullptr);
    ASSERT_EQ(skeleton->set_animation("normal_stand_01"), 1);

    // What the base piece's own bone shows when the base piece itself is drawn.
    auto base_pose = [&](uint32_t follows) {
        v3d::RenderParameter drawn;
        drawn.skinned_in_shader = 1;
        // Asks the base piece directly, as it is no longer in the mesh and wouldn't be filled by
        // drawing the model. The first matrix in the list is taken as the pose.
        model.base_pieces[follows]->fill_render_parameter(drawn);
        EXPECT_NE(drawn.bone_matrices, nullptr);
        return drawn.bone_matrices != nullptr ? drawn.bone_matrices[0] : v3d::Matrix4::identity();
    };
    // Slot, base piece followed: the left upper arm of the armour, the right hand's glove, and
    // the weapon on that glove.
    const Placed parts[] = {{2, 2}, {3, 3}, {26, 3}};
    // Time 0 gives the reference pose. It is stored by value, because the next update changes the
    // matrices it was read from.
    skeleton->update(0.0f, &v3d::Matrix4::identity());
    std::vector<v3d::Matrix4> bind;
    for (const Placed& part : parts) bind.push_back(base_pose(part.follows));

    // Halfway through the set, at its widest swing of the arms.
    skeleton->update(0.4f, &v3d::Matrix4::identity());
    for (size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(parts[i].slot);
        v3d::RenderParameter drawn;
        // The part is filled before base_pose is called for it. For slots 2 and 3 this means that
        // the piece they follow has not yet been asked in this frame, so the part has to get the
        // current pose by itself.
        mesh->get_submesh(parts[i].slot)->fill_render_parameter(drawn);
        // These parts are drawn with one matrix of their own instead of a list of bones, and
        // own_matrix is the one compared below.
        ASSERT_EQ(drawn.own_matrix_flag, 1);
        const v3d::Matrix4 expected = base_pose(parts[i].follows);
        // Guards the next check: if the pose had not moved, a part stuck at its old matrix would
        // pass as well.
        EXPECT_NE(expected, bind[i]) << "the frame is not the bind pose";
        EXPECT_EQ(drawn.own_matrix, expected);
    }
    ReleaseAvatarModel(model);
}

// Every hair (style 0 to 70 in tens, plus colour 0 to 4) and every face (0 to 4) the role
// creation offers dresses both sexes; the colours of a style and the faces each paint the skin
// differently, so that the choice shows.
TEST_F(AvatarPartsTest, EveryHairAndFaceTheCreationOffersDressesTheModelItsOwnWay) {
    for (uint8_t sex : {kMale, kFemale}) {
        SCOPED_TRACE(sex == kMale ? "male" : "female");
        AvatarModel model;
        // The models get names by sex, while the workers below are given the name "hairs" for
        // both.
        ASSERT_TRUE(BuildAvatarModel(sex == kMale ? "hairs_male" : "hairs_female", sex, rects, model));
        std::vector<std::vector<uint32_t>> colours;
        for (int32_t style = 0; style <= 70; style += 10) {
            for (int32_t colour = 0; colour <= 4; ++colour) {
                // The id is the sum of the two numbers: style 30 with colour 2 loads hair 32. That
                // makes 8 styles times 5 colours, or 40 hairs for each sex.
                EXPECT_TRUE(LoadAvatarHair(model.skin, rects, model.entity, "hairs", sex, style + colour))
                    << style + colour;
                // Keeps the hair rectangle for ids 30 to 34 only. One style is enough to compare
                // colours, and the copy must be made before the next hair paints over it.
                if (style == 30) colours.push_back(Texels(model.skin, rects.rects[10]));
            }
        }
        std::vector<std::vector<uint32_t>> faces;
        for (int32_t face = 0; face <= 4; ++face) {
            EXPECT_TRUE(LoadAvatarHead(model.skin, rects, model.entity, "hairs", sex, face)) << face;
            // Each face paints the same rectangle, so its texels are saved before the next one is
            // loaded.
            faces.push_back(Texels(model.skin, rects.rects[2]));
        }
        for (const auto* shown : {&colours, &faces}) {
            std::vector<std::vector<uint32_t>> distinct = *shown;
            // std::unique drops only equal neighbours, so the copy is sorted first to bring equal
            // paintings together. Five different paintings leave 5 entries; if two of them were
            // the same, 4 would remain.
            std::sort(distinct.begin(), distinct.end());
            EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 5);
        }
        ReleaseAvatarModel(model);
    }
}

}  // namespace
