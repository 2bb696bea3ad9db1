#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/mesh_manager.h"

namespace v3d {

class D3D9Mesh;

class D3D9MeshManager : public MeshManager {
public:
    explicit D3D9MeshManager(IDirect3DDevice9* device) : device_(device) {}
    // Deletes every stored mesh.
    ~D3D9MeshManager() override;

    Mesh* load_mesh(const std::string& name, const std::string& path, uint32_t reserved1,
                    uint32_t reserved2) override;
    Mesh* load_mesh_from_memory(const std::string& name, const void* bytes, uint32_t size, uint32_t reserved1,
                                uint32_t reserved2) override;
    Mesh* create_mesh(const std::string& name) override;
    bool remove_mesh(const std::string& name) override;
    SubMesh* create_submesh(Mesh* mesh, VertexDeclaration* declaration, uint32_t primitives,
                            uint32_t vertices, uint32_t usage, bool system_memory, bool with_indices,
                            bool indices_32bit) override;
    void destroy_submesh(SubMesh** submesh) override;
    bool destroy_mesh(const std::string& name, Mesh** mesh) override;

private:
    // A new instance of a stored mesh: its own skeleton copy and sub-mesh copies over the
    // stored buffers; the stored mesh itself when it has no sub-meshes.
    Mesh* make_instance(Mesh* stored, const std::string& name);
    Mesh* store(const std::string& name, Mesh* mesh);

    IDirect3DDevice9* device_;
};

}  // namespace v3d
