#include "state/global_data.h"

#include <memory>
#include <string>
#include <vector>

#include "protocol/log_print.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/global_sound.h"
#include "state/map_names.h"
#include "state/monster_configs.h"
#include "state/shadow_quad.h"
#include "v3d/core/vector3.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"

extern v3d::SceneManager* g_pSceneManager;

namespace {

// The engine's blend factor codes used here.
constexpr int kSourceAlpha = 4;
constexpr int kInverseSourceAlpha = 5;
constexpr int kQuestMarkSource = 10;
constexpr int kQuestMarkDestination = 11;
// The quest marks blend by the pass's constant colour, which takes no notice of the texture's
// alpha: without a test their whole quads would show. The monsters' own alpha test (greater than
// 15) keeps only the mark's shape.
constexpr int32_t kAlphaGreater = 4;
constexpr uint8_t kQuestMarkAlphaReference = 15;

struct Decal {
    const char* name;
    const char* textureFile;
    const char* textureName;
    v3d::Vector3 position;
    float scale;  // 0: the quad's own size
};

// Ground decals on the shadow quad. They lie on the ground and are see-through at their
// edges, so all blend by their texture's alpha without writing depth.
const Decal kDecals[] = {
    {"ui_shadow11a", "/UI/Texture/shadow.rvo", "shadow.rvo", {0.0f, -0.5f, 0.0f}, 0.0f},
    {"ui_target", "/UI/Texture/target.rvo", "target.rvo", {0.0f, -10.0f, 0.0f}, 2.5f},
    {"ui_target_enemy", "/UI/Texture/target_enemy.rvo", "target_enemy.rvo", {0.0f, -10.0f, 0.0f}, 2.5f},
    {"ui_mouseclick", "/UI/Texture/mouseclick.rvo", "mouseclick.rvo", {100.0f, 0.1f, 0.0f}, 1.0f},
    {"skill_rangeselect", "/UI/Texture/skillclick.rvo", "skillclick.rvo", {100.0f, 0.1f, 0.0f}, 1.0f},
};

struct EffectMesh {
    const char* name;
    const char* meshFile;
    const char* textureName;
    const char* textureFile;
    int sourceBlend;  // -1: the pass's default, opaque
    int destinationBlend;
    v3d::Vector3 position;
};

const EffectMesh kEffects[] = {
    {"quests1_effect",
     "/UI/Mesh/QuestsState1.tms",
     "quests1_texture",
     "/UI/Mesh/QuestsState1.rvo",
     kQuestMarkSource,
     kQuestMarkDestination,
     {}},
    {"quests2_effect",
     "/UI/Mesh/QuestsState2.tms",
     "quests2_texture",
     "/UI/Mesh/QuestsState2.rvo",
     kQuestMarkSource,
     kQuestMarkDestination,
     {}},
    {"quests3_effect",
     "/UI/Mesh/QuestsState3.tms",
     "quests3_texture",
     "/UI/Mesh/QuestsState3.rvo",
     kQuestMarkSource,
     kQuestMarkDestination,
     {}},
    {"attack_effect", "/UI/Mesh/attack.tms", "attack_texture", "/UI/Mesh/attack.rvo", -1, -1, {}},
    {"corpse_effect", "/UI/Mesh/corpse.tms", "corpse_texture", "/UI/Mesh/corpse.rvo", -1, -1, {}},
    {"levelup_effect", "/UI/Mesh/levelup.tms", "levelup_texture", "/UI/Mesh/levelup.rvo", -1, -1, {}},
    {"sale_effect",
     "/UI/Mesh/especially_Shop_001_all.tms",
     "sale_texture",
     "/UI/Mesh/especially_Shop_001_all.rvo",
     -1,
     -1,
     {}},
    {"login_effect", "/UI/Mesh/scene_1.tms", "login_texture", "/UI/Mesh/scene_1.rvo", -1, -1, {}},
    {"login_effect_butterfly",
     "/UI/Mesh/scene_3.tms",
     "login_texture_butterfly",
     "/UI/Mesh/scene_3.rvo",
     -1,
     -1,
     {6.0f, -1.0f, -7.0f}},
    {"login_cloud_effect",
     "/UI/Mesh/scene_2.tms",
     "login_cloud_texture",
     "/UI/Mesh/scene_2.rvo",
     kSourceAlpha,
     kInverseSourceAlpha,
     {}},
};

struct SharedPass {
    std::string entityName;
    std::unique_ptr<v3d::TextureState> textureState;
    std::unique_ptr<v3d::RenderPass> pass;
};
std::vector<SharedPass> g_sharedPasses;

v3d::RenderPass* MakePass(const char* entityName, const char* textureName, int source, int destination) {
    SharedPass& shared = g_sharedPasses.emplace_back();
    shared.entityName = entityName;
    shared.textureState = std::make_unique<v3d::TextureState>();
    shared.textureState->set_texture_name(textureName);
    shared.pass = std::make_unique<v3d::RenderPass>();
    shared.pass->texture_states.push_back(shared.textureState.get());
    if (source >= 0) {
        shared.pass->source_blend = source;
        shared.pass->destination_blend = destination;
        // Drawn over what is behind it: it must not hide it from later blended draws.
        shared.pass->depth_write = 0;
    }
    if (source == kQuestMarkSource) shared.pass->set_alpha_func(kAlphaGreater, kQuestMarkAlphaReference);
    return shared.pass.get();
}

// A hidden node of the entity's name under the scene root, holding the entity; its users
// place and show it.
v3d::OctreeSceneNode* PlaceHidden(v3d::Entity* entity, v3d::RenderPass* pass, const v3d::Vector3& position) {
    entity->set_render_pass(pass);
    v3d::OctreeSceneNode* node = g_pSceneManager->get_root_node()->create_child(entity->get_name());
    if (!node) {
        sbase::LogMsg("global data: a node named %s exists already", entity->get_name().c_str());
        return nullptr;
    }
    node->attach_object(entity);
    node->set_position(position);
    node->set_visible(0);
    return node;
}

void CreateDecals(v3d::Mesh* shadow) {
    const std::string& root = sbase::GetLocalizationRoot();
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    for (const Decal& decal : kDecals) {
        textures->load_texture(decal.textureName, root + decal.textureFile, 0, false);
        v3d::RenderPass* pass = MakePass(decal.name, decal.textureName, kSourceAlpha, kInverseSourceAlpha);
        v3d::Entity* entity = shadow ? g_pSceneManager->create_entity_from_mesh(decal.name, shadow) : nullptr;
        if (!entity) continue;
        v3d::OctreeSceneNode* node = PlaceHidden(entity, pass, decal.position);
        if (node && decal.scale != 0.0f) node->set_scale(v3d::Vector3(decal.scale, decal.scale, decal.scale));
    }
}

void CreateEffectMeshes() {
    const std::string& root = sbase::GetLocalizationRoot();
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    for (const EffectMesh& effect : kEffects) {
        textures->load_texture(effect.textureName, root + effect.textureFile, 0, false);
        v3d::RenderPass* pass =
            MakePass(effect.name, effect.textureName, effect.sourceBlend, effect.destinationBlend);
        // The scene manager reports a mesh that does not load.
        if (v3d::Entity* entity = g_pSceneManager->create_entity(effect.name, root + effect.meshFile))
            PlaceHidden(entity, pass, effect.position);
    }
}

}  // namespace

void CreateGlobalData() {
    CreateSounds();
    LogPrint("create and initialize sound module ...");
    if (g_pSceneManager && g_pSceneManager->get_root_node() && v3d::TextureManager::get_singleton()) {
        v3d::Mesh* shadow = CreateShadowQuad();
        CreateDecals(shadow);
        CreateEffectMeshes();
    }
    LoadMonsterConfigs();
    LoadMapNames();
}

void ReleaseGlobalData() {
    if (g_pSceneManager) {
        g_pSceneManager->destroy_entity("ui_shadow11a");
        if (v3d::OctreeSceneNode* root = g_pSceneManager->get_root_node())
            root->destroy_child("ui_shadow11a");
        // The other global entities live on with the scene until the engine closes: they must
        // not keep a pass that is freed here.
        for (const SharedPass& shared : g_sharedPasses)
            if (v3d::Entity* entity = g_pSceneManager->get_entity(shared.entityName))
                if (entity->get_render_pass() == shared.pass.get()) entity->set_render_pass(nullptr);
    }
    g_sharedPasses.clear();
    ReleaseMonsterConfigs();
}

v3d::RenderPass* GetGlobalRenderPass(const char* entityName) {
    if (!entityName) return nullptr;
    for (const SharedPass& shared : g_sharedPasses)
        if (shared.entityName == entityName) return shared.pass.get();
    return nullptr;
}

void ReleaseGlobalRenderPass(const char* entityName) {
    if (!entityName) return;
    std::erase_if(g_sharedPasses, [&](const SharedPass& shared) { return shared.entityName == entityName; });
}
