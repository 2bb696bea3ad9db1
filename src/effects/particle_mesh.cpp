#include "effects/particle_mesh.h"

#include "v3d/d3d9/base_buffer_manager.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/vertex_declaration.h"
#include "v3d/d3d9/vertex_element.h"

namespace {

// Dynamic, write-only and discardable: the quads are rewritten whole every frame.
constexpr uint32_t kParticleBufferUsage = 7;

}  // namespace

v3d::Mesh* CreateParticleMesh(const std::string& name) {
    v3d::BaseBufferManager* buffers = v3d::BaseBufferManager::get_singleton();
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    if (buffers == nullptr || meshes == nullptr) return nullptr;
    // Made by the buffer manager, so that the device behind it can bind it.
    v3d::VertexDeclaration* declaration = buffers->create_vertex_declaration();
    if (declaration == nullptr) return nullptr;
    declaration->add_element(0, 0, v3d::VET_FLOAT3, v3d::VES_POSITION, 0);
    declaration->add_element(1, 0, v3d::VET_COLOUR, v3d::VES_DIFFUSE, 0);
    declaration->add_element(2, 0, v3d::VET_FLOAT2, v3d::VES_TEXTURE_COORDINATES, 0);

    if (meshes->get_mesh(name) != nullptr) meshes->remove_mesh(name);
    v3d::Mesh* mesh = meshes->create_mesh(name);
    if (mesh == nullptr) {
        buffers->release_vertex_declaration(&declaration);
        return nullptr;
    }
    // The sub-mesh takes the declaration and is appended to the mesh.
    meshes->create_submesh(mesh, declaration, kParticleMeshPrimitives, kParticleMeshVertices,
                           kParticleBufferUsage, false, true, false);
    return mesh;
}
