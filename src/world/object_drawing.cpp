/*
 * Finds the scene's root node and shows or hides nodes, allowing for a scene manager or node that
 * is missing.
 */
#include "world/object_drawing.h"

#include "state/engine_handles.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/scene_manager.h"

v3d::OctreeSceneNode* WorldSceneRoot() {
    return g_pSceneManager != nullptr ? g_pSceneManager->get_root_node() : nullptr;
}

void ShowNode(v3d::OctreeSceneNode* node, bool visible) {
    if (node != nullptr) node->set_visible(visible ? 1 : 0);
}
