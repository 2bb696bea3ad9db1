/*
 * Builds one indexed quad: the buffer manager makes the vertex layout, the mesh manager a mesh and
 * a sub-mesh, and the constant vertices and indices are copied into the sub-mesh's buffers. The
 * sub-mesh joins the mesh only once both buffers are filled. A failure on the way undoes what was
 * made so far, reports it and returns null.
 */
#include "state/shadow_quad.h"

#include <cstring>

#include "v3d/core/exceptor.h"
#include "v3d/d3d9/base_buffer_manager.h"
#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/d3d9/vertex_declaration.h"

namespace {

constexpr uint32_t kColour = 0xAFFFFFFF;
constexpr ShadowQuadVertex kVertices[4] = {
    {-0.5f, 0.01f, 0.5f, kColour, 0.0f, 0.0f},
    {0.5f, 0.01f, 0.5f, kColour, 1.0f, 0.0f},
    {-0.5f, 0.01f, -0.5f, kColour, 0.0f, 1.0f},
    {0.5f, 0.01f, -0.5f, kColour, 1.0f, 1.0f},
};
// Both triangles share the diagonal from corner 0 to corner 3 and are wound the same way, so
// culling treats them alike.
constexpr uint16_t kIndices[6] = {0, 1, 3, 0, 3, 2};

// Copies the bytes into the whole buffer under one lock; false when it cannot be locked.
bool Fill(v3d::BaseBuffer* buffer, const void* bytes, uint32_t size) {
    // A buffer smaller than the data is refused before the lock, so the copy cannot run past its
    // end.
    if (!buffer || buffer->get_size() < size) return false;
    void* locked = buffer->lock(0, 0, 0);
    if (!locked) return false;
    std::memcpy(locked, bytes, size);
    buffer->unlock();
    return true;
}

void ReportFailure() {
    v3d::Exceptor(-1, "Failed to lock vertex buffer", "Pelagora::shadow create", __FILE__, __LINE__, true);
}

}  // namespace

v3d::Mesh* CreateShadowQuad() {
    v3d::BaseBufferManager* buffers = v3d::BaseBufferManager::get_singleton();
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    if (!buffers || !meshes) {
        ReportFailure();
        return nullptr;
    }
    v3d::VertexDeclaration* declaration = buffers->create_vertex_declaration();
    // The offsets follow ShadowQuadVertex: three floats end at 12, the colour at 16 and two floats
    // at 24, the vertex size.
    declaration->add_element(0, 0, v3d::VET_FLOAT3, v3d::VES_POSITION, 0);
    declaration->add_element(0, 12, v3d::VET_COLOUR, v3d::VES_DIFFUSE, 0);
    declaration->add_element(0, 16, v3d::VET_FLOAT2, v3d::VES_TEXTURE_COORDINATES, 0);

    v3d::Mesh* mesh = meshes->create_mesh("shadow");
    // The sub-mesh takes the declaration and frees it with itself.
    v3d::SubMesh* quad = meshes->create_submesh(nullptr, declaration, 2, 4, 0, false, true, false);
    if (!quad) {
        // No sub-mesh took the declaration over, so it is released here.
        buffers->release_vertex_declaration(&declaration);
        meshes->remove_mesh("shadow");
        ReportFailure();
        return nullptr;
    }
    if (!Fill(quad->get_vertex_buffer(0), kVertices, sizeof kVertices) ||
        !Fill(quad->get_index_buffer(), kIndices, sizeof kIndices)) {
        // The sub-mesh is not in the mesh yet, so removing the mesh alone would not reach it.
        meshes->destroy_submesh(&quad);
        meshes->remove_mesh("shadow");
        ReportFailure();
        return nullptr;
    }
    mesh->add_submesh(quad);
    return mesh;
}
