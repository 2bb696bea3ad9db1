/*
 * Keeps the most recently constructed manager as the singleton and finds meshes by name, with null
 * for an unknown one.
 */
#include "v3d/d3d9/mesh_manager.h"

namespace v3d {

MeshManager* MeshManager::singleton_ = nullptr;

MeshManager::MeshManager() { singleton_ = this; }

MeshManager::~MeshManager() {
    // A later manager may have replaced this one.
    if (singleton_ == this) singleton_ = nullptr;
}

Mesh* MeshManager::get_mesh(const std::string& name) {
    auto found = meshes_.find(name);
    return found != meshes_.end() ? found->second : nullptr;
}

MeshManager* MeshManager::get_singleton() { return singleton_; }

}  // namespace v3d
