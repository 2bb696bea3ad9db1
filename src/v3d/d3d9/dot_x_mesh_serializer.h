#pragma once
#include "platform/d3dx9/d3dx9.h"
#include "v3d/d3d9/mesh_serializer.h"

namespace v3d {

class CAllocateHierarchy;
class D3D9Mesh;

// Reads DirectX .X content into one D3D9Mesh whose sub-meshes share one skeleton: skinned
// pieces follow their skin's bones, rigid pieces the frame that holds them.
class DotXMeshSerializer : public MeshSerializer {
public:
    explicit DotXMeshSerializer(IDirect3DDevice9* device) : device_(device) {}

    int32_t import_mesh(const std::string& path, Mesh** mesh) override;
    int32_t import_mesh_from_memory(const void* bytes, uint32_t size, Mesh** mesh) override;

private:
    // Turns a loaded hierarchy into the mesh; -1 (everything freed) when the load failed or a
    // piece has no frame.
    int32_t finish(HRESULT loaded, const std::string& source, CAllocateHierarchy& allocator, D3D9Mesh* mesh,
                   D3DXFRAME* root, ID3DXAnimationController* controller, Mesh** out);

    IDirect3DDevice9* device_;
};

}  // namespace v3d
