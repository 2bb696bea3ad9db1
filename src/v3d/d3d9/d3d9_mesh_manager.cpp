/*
 * Loads, creates and destroys meshes, keeping one stored mesh per name. The first load imports the
 * mesh and returns the stored object itself; a later load of the same name returns a new instance
 * that shares its buffers but has its own skeleton. Instances are not entered in the map, so their
 * users must destroy them. Since an instance can point at pieces of the stored mesh, the stored
 * mesh has to outlive its instances.
 */
#include "v3d/d3d9/d3d9_mesh_manager.h"

#include "v3d/core/exceptor.h"
#include "v3d/d3d9/base_buffer_manager.h"
#include "v3d/d3d9/d3d9_mesh.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/d3d9_sub_mesh.h"
#include "v3d/d3d9/dot_x_mesh_serializer.h"
#include "v3d/d3d9/vertex_declaration.h"

namespace v3d {

D3D9MeshManager::~D3D9MeshManager() {
    for (auto& [name, mesh] : meshes_) delete mesh;
    meshes_.clear();
}

// Assigning to the map drops a previous pointer of that name without deleting it, so callers first
// check that the name is free.
Mesh* D3D9MeshManager::store(const std::string& name, Mesh* mesh) {
    meshes_[name] = mesh;
    return mesh;
}

Mesh* D3D9MeshManager::load_mesh(const std::string& name, const std::string& path, uint32_t, uint32_t) {
    if (Mesh* stored = get_mesh(name)) return make_instance(stored, name);
    DotXMeshSerializer serializer(device_);
    Mesh* mesh = nullptr;
    // The importer must both return 1 and deliver a mesh; otherwise nothing is stored and a later
    // load tries the import again.
    if (serializer.import_mesh(path, &mesh) != 1 || mesh == nullptr) return nullptr;
    mesh->set_name(name);
    return store(name, mesh);
}

Mesh* D3D9MeshManager::load_mesh_from_memory(const std::string& name, const void* bytes, uint32_t size,
                                             uint32_t, uint32_t) {
    if (Mesh* stored = get_mesh(name)) return make_instance(stored, name);
    DotXMeshSerializer serializer(device_);
    Mesh* mesh = nullptr;
    if (serializer.import_mesh_from_memory(bytes, size, &mesh) != 1 || mesh == nullptr) return nullptr;
    return store(name, mesh);
}

// Unlike the load methods, an existing name returns the stored mesh itself and not an instance.
Mesh* D3D9MeshManager::create_mesh(const std::string& name) {
    if (Mesh* stored = get_mesh(name)) return stored;
    return store(name, new D3D9Mesh());
}

bool D3D9MeshManager::remove_mesh(const std::string& name) {
    auto found = meshes_.find(name);
    if (found == meshes_.end()) return false;
    delete found->second;
    meshes_.erase(found);
    return true;
}

SubMesh* D3D9MeshManager::create_submesh(Mesh* mesh, VertexDeclaration* declaration, uint32_t primitives,
                                         uint32_t vertices, uint32_t usage, bool system_memory,
                                         bool with_indices, bool indices_32bit) {
    BaseBufferManager* buffers = BaseBufferManager::get_singleton();
    if (buffers == nullptr || declaration == nullptr) {
        Exceptor(-1, "No buffer manager or vertex declaration.", "D3D9MeshManager::create_submesh", __FILE__,
                 __LINE__, true);
        return nullptr;
    }
    auto* submesh = new D3D9SubMesh(nullptr, nullptr);
    // One buffer per run of elements of one stream, in declaration order.
    uint32_t stream = 0;
    uint32_t running = 0;
    // The running sum of element sizes becomes the vertex size of the stream's buffer. Elements of
    // 12 and 12 bytes on stream 0 followed by 8 bytes on stream 1 give buffers with vertex sizes
    // 24 and 8. Elements of one stream must stand together, since a return to an earlier stream
    // starts another buffer.
    for (const auto& element : declaration->get_elements()) {
        if (element->source != stream) {
            submesh->add_vertex_buffer(
                buffers->create_vertex_buffer(running, vertices, usage, system_memory));
            stream = element->source;
            running = 0;
        }
        running += element->get_size();
    }
    // The loop adds a buffer only when the stream changes, so the last run is still open here.
    submesh->add_vertex_buffer(buffers->create_vertex_buffer(running, vertices, usage, system_memory));
    if (with_indices) {
        // Three indices per primitive, as for a triangle list. The 64-bit product catches
        // overflow: 1431655765 primitives still fit exactly, and one more makes the request 0
        // indices.
        const uint64_t indices = static_cast<uint64_t>(primitives) * 3;
        submesh->set_index_buffer(buffers->create_index_buffer(
            indices_32bit, indices <= UINT32_MAX ? static_cast<uint32_t>(indices) : 0, usage, system_memory));
    }
    submesh->set_vertex_declaration(declaration);
    // Without a mesh the new piece belongs to the caller.
    if (mesh != nullptr) mesh->add_submesh(submesh);
    return submesh;
}

void D3D9MeshManager::destroy_submesh(SubMesh** submesh) {
    if (submesh != nullptr) delete *submesh;
}

// The mesh is found by its pointer, not by the name. An instance matches no map entry and is
// simply deleted. The caller's pointer is not cleared and must not be used afterwards.
bool D3D9MeshManager::destroy_mesh(const std::string&, Mesh** mesh) {
    if (mesh == nullptr || *mesh == nullptr) return false;
    // A stored mesh destroyed this way must not stay behind in the map.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        it = it->second == *mesh ? meshes_.erase(it) : std::next(it);
    }
    delete *mesh;
    return true;
}

Mesh* D3D9MeshManager::make_instance(Mesh* stored, const std::string& name) {
    if (stored->get_submesh_count() == 0) return stored;
    auto* instance = new D3D9Mesh(true);
    D3D9Skeleton* skeleton = nullptr;
    for (SubMesh* submesh : stored->get_submeshes()) {
        auto* piece = dynamic_cast<D3D9SubMesh*>(submesh);
        // Pieces without a skeleton have nothing of their own to animate, so the instance lists
        // the stored piece itself.
        if (piece == nullptr || piece->get_skeleton() == nullptr) {
            instance->add_submesh(submesh);
            continue;
        }
        // The skeleton is cloned once, from the first piece that has one, and the later copies are
        // bound to that same clone so that they move together.
        if (skeleton == nullptr) {
            skeleton = new D3D9Skeleton();
            piece->get_skeleton()->clone_into(skeleton);
        }
        instance->add_submesh(piece->make_instance_copy(skeleton));
    }
    instance->set_skeleton(skeleton);
    instance->set_name(name);
    return instance;
}

}  // namespace v3d
