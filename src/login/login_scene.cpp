/*
 * Takes down the login scene: the logo overlay with its texture, the scenery listed in kScenery,
 * then the preview avatars. Missing managers and nodes are passed over, and g_bLoginSceneReleased
 * is set last.
 */
#include "login/login_scene.h"

#include <string>

#include "login/login_previews.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/global_data.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/overlay_manager.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/scene_manager.h"

extern v3d::SceneManager* g_pSceneManager;

bool g_bLoginSceneReleased = false;

namespace {

// The node name also serves for the piece's entity and render pass. The mesh is a path below the
// localization root, while the texture name is used as it is.
struct Scenery {
    const char* node;
    const char* mesh;
    const char* texture;
};

const Scenery kScenery[] = {
    {"login_effect", "/UI/Mesh/scene_1.tms", "login_texture"},
    {"login_cloud_effect", "/UI/Mesh/scene_2.tms", "login_cloud_texture"},
    {"login_effect_butterfly", "/UI/Mesh/scene_3.tms", "login_texture_butterfly"},
};

}  // namespace

void ReleaseLoginScene() {
    const std::string& root = sbase::GetLocalizationRoot();
    if (v3d::OverlayManager* overlays = v3d::OverlayManager::get_singleton()) {
        if (overlays->get_overlay("runeval_logo")) overlays->delete_overlay("runeval_logo");
        // CLoginModule::Render draws through this pointer whenever it is not null, so it must not
        // outlive the overlay.
        g_pLogoOverlay = nullptr;
    }
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    if (textures) textures->remove_2d_texture(root + "/UI/Texture/gamelogo.rvo");
    v3d::OctreeSceneNode* sceneRoot = g_pSceneManager ? g_pSceneManager->get_root_node() : nullptr;
    for (const Scenery& piece : kScenery) {
        // Looked up first, so a piece that is already gone is not destroyed again; its mesh,
        // texture and render pass are released either way.
        if (sceneRoot && sceneRoot->get_child(piece.node)) {
            g_pSceneManager->destroy_entity(piece.node);
            sceneRoot->destroy_child(piece.node);
        }
        if (v3d::MeshManager* meshes = v3d::MeshManager::get_singleton())
            meshes->remove_mesh(root + piece.mesh);
        if (textures) textures->remove_2d_texture(piece.texture);
        ReleaseGlobalRenderPass(piece.node);
    }
    ReleasePreviewAvatars();
    g_bLoginSceneReleased = true;
}
