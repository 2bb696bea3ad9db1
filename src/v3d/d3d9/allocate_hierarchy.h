#pragma once
#include <map>
#include <string>

#include "platform/d3dx9/d3dx9.h"
#include "v3d/d3d9/mesh_frame.h"

namespace v3d {

class D3D9Mesh;
class D3D9Skeleton;
class D3D9SubMesh;
class SubMesh;

// Builds the engine's records while the .X loader reads a file: one sub-mesh per mesh
// container, skinned meshes converted for the skinning shader (their blend indices the skin's
// own bone numbers), the others optimised. Every sub-mesh goes into the target mesh and uses
// the one skeleton the first container made; each skinned container adds its own skin to it.
class CAllocateHierarchy : public ID3DXAllocateHierarchy {
public:
    CAllocateHierarchy(IDirect3DDevice9* device, D3D9Mesh* mesh, std::string file_name)
        : target_mesh_(mesh), file_name_(std::move(file_name)), device_(device) {}
    virtual ~CAllocateHierarchy() = default;

    HRESULT CreateFrame(const char* name, D3DXFRAME** frame) override;
    HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* mesh_data,
                                const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE* effects,
                                DWORD material_count, const DWORD* adjacency, ID3DXSkinInfo* skin,
                                D3DXMESHCONTAINER** container) override;
    HRESULT DestroyFrame(D3DXFRAME* frame) override;
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) override;

    D3D9Skeleton* get_skeleton() const { return skeleton_; }
    // The container each sub-mesh was made for; null when unknown.
    MeshContainer* find_container(SubMesh* submesh) const;

private:
    // Wraps the D3DX mesh's declaration and buffers as the sub-mesh's stream and indices;
    // 0, or -1 after a report.
    int32_t SplitVertexStream(D3D9SubMesh* submesh);

    D3D9Skeleton* skeleton_ = nullptr;
    D3D9SubMesh* current_submesh_ = nullptr;
    D3D9Mesh* target_mesh_;
    std::string file_name_;
    std::map<SubMesh*, MeshContainer*> containers_;
    IDirect3DDevice9* device_;
};

}  // namespace v3d
