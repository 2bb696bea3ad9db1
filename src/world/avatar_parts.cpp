/*
 * Dresses a character model by putting part meshes into its sub-mesh slots and copying the part's
 * texture into a rectangle of its composite skin. Nearly every worker is just a recipe that
 * RunPart carries out: ReplacePiece for each mesh, then further slots to empty, and the texture
 * last. A failure ends the run without undoing earlier steps, so a model can keep new meshes with
 * its old skin. Pieces take their animation from one already on the model, so body pieces belong
 * on it before the gear that follows them.
 */
#include "world/avatar_parts.h"

#include <cstdio>
#include <initializer_list>

#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/texture.h"
#include "v3d/scene/entity.h"
#include "world/avatar_part_files.h"
#include "world/avatar_part_slots.h"
#include "world/avatar_skin_rects.h"

namespace {

// Slot numbers by sex: [0] male, [1] female.
struct SexSlot {
    uint8_t male;
    uint8_t female;
    // The sexes number the same body piece differently: the left glove is slot 0 for a male and
    // slot 6 for a female.
    uint32_t of(uint8_t sex) const { return sex == kAvatarMale ? male : female; }
};

// One mesh of a part: its file pattern, the slot it goes into and the slot whose animation it
// follows.
struct PartMesh {
    // One AvatarPartPath call serves all patterns, so each keeps the same conversions in the same
    // order: two %s, then %04d.
    const char* pattern;
    SexSlot target;
    SexSlot reference;
};

// Body slots by piece, male / female.
constexpr SexSlot kLeftGlove{0, 6}, kLeftForearm{1, 7}, kLeftUpperArm{2, 8}, kRightGlove{3, 9},
    kRightForearm{4, 10}, kRightUpperArm{5, 11}, kHead{6, 12}, kLeftBoot{7, 0}, kLeftCalf{8, 1},
    kLeftThigh{9, 2}, kRightBoot{10, 3}, kRightCalf{11, 4}, kRightThigh{12, 5}, kChest{13, 13},
    kSkirtFront{14, 15}, kSkirtBack{15, 16}, kCoxa{16, 14};

constexpr uint32_t kHeadGearSlot = 25;
constexpr uint32_t kRightHandSlot = 26;
constexpr uint32_t kLeftHandSlot = 27;

// What a part is made of, and what a worker does with an id of 0 or less.
struct PartRecipe {
    // An initializer_list does not own its elements: the arrays of a recipe written in a call end
    // with that call, so never store a recipe.
    std::initializer_list<PartMesh> meshes;
    const char* texture;
    int rect;
    // Slots emptied for an id of 0 or less, which then ends the worker with true; none: such an
    // id is looked up like any other.
    std::initializer_list<uint32_t> emptied_without_id;
    // Slots emptied once the meshes are on (a two-hand weapon leaves the left hand free).
    std::initializer_list<uint32_t> emptied_after;
};

// Loads the part mesh as a mesh of this model alone and puts its piece into the target slot,
// following the animation of what the reference slot held before.
bool ReplacePiece(v3d::Mesh* model, const std::string& path, uint32_t target, uint32_t reference) {
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    if (meshes == nullptr) return false;
    // The file is looked for only when the manager has no mesh under this path yet.
    if (meshes->get_mesh(path) == nullptr && !PartFileExists(path)) return false;
    v3d::Mesh* part = meshes->load_mesh(path, path, 0, 0);
    if (part == nullptr) return false;
    // The first load answers the stored mesh itself, which every later model copies: the model
    // wears an instance instead, so that following its animation changes no other model.
    if (!part->is_instance()) part = meshes->load_mesh(path, path, 0, 0);
    // A mesh that is still no instance is refused, as sharing animation on it would reach other
    // models.
    if (part == nullptr || !part->is_instance()) return false;
    // Before the piece takes the slot: the piece it replaces may be the one it follows.
    v3d::SubMesh* leader = model->get_submesh(reference);
    // Only the part's first sub-mesh follows the leader. With an empty reference slot the piece is
    // still placed, just without shared animation.
    if (leader != nullptr && part->get_submesh(0) != nullptr) part->get_submesh(0)->share_animation(leader);
    return AvatarPartSlots::PlaceInstance(model, target, part) != nullptr;
}

bool RunPart(const PartRecipe& recipe, v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
             uint8_t sex, int32_t id) {
    // Tested before the pointers, so with avatars off even a null entity or skin answers true.
    if (!AvatarsOn()) return true;
    if (entity == nullptr || entity->get_mesh() == nullptr || skin == nullptr) return false;
    v3d::Mesh* model = entity->get_mesh();
    // Taking gear off ends here: the skin keeps the old pixels and emptied_after is not applied. A
    // two-hand weapon with id 0 empties slot 26 and leaves slot 27 alone.
    if (id <= 0 && recipe.emptied_without_id.size() != 0) {
        for (uint32_t slot : recipe.emptied_without_id) AvatarPartSlots::Empty(model, slot);
        return true;
    }
    for (const PartMesh& mesh : recipe.meshes) {
        if (!ReplacePiece(model, AvatarPartPath(mesh.pattern, sex, id), mesh.target.of(sex),
                          mesh.reference.of(sex)))
            return false;
    }
    // Reached only with every mesh in place, so a two-hand weapon that fails to load does not cost
    // the model its left-hand item.
    for (uint32_t slot : recipe.emptied_after) AvatarPartSlots::Empty(model, slot);
    return CopyPartTexture(skin, rects.rects[recipe.rect], AvatarPartPath(recipe.texture, sex, id));
}

}  // namespace

// Target and reference are the same slot: the new head first takes over the old head's animation,
// then replaces it.
bool LoadAvatarHead(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity, const std::string&,
                    uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_head_%04d.tms", kHead, kHead}}, "%s%s_head_%04d.rvo", 2, {}, {}}, skin, rects,
                   entity, sex, id);
}

// Both meshes follow the head and share the one texture in rectangle 10. If the bottom fails, the
// new top stays on and the skin is not touched.
bool LoadAvatarHair(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity, const std::string&,
                    uint8_t sex, int32_t id) {
    return RunPart(
        {{{"%s%s_hair_%04d_top.tms", {23, 23}, kHead}, {"%s%s_hair_%04d_bottom.tms", {24, 24}, kHead}},
         "%s%s_hair_%04d.rvo",
         10,
         {},
         {}},
        skin, rects, entity, sex, id);
}

// Empties the same slot as LoadAvatarCircle with an id of 0 or less, but works without a skin and
// ignores the id.
bool ClearAvatarCap(v3d::Texture*, const AvatarSkinRects&, v3d::Entity* entity, const std::string&, uint8_t,
                    int32_t) {
    if (!AvatarsOn()) return true;
    if (entity == nullptr || entity->get_mesh() == nullptr) return false;
    AvatarPartSlots::Empty(entity->get_mesh(), kHeadGearSlot);
    return true;
}

bool LoadAvatarCircle(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_cap_%04d.tms", {kHeadGearSlot, kHeadGearSlot}, kHead}},
                    "%s%s_cap_%04d.rvo",
                    1,
                    {kHeadGearSlot},
                    {}},
                   skin, rects, entity, sex, id);
}

// One texture serves the pair, so rectangle 3 is filled once. The slots are 0 and 3 for a male, 6
// and 9 for a female.
bool LoadAvatarGloves(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_gloves_%04d_left.tms", kLeftGlove, kLeftGlove},
                     {"%s%s_gloves_%04d_right.tms", kRightGlove, kRightGlove}},
                    "%s%s_gloves_%04d.rvo",
                    3,
                    {},
                    {}},
                   skin, rects, entity, sex, id);
}

bool LoadAvatarBoots(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                     const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_boots_%04d_left.tms", kLeftBoot, kLeftBoot},
                     {"%s%s_boots_%04d_right.tms", kRightBoot, kRightBoot}},
                    "%s%s_boots_%04d.rvo",
                    4,
                    {},
                    {}},
                   skin, rects, entity, sex, id);
}

// Replaces 12 of the 17 body pieces; head, gloves and boots have their own workers. If the fifth
// mesh fails, the first four stay changed and the skin keeps its old body texture.
bool LoadAvatarBody(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity, const std::string&,
                    uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_body_%04d_upperarmleft.tms", kLeftUpperArm, kLeftUpperArm},
                     {"%s%s_body_%04d_upperarmright.tms", kRightUpperArm, kRightUpperArm},
                     {"%s%s_body_%04d_forearmleft.tms", kLeftForearm, kLeftForearm},
                     {"%s%s_body_%04d_forearmright.tms", kRightForearm, kRightForearm},
                     {"%s%s_body_%04d_chest.tms", kChest, kChest},
                     {"%s%s_body_%04d_skirtedgefront.tms", kSkirtFront, kSkirtFront},
                     {"%s%s_body_%04d_skirtedgeback.tms", kSkirtBack, kSkirtBack},
                     {"%s%s_body_%04d_coxa.tms", kCoxa, kCoxa},
                     {"%s%s_body_%04d_calfleft.tms", kLeftCalf, kLeftCalf},
                     {"%s%s_body_%04d_calfright.tms", kRightCalf, kRightCalf},
                     {"%s%s_body_%04d_thighleft.tms", kLeftThigh, kLeftThigh},
                     {"%s%s_body_%04d_thighright.tms", kRightThigh, kRightThigh}},
                    "%s%s_body_%04d.rvo",
                    0,
                    {},
                    {}},
                   skin, rects, entity, sex, id);
}

bool LoadAvatarWeapon(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_weapontwohand_%04d.tms", {kRightHandSlot, kRightHandSlot}, kRightGlove}},
                    "%s%s_weapontwohand_%04d.rvo",
                    5,
                    {kRightHandSlot},
                    {kLeftHandSlot}},
                   skin, rects, entity, sex, id);
}

// Same files, slot and rectangle as LoadAvatarWeapon; only the piece it follows differs. The mesh
// sits in the right-hand slot yet moves with the left glove.
bool LoadAvatarBow(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity, const std::string&,
                   uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_weapontwohand_%04d.tms", {kRightHandSlot, kRightHandSlot}, kLeftGlove}},
                    "%s%s_weapontwohand_%04d.rvo",
                    5,
                    {kRightHandSlot},
                    {kLeftHandSlot}},
                   skin, rects, entity, sex, id);
}

// Leaves the left-hand slot as it is, so it combines with an assistant weapon or shield. Rectangle
// 6 is the upper half of rectangle 5.
bool LoadAvatarMainWeapon(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                          const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_weapononehand_%04d_right.tms", {kRightHandSlot, kRightHandSlot}, kRightGlove}},
                    "%s%s_weapononehand_%04d.rvo",
                    6,
                    {kRightHandSlot},
                    {}},
                   skin, rects, entity, sex, id);
}

// Uses the same texture name as the right-hand weapon of that id, but copies it into rectangle 7,
// so the hands can differ.
bool LoadAvatarAssistantWeapon(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                               const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_weapononehand_%04d_left.tms", {kLeftHandSlot, kLeftHandSlot}, kLeftGlove}},
                    "%s%s_weapononehand_%04d.rvo",
                    7,
                    {kLeftHandSlot},
                    {}},
                   skin, rects, entity, sex, id);
}

// Shares slot 27 and rectangle 7 with LoadAvatarAssistantWeapon, so the later of the two is worn.
// It follows the forearm, not the glove.
bool LoadAvatarShield(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_shield_%04d.tms", {kLeftHandSlot, kLeftHandSlot}, kLeftForearm}},
                    "%s%s_shield_%04d.rvo",
                    7,
                    {kLeftHandSlot},
                    {}},
                   skin, rects, entity, sex, id);
}

// Left and right swap slots with the sex: the left one is 19 for a male and 20 for a female.
// Removal empties both, whatever the sex.
bool LoadAvatarLeggins(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                       const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_leggins_%04d_left.tms", {19, 20}, kLeftCalf},
                     {"%s%s_leggins_%04d_right.tms", {20, 19}, kRightCalf}},
                    "%s%s_leggins_%04d.rvo",
                    11,
                    {19, 20},
                    {}},
                   skin, rects, entity, sex, id);
}

// Mirrored like the leggins: the left sleeve is slot 17 for a male, 18 for a female.
bool LoadAvatarSleeves(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                       const std::string&, uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_sleeves_%04d_left.tms", {17, 18}, kLeftForearm},
                     {"%s%s_sleeves_%04d_right.tms", {18, 17}, kRightForearm}},
                    "%s%s_sleeves_%04d.rvo",
                    12,
                    {17, 18},
                    {}},
                   skin, rects, entity, sex, id);
}

// Follows the chest, whose slot is 13 for both sexes; an id of 0 or less empties slot 30.
bool LoadAvatarBack(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity, const std::string&,
                    uint8_t sex, int32_t id) {
    return RunPart({{{"%s%s_back_%04d.tms", {30, 30}, kChest}}, "%s%s_back_%04d.rvo", 13, {30}, {}}, skin,
                   rects, entity, sex, id);
}
