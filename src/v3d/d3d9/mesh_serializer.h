#pragma once
#include <cstdint>
#include <string>

namespace v3d {

class Mesh;

// Reads a mesh from a file or from memory.
class MeshSerializer {
public:
    MeshSerializer() = default;
    MeshSerializer(const MeshSerializer&) = delete;
    MeshSerializer& operator=(const MeshSerializer&) = delete;
    virtual ~MeshSerializer() = default;

    // 1 with the new mesh, -1 without.
    virtual int32_t import_mesh(const std::string& path, Mesh** mesh) = 0;
    virtual int32_t import_mesh_from_memory(const void* bytes, uint32_t size, Mesh** mesh) = 0;
};

}  // namespace v3d
