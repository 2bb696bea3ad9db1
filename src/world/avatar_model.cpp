/*
 * Builds character models and takes them down again. MakeAvatarModel chains the entity, node and
 * skin steps, wires them together and, with the avatars on, prepares the mesh's slots;
 * BuildAvatarModel adds alpha testing and the default dress. A failed step leads into
 * ReleaseAvatarModel, which also ends a finished model and copes with a half-built one. The
 * entity, node and skin belong to the engine's managers and scene, while the AvatarModel owns the
 * pass and texture state they are drawn with, so the record must outlive the entity.
 */
#include "world/avatar_model.h"

#include <utility>

#include "state/engine_handles.h"
#include "v3d/core/axis_box.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"
#include "world/avatar_part_slots.h"
#include "world/avatar_skin_rects.h"
#include "world/object_drawing.h"

const char kAvatarMaleBaseMesh[] = "./Characters/base/male.tms";
const char kAvatarFemaleBaseMesh[] = "./Characters/base/female.tms";
const char kAvatarDefaultSkin[] = "./Characters/female_body_2103.rvo";

namespace {

// create_texture: a two-dimensional texture of one level, 32-bit ARGB, managed.
constexpr int32_t kTextureKind = 0;
constexpr int32_t kTextureReserved = 32;
constexpr int32_t kPixelFormatArgb = 12;

const char* BaseMesh(uint8_t sex) { return sex == kAvatarMale ? kAvatarMaleBaseMesh : kAvatarFemaleBaseMesh; }

}  // namespace

// Defined here, where RenderPass and TextureState are complete types, as the unique_ptr members
// need. Destroying a record frees just those two; the entity, node and skin need
// ReleaseAvatarModel first.
AvatarModel::AvatarModel() = default;
AvatarModel::~AvatarModel() = default;

AvatarModel::AvatarModel(AvatarModel&& other) noexcept { *this = std::move(other); }

// The target must be empty or already released, since its entity, node and skin pointers are
// overwritten. Moving the unique_ptrs leaves the pass and texture state at their addresses, so the
// entity's pointer to the pass and the pass's pointer to the texture state stay valid.
AvatarModel& AvatarModel::operator=(AvatarModel&& other) noexcept {
    if (this == &other) return *this;
    name = std::move(other.name);
    other.name.clear();
    sex = other.sex;
    entity = std::exchange(other.entity, nullptr);
    node = std::exchange(other.node, nullptr);
    skin = std::exchange(other.skin, nullptr);
    pass = std::move(other.pass);
    texture_state = std::move(other.texture_state);
    base_pieces = std::exchange(other.base_pieces, {});
    return *this;
}

bool LoadAvatarBaseModels() {
    if (g_pSceneManager == nullptr) return false;
    // Both entities are tried before the results are combined, so a failed male mesh does not keep
    // the female one from loading.
    const bool male = g_pSceneManager->create_entity("male_nomal", kAvatarMaleBaseMesh) != nullptr;
    const bool female = g_pSceneManager->create_entity("female_nomal", kAvatarFemaleBaseMesh) != nullptr;
    return male && female;
}

v3d::Entity* CreateAvatarEntity(const std::string& name, uint8_t sex) {
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    if (g_pSceneManager == nullptr || meshes == nullptr) return nullptr;
    // An entity made while the base mesh is not yet stored would get the stored mesh itself, and
    // the slots and parts added to it would show on every later model: store it first.
    if (meshes->get_mesh(BaseMesh(sex)) == nullptr &&
        meshes->load_mesh(BaseMesh(sex), BaseMesh(sex), 0, 0) == nullptr)
        return nullptr;
    return g_pSceneManager->create_entity(name, BaseMesh(sex));
}

v3d::OctreeSceneNode* CreateAvatarNode(const std::string& name) {
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    return root != nullptr ? root->create_child(name) : nullptr;
}

v3d::Texture* CreateAvatarSkin(const std::string& name) {
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    if (textures == nullptr) return nullptr;
    if (AvatarsOn()) {
        const uint32_t size = AvatarSkinRects::kSkinSize;
        return textures->create_texture(name, kTextureKind, size, size, kTextureReserved, 0, kPixelFormatArgb,
                                        0);
    }
    // The common file is loaded under the model's own name, so ReleaseAvatarModel can remove
    // either kind of skin by that name.
    return textures->load_texture(name, kAvatarDefaultSkin, 0, false);
}

bool MakeAvatarModel(const std::string& name, uint8_t sex, AvatarModel& model) {
    model.name = name;
    model.sex = sex;
    model.pass = std::make_unique<v3d::RenderPass>();
    model.texture_state = std::make_unique<v3d::TextureState>();
    model.entity = CreateAvatarEntity(name, sex);
    // Each step runs only if the one before it succeeded, so a null skin stands for a failure
    // anywhere in the chain. The record must come in empty: pointers not reached are then still
    // null, and the release leaves alone an entity or node of another model that already bears the
    // name.
    if (model.entity != nullptr) model.node = CreateAvatarNode(name);
    if (model.node != nullptr) model.skin = CreateAvatarSkin(name);
    if (model.skin == nullptr) {
        ReleaseAvatarModel(model);
        return false;
    }
    model.texture_state->set_texture_name(name);
    model.pass->texture_states.push_back(model.texture_state.get());
    model.node->attach_object(model.entity);
    model.node->set_position(v3d::Vector3(0.0f, 0.0f, 0.0f));
    model.entity->set_render_pass(model.pass.get());
    model.node->set_scale(v3d::Vector3(1.0f, 1.0f, 1.0f));
    v3d::Mesh* mesh = model.entity->get_mesh();
    v3d::AxisBox box;
    mesh->get_bounding_box(box, true, nullptr);
    model.entity->set_bounding_box(box);
    if (AvatarsOn()) {
        // Slots 17 to 31 are appended empty so that parts and glows have an index to go to; a part
        // cannot be placed in a slot the mesh does not have.
        for (uint32_t slot = kAvatarBasePieces; slot < kAvatarSlots; ++slot) mesh->add_submesh(nullptr);
        // Noted before any part can replace them, because a replaced piece is reachable only
        // through this array.
        for (uint32_t slot = 0; slot < kAvatarBasePieces; ++slot)
            model.base_pieces[slot] = mesh->get_submesh(slot);
    }
    return true;
}

bool BuildAvatarModel(const std::string& name, uint8_t sex, const AvatarSkinRects& rects,
                      AvatarModel& model) {
    if (!MakeAvatarModel(name, sex, model)) return false;
    model.pass->set_alpha_func(kAlphaGreater, kAlphaReference);
    if (AvatarsOn()) {
        // The default dress; a part whose files are missing is simply not shown.
        LoadAvatarHead(model.skin, rects, model.entity, name, sex, 0);
        LoadAvatarHair(model.skin, rects, model.entity, name, sex, 0);
        ClearAvatarCap(model.skin, rects, model.entity, name, sex, 0);
        LoadAvatarGloves(model.skin, rects, model.entity, name, sex, 0);
        LoadAvatarBoots(model.skin, rects, model.entity, name, sex, 0);
        LoadAvatarBody(model.skin, rects, model.entity, name, sex, 0);
        LoadAvatarMainWeapon(model.skin, rects, model.entity, name, sex, 0);
        LoadAvatarAssistantWeapon(model.skin, rects, model.entity, name, sex, 0);
        LoadAvatarSleeves(model.skin, rects, model.entity, name, sex, 0);
        LoadAvatarLeggins(model.skin, rects, model.entity, name, sex, 0);
    }
    return true;
}

void ReleaseAvatarModel(AvatarModel& model) {
    if (model.entity != nullptr) {
        v3d::Mesh* mesh = model.entity->get_mesh();
        if (mesh != nullptr) {
            // The base pieces go back first: a slot showing its base piece no longer matches the
            // part held for it, so AvatarPartSlots::Release frees the part without clearing the
            // slot. Both steps need the mesh, so they come before the entity is destroyed.
            for (uint32_t slot = 0; slot < kAvatarBasePieces; ++slot) {
                if (model.base_pieces[slot] != nullptr) mesh->set_submesh(slot, model.base_pieces[slot]);
            }
            AvatarPartSlots::Release(mesh);
        }
        if (g_pSceneManager != nullptr) g_pSceneManager->destroy_entity(model.name);
    }
    if (model.node != nullptr && model.node->get_parent() != nullptr)
        model.node->get_parent()->destroy_child(model.name);
    if (model.skin != nullptr) {
        if (v3d::TextureManager* textures = v3d::TextureManager::get_singleton())
            textures->remove_2d_texture(model.name);
    }
    // Cleared so that a second release does nothing. The pass and texture state go last, because
    // the entity pointed at the pass until it was destroyed.
    model.entity = nullptr;
    model.node = nullptr;
    model.skin = nullptr;
    model.base_pieces.fill(nullptr);
    model.pass.reset();
    model.texture_state.reset();
}
