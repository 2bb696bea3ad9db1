/*
 * Receives the D3DX loader's callbacks and turns each mesh it accepts into a sub-mesh plus a
 * container. CreateMeshContainer converts or optimises the mesh, wraps it in a sub-mesh, has
 * SplitVertexStream attach declaration and buffers, and only then registers the result in the
 * target mesh and in containers_. That map links sub-mesh to container until DestroyMeshContainer
 * removes the entry. The skeleton and the map are shared by all callbacks of one allocator.
 */
#include "v3d/d3d9/allocate_hierarchy.h"

#include <algorithm>

#include "v3d/core/exceptor.h"
#include "v3d/d3d9/base_buffer_manager.h"
#include "v3d/d3d9/d3d9_index_buffer.h"
#include "v3d/d3d9/d3d9_mesh.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/d3d9_sub_mesh.h"
#include "v3d/d3d9/d3d9_tools.h"
#include "v3d/d3d9/d3d9_vertex_buffer.h"
#include "v3d/d3d9/d3d9_vertex_declaration.h"

namespace v3d {

namespace {

// Vertex shader constants the skinning shader keeps for itself; each bone takes three more.
constexpr DWORD kReservedConstants = 6;

// Converts a skinned mesh for the skinning shader; the converted mesh, or the failure.
HRESULT ConvertSkinned(IDirect3DDevice9* device, ID3DXMesh* mesh, ID3DXSkinInfo* skin, const DWORD* adjacency,
                       MeshContainer& container, ID3DXMesh** converted) {
    // Stores the influence and bone combination results in the container. On failure no converted
    // mesh is left for the caller to release.
    D3DCAPS9 caps{};
    HRESULT hr = device->GetDeviceCaps(&caps);
    if (FAILED(hr)) return hr;
    // The palette is limited by the shader constants and by the skin. With 256 constants, (256 -
    // 6) / 3 = 83 bones fit, so a skin of 40 bones gets 40 and one of 100 gets 83.
    const DWORD palette = std::min((caps.MaxVertexShaderConst - kReservedConstants) / 3, skin->GetNumBones());
    // Devices below vertex shader 2.0 get the converted mesh in system memory instead of the
    // managed pool.
    const DWORD options =
        D3DXMESHOPT_VERTEXCACHE |
        (caps.VertexShaderVersion >= D3DVS_VERSION(2, 0) ? D3DXMESH_MANAGED : D3DXMESH_SYSTEMMEM);
    hr = skin->ConvertToIndexedBlendedMesh(mesh, options, palette, adjacency, nullptr, nullptr, nullptr,
                                           &container.max_influences, &container.bone_combination_count,
                                           &container.bone_combinations, converted);
    if (FAILED(hr)) return hr;
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    hr = (*converted)->GetDeclaration(declaration);
    if (SUCCEEDED(hr)) {
        // The shader reads the four index bytes as a packed colour.
        for (UINT i = 0; i < MAX_FVF_DECL_SIZE && declaration[i].Stream != 0xFF; ++i) {
            if (declaration[i].Usage == D3DDECLUSAGE_BLENDINDICES && declaration[i].UsageIndex == 0) {
                declaration[i].Type = D3DDECLTYPE_D3DCOLOR;
            }
        }
        // Changes only how the elements are described; the vertex data stays as it is. This works
        // because both types take four bytes, so offsets and vertex size do not move.
        hr = (*converted)->UpdateSemantics(declaration);
    }
    // The combination table is dropped on success and failure alike; its count and max_influences
    // stay in the container. Nulling the pointer keeps the container from referring to a released
    // buffer.
    container.bone_combinations->Release();
    container.bone_combinations = nullptr;
    if (FAILED(hr)) {
        (*converted)->Release();
        *converted = nullptr;
    }
    return hr;
}

}  // namespace

HRESULT CAllocateHierarchy::CreateFrame(const char* name, D3DXFRAME** frame) {
    // Every frame is made as a MeshFrame, which is what makes the downcast in DestroyFrame valid.
    MeshFrame* made = NewMeshFrame(name);
    *frame = made;
    return made != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Works in stages, each undoing what came before when it fails: check the mesh, convert or
// optimise it, build the sub-mesh, split its stream, then register it. The out pointer stays null
// unless all of them succeed.
HRESULT CAllocateHierarchy::CreateMeshContainer(const char* name, const D3DXMESHDATA* mesh_data,
                                                const D3DXMATERIAL*, const D3DXEFFECTINSTANCE*,
                                                DWORD material_count, const DWORD* adjacency,
                                                ID3DXSkinInfo* skin, D3DXMESHCONTAINER** out) {
    *out = nullptr;
    // A mesh without a vertex format is taken when its declaration can be read: files with
    // declaration data (tangents and the like) have none.
    D3DVERTEXELEMENT9 probe[MAX_FVF_DECL_SIZE];
    if (mesh_data == nullptr || mesh_data->Type != D3DXMESHTYPE_MESH || mesh_data->pMesh == nullptr ||
        FAILED(mesh_data->pMesh->GetDeclaration(probe))) {
        return E_FAIL;
    }
    MeshContainer* container = NewMeshContainer();
    if (container == nullptr) return E_OUTOFMEMORY;
    ID3DXMesh* mesh = mesh_data->pMesh;
    IDirect3DDevice9* device = nullptr;
    // GetDevice adds a reference, so every return below this line must release the device.
    mesh->GetDevice(&device);
    // A skin without bones is treated as no skin, and the mesh takes the optimising path.
    const bool skinned = skin != nullptr && skin->GetNumBones() > 0;
    ID3DXMesh* used = nullptr;
    HRESULT hr = S_OK;
    if (skinned) {
        container->MeshData.Type = D3DXMESHTYPE_MESH;
        hr = ConvertSkinned(device, mesh, skin, adjacency, *container, &used);
    } else if (FAILED(mesh->Optimize(D3DXMESHOPT_VERTEXCACHE | D3DXMESH_MANAGED, adjacency, nullptr, nullptr,
                                     nullptr, &used))) {
        // Failing to optimise is not an error: the loader's mesh is used as it is. The added
        // reference means that used holds one of its own on either path.
        mesh->AddRef();
        used = mesh;
    }
    if (FAILED(hr)) {
        DeleteMeshContainer(container);
        device->Release();
        return hr;
    }
    // At least one material is recorded, so a mesh that comes with 0 materials counts as having 1.
    container->NumMaterials = std::max<DWORD>(material_count, 1);
    // Made on the first accepted mesh and reused afterwards, so the skins of all containers
    // collect in one skeleton.
    if (skeleton_ == nullptr) skeleton_ = new D3D9Skeleton();
    current_submesh_ = new D3D9SubMesh(skeleton_, used);
    if (skinned) {
        // The container keeps the skin beyond this callback, so it needs its own reference.
        skin->AddRef();
        container->pSkinInfo = skin;
        D3DCAPS9 caps{};
        device->GetDeviceCaps(&caps);
        const size_t index = skeleton_->add_skin(skin);
        // Passes the full palette limit of the device, not cut to the bone count: with 256
        // constants and 40 bones the arguments are 40 and 83.
        current_submesh_->set_skin(index, skin->GetNumBones(),
                                   (caps.MaxVertexShaderConst - kReservedConstants) / 3);
    }
    // Has to run before the skinned part below, which reads vertex buffer 0, the one added here.
    if (SplitVertexStream(current_submesh_) != 0) {
        delete current_submesh_;
        current_submesh_ = nullptr;
        DeleteMeshContainer(container);
        device->Release();
        return E_FAIL;
    }
    current_submesh_->set_name(name != nullptr ? name : "");
    current_submesh_->set_influence_count(skinned ? container->max_influences : 0);
    // A skinned sub-mesh gets a second vertex buffer with the vertex size and count of its first
    // stream. Without a buffer manager it is made directly on the device.
    if (skinned) {
        VertexBuffer* stream = current_submesh_->get_vertex_buffer(0);
        const uint32_t usage = BBUSAGE_WRITEONLY | BBUSAGE_DISCARDABLE;
        BaseBufferManager* buffers = BaseBufferManager::get_singleton();
        current_submesh_->set_skinned_vertices(
            buffers != nullptr ? buffers->create_vertex_buffer(stream->get_vertex_size(),
                                                               stream->get_vertex_count(), usage, false)
                               : new D3D9VertexBuffer(device, stream->get_vertex_size(),
                                                      stream->get_vertex_count(), usage, false));
    }
    // Registration comes after the last step that can fail, so neither the target mesh nor the map
    // ever holds a sub-mesh that was deleted above.
    target_mesh_->add_submesh(current_submesh_);
    containers_[current_submesh_] = container;
    *out = container;
    device->Release();
    return S_OK;
}

int32_t CAllocateHierarchy::SplitVertexStream(D3D9SubMesh* submesh) {
    ID3DXMesh* mesh = submesh->get_d3dx_mesh();
    if (mesh == nullptr) {
        Exceptor(-1, "The mesh pointer must not be NULL!\n" + file_name_, "SplitVertexStream()", __FILE__,
                 __LINE__, true);
        return -1;
    }
    D3DVERTEXELEMENT9 elements[MAX_FVF_DECL_SIZE];
    // The vertex format is tried only when reading the declaration fails; either source fills the
    // same array.
    if (FAILED(mesh->GetDeclaration(elements)) && FAILED(D3DXDeclaratorFromFVF(mesh->GetFVF(), elements))) {
        Exceptor(-1, "GetDeclaration() / GetFVF() all were failed!\n" + file_name_, "SplitVertexStream()",
                 __FILE__, __LINE__, true);
        return -1;
    }
    auto* declaration = new D3D9VertexDeclaration(elements, device_);
    // Attached before the buffers are fetched; the vertex buffer wrapper below shares this same
    // declaration.
    submesh->set_vertex_declaration(declaration);
    // The wrappers do not own the buffers: the D3DX mesh the sub-mesh holds keeps them alive.
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    if (FAILED(mesh->GetVertexBuffer(&vertices)) || FAILED(mesh->GetIndexBuffer(&indices))) {
        // When only the index buffer call fails, the vertex buffer reference is already held and
        // must be given back.
        if (vertices != nullptr) vertices->Release();
        return -1;
    }
    vertices->Release();
    indices->Release();
    submesh->add_vertex_buffer(new D3D9VertexBuffer(vertices, declaration));
    submesh->set_index_buffer(new D3D9IndexBuffer(indices));
    return 0;
}

HRESULT CAllocateHierarchy::DestroyFrame(D3DXFRAME* frame) {
    DeleteMeshFrame(static_cast<MeshFrame*>(frame));
    return S_OK;
}

HRESULT CAllocateHierarchy::DestroyMeshContainer(D3DXMESHCONTAINER* container) {
    // The map is keyed by sub-mesh, so the container has to be searched for by value. Its entry
    // goes before the container is deleted, so find_container cannot return a dangling pointer.
    // One match is enough, since each container is registered once.
    for (auto it = containers_.begin(); it != containers_.end(); ++it) {
        if (it->second == container) {
            containers_.erase(it);
            break;
        }
    }
    DeleteMeshContainer(static_cast<MeshContainer*>(container));
    return S_OK;
}

MeshContainer* CAllocateHierarchy::find_container(SubMesh* submesh) const {
    auto found = containers_.find(submesh);
    return found != containers_.end() ? found->second : nullptr;
}

}  // namespace v3d
