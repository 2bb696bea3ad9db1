#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace v3d {

class Mesh;
class SubMesh;
class VertexDeclaration;

// Owns the meshes loaded or created under a name. One instance, reached through get_singleton.
class MeshManager {
public:
    MeshManager();
    MeshManager(const MeshManager&) = delete;
    MeshManager& operator=(const MeshManager&) = delete;

    // A known name gives a new instance of the stored mesh; otherwise the .X file is read and
    // stored under the name. Null when it cannot be read.
    virtual Mesh* load_mesh(const std::string& name, const std::string& path, uint32_t reserved1,
                            uint32_t reserved2) = 0;
    virtual Mesh* load_mesh_from_memory(const std::string& name, const void* bytes, uint32_t size,
                                        uint32_t reserved1, uint32_t reserved2) = 0;
    // The stored mesh of the name, or a new empty one stored under it.
    virtual Mesh* create_mesh(const std::string& name) = 0;
    // False for an unknown name.
    virtual bool remove_mesh(const std::string& name) = 0;
    // A sub-mesh with one vertex buffer per run of the declaration's streams and, when asked, an
    // index buffer of three indices per primitive; appended to the mesh when one is given. The
    // sub-mesh takes the declaration.
    virtual SubMesh* create_submesh(Mesh* mesh, VertexDeclaration* declaration, uint32_t primitives,
                                    uint32_t vertices, uint32_t usage, bool system_memory, bool with_indices,
                                    bool indices_32bit) = 0;
    virtual void destroy_submesh(SubMesh** submesh) = 0;
    virtual Mesh* get_mesh(const std::string& name);
    virtual ~MeshManager();
    // Deletes a mesh its owner holds (an instance); false for a null pointer.
    virtual bool destroy_mesh(const std::string& name, Mesh** mesh) = 0;

    static MeshManager* get_singleton();

protected:
    std::map<std::string, Mesh*> meshes_;

private:
    static MeshManager* singleton_;
};

}  // namespace v3d
