/*
 * Loads .x mesh hierarchies for tests, from a path or from bytes in memory, and gives back what
 * was loaded. Both loaders hand D3DX the allocator inside the LoadedX, so each node D3DX asks for
 * is built here and counted. The LoadedX destructor sends the tree back through D3DXFrameDestroy
 * to the same allocator, which lowers the counts again. Each create method therefore has to match
 * its destroy method in what it copies and references.
 */
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/testdata.h"
#include "x_test_allocator.h"

namespace {

// Null stays null, so an unnamed node remains distinct from one with an empty name; delete[]
// accepts either result.
char* CopyText(const char* text) {
    if (text == nullptr) return nullptr;
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

// Siblings are looped over and children recursed into, so a root with children A and B, where A
// has child A1, gives root, A, A1, B.
void Walk(D3DXFRAME* frame, std::vector<D3DXFRAME*>& out) {
    for (; frame != nullptr; frame = frame->pFrameSibling) {
        out.push_back(frame);
        Walk(frame->pFrameFirstChild, out);
    }
}

}  // namespace

HRESULT TestAllocator::CreateFrame(const char* name, D3DXFRAME** frame) {
    // The braces zero the links, so a frame with no child, sibling or container ends the walks.
    auto* made = new D3DXFRAME{};
    made->Name = CopyText(name);
    D3DXMatrixIdentity(&made->TransformationMatrix);
    *frame = made;
    ++live_frames;
    return S_OK;
}

HRESULT TestAllocator::CreateMeshContainer(const char* name, const D3DXMESHDATA* mesh_data,
                                           const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE*,
                                           DWORD material_count, const DWORD* adjacency, ID3DXSkinInfo* skin,
                                           D3DXMESHCONTAINER** container) {
    auto* made = new D3DXMESHCONTAINER{};
    made->Name = CopyText(name);
    made->MeshData = *mesh_data;
    // The struct copy above duplicates only the pointer; this reference pairs with the Release in
    // DestroyMeshContainer.
    made->MeshData.pMesh->AddRef();
    made->NumMaterials = material_count;
    made->pMaterials = new D3DXMATERIAL[material_count];
    for (DWORD i = 0; i < material_count; ++i) {
        made->pMaterials[i] = materials[i];
        // The struct assignment left the caller's pointer here. It must be replaced, because
        // DestroyMeshContainer calls delete[] on it.
        made->pMaterials[i].pTextureFilename = CopyText(materials[i].pTextureFilename);
    }
    const DWORD faces = mesh_data->pMesh->GetNumFaces();
    // Three neighbour entries per face: 12 faces need 36 DWORDs.
    made->pAdjacency = new DWORD[faces * 3];
    std::memcpy(made->pAdjacency, adjacency, sizeof(DWORD) * faces * 3);
    made->pSkinInfo = skin;
    if (skin != nullptr) skin->AddRef();
    *container = made;
    ++live_containers;
    return S_OK;
}

HRESULT TestAllocator::DestroyFrame(D3DXFRAME* frame) {
    delete[] frame->Name;
    delete frame;
    --live_frames;
    return S_OK;
}

HRESULT TestAllocator::DestroyMeshContainer(D3DXMESHCONTAINER* container) {
    delete[] container->Name;
    for (DWORD i = 0; i < container->NumMaterials; ++i) delete[] container->pMaterials[i].pTextureFilename;
    delete[] container->pMaterials;
    delete[] container->pAdjacency;
    container->MeshData.pMesh->Release();
    if (container->pSkinInfo != nullptr) container->pSkinInfo->Release();
    delete container;
    --live_containers;
    return S_OK;
}

LoadedX::~LoadedX() {
    if (controller != nullptr) controller->Release();
    // The allocator is a member, so it is still alive while this body runs.
    D3DXFrameDestroy(root, &allocator);
}

std::vector<D3DXFRAME*> LoadedX::frames() const {
    std::vector<D3DXFRAME*> out;
    Walk(root, out);
    return out;
}

std::vector<D3DXMESHCONTAINER*> LoadedX::containers() const {
    std::vector<D3DXMESHCONTAINER*> out;
    for (D3DXFRAME* frame : frames()) {
        for (D3DXMESHCONTAINER* c = frame->pMeshContainer; c != nullptr; c = c->pNextMeshContainer)
            out.push_back(c);
    }
    return out;
}

void LoadX(IDirect3DDevice9* device, const std::filesystem::path& path, LoadedX& out) {
    out.result = D3DXLoadMeshHierarchyFromXA(path.string().c_str(), D3DXMESH_MANAGED, device, &out.allocator,
                                             nullptr, &out.root, &out.controller);
}

void LoadXFromMemory(IDirect3DDevice9* device, const std::string& bytes, LoadedX& out) {
    out.result =
        D3DXLoadMeshHierarchyFromXInMemory(bytes.data(), static_cast<DWORD>(bytes.size()), D3DXMESH_MANAGED,
                                           device, &out.allocator, nullptr, &out.root, &out.controller);
}

std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes exact; a file that cannot be opened yields an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::filesystem::path RealXFiles() { return testsupport::TestdataDir() / "x"; }
