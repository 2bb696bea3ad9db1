/*
 * Builds a character's second, additive model and hangs body and weapon glows on it.
 * BuildAvatarEffectModel leaves the shared build to MakeAvatarModel, sets the pass to additive
 * drawing and clears the body pieces that no glow follows. The three loaders differ only in the
 * GlowRecipe they hand to RunGlow, which loads up to three meshes, places them through
 * AvatarPartSlots and copies the glow's texture into the skin. The model must be built first,
 * because the build adds the glow slots.
 */
#include "world/avatar_effect_model.h"

#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/render_pass.h"
#include "world/avatar_model.h"
#include "world/avatar_part_files.h"
#include "world/avatar_part_slots.h"
#include "world/avatar_skin_rects.h"

namespace {

constexpr uint32_t kChestSlot = 13;
// The engine's blend factors: the glow's colour added to what is drawn.
constexpr int32_t kBlendSourceColour = 2;
constexpr int32_t kBlendOne = 1;
constexpr int32_t kCullNone = 0;

// What sets one glow apart from another: path patterns, the skin rectangle its texture fills, the
// first of its three slots and, by sex, the body piece whose animation it shares. Both reference
// slots must be among those KeptPiece spares for that sex, or RunGlow finds no piece to follow.
struct GlowRecipe {
    const char* meshes;
    const char* texture;
    int rect;
    uint32_t first_slot;
    // The chest for the body glow, the right glove (male / female) for the weapon glows.
    uint32_t male_reference;
    uint32_t female_reference;
    // The body glow looks for files even for an id of 0 or less; the weapon glows stop there.
    bool stops_without_id;
};

constexpr GlowRecipe kBodyGlow{"%s%s_body_effect_%04d_%d.tms",
                               "%s%s_body_effect_%04d.rvo",
                               14,
                               kBodyGlowSlot,
                               kChestSlot,
                               kChestSlot,
                               false};
constexpr GlowRecipe kTwoHandGlow{"%s%s_weapontwohand_effect_%04d_%d.tms",
                                  "%s%s_weapontwohand_effect_%04d.rvo",
                                  15,
                                  kWeaponGlowSlot,
                                  3,
                                  9,
                                  true};
constexpr GlowRecipe kOneHandGlow{"%s%s_weapononehand_effect_%04d_right_%d.tms",
                                  "%s%s_weapononehand_effect_%04d.rvo",
                                  16,
                                  kWeaponGlowSlot,
                                  3,
                                  9,
                                  true};

// Spares slots 0, 3 and 13 for the male model and 6, 9 and 13 otherwise, which covers the
// reference slots of the three recipes.
bool KeptPiece(uint32_t slot, uint8_t sex) {
    if (slot == kChestSlot) return true;
    return sex == kAvatarMale ? slot == 0 || slot == 3 : slot == 6 || slot == 9;
}

bool RunGlow(const GlowRecipe& recipe, v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
             const std::string& model_name, uint8_t sex, int32_t id) {
    if (!AvatarsOn()) return true;
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    if (entity == nullptr || entity->get_mesh() == nullptr || skin == nullptr || meshes == nullptr)
        return false;
    v3d::Mesh* model = entity->get_mesh();
    // The body glow empties slots 20 to 22 and goes on, so an id of 0 looks for files numbered
    // 0000; the weapon glows empty 17 to 19 and stop.
    if (id <= 0) {
        for (uint32_t i = 0; i < 3; ++i) AvatarPartSlots::Empty(model, recipe.first_slot + i);
        if (recipe.stops_without_id) return true;
    }
    v3d::SubMesh* leader =
        model->get_submesh(sex == kAvatarMale ? recipe.male_reference : recipe.female_reference);
    for (int32_t i = 0; i < 3; ++i) {
        const std::string path = AvatarGlowPath(recipe.meshes, sex, id, i);
        const std::string name = path + model_name;
        // An earlier copy of this glow on this model goes first, out of its slot as well.
        AvatarPartSlots::EmptyStored(model, name);
        meshes->remove_mesh(name);
        v3d::Mesh* glow = PartFileExists(path) ? meshes->load_mesh(name, path, 0, 0) : nullptr;
        const uint32_t slot = recipe.first_slot + static_cast<uint32_t>(i);
        if (glow == nullptr) {
            // With no first mesh the texture is not copied either, and for an id above 0 a glow of
            // another id already in these slots stays on.
            if (i == 0) return true;
            AvatarPartSlots::Empty(model, slot);
            continue;
        }
        // Sharing the kept piece's animation makes the glow move with the body. A mesh without a
        // first sub-mesh skips this, and PlaceStored then removes it from the manager.
        if (leader != nullptr && glow->get_submesh(0) != nullptr)
            glow->get_submesh(0)->share_animation(leader);
        AvatarPartSlots::PlaceStored(model, slot, glow, name);
    }
    // False here means the skin is unchanged; the meshes placed above stay on the model.
    return CopyPartTexture(skin, rects.rects[recipe.rect], AvatarGlowPath(recipe.texture, sex, id, 0));
}

}  // namespace

bool BuildAvatarEffectModel(const std::string& name, uint8_t sex, AvatarModel& model) {
    if (!MakeAvatarModel(name, sex, model)) return false;
    model.pass->source_blend = kBlendSourceColour;
    model.pass->destination_blend = kBlendOne;
    model.pass->depth_write = 0;
    model.pass->culling_mode = kCullNone;
    if (AvatarsOn()) {
        v3d::Mesh* mesh = model.entity->get_mesh();
        for (uint32_t slot = 0; slot < kAvatarBasePieces; ++slot) {
            // The cleared pieces are not lost: MakeAvatarModel noted them in base_pieces, and
            // ReleaseAvatarModel puts them back.
            if (!KeptPiece(slot, sex)) mesh->set_submesh(slot, nullptr);
        }
    }
    return true;
}

bool LoadBodyEffect(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                    const std::string& model_name, uint8_t sex, int32_t id) {
    return RunGlow(kBodyGlow, skin, rects, entity, model_name, sex, id);
}

bool LoadWeaponEffect(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string& model_name, uint8_t sex, int32_t id) {
    return RunGlow(kTwoHandGlow, skin, rects, entity, model_name, sex, id);
}

bool LoadMainWeaponEffect(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                          const std::string& model_name, uint8_t sex, int32_t id) {
    return RunGlow(kOneHandGlow, skin, rects, entity, model_name, sex, id);
}
