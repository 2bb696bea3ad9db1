/*
 * Allocates and frees the frame and container records of an imported hierarchy. Allocation does
 * not throw: a null result reports lack of memory. Frames and containers are linked through raw
 * D3DX pointers, and the hierarchy walk downcasts those links, so every linked record has to come
 * from the two allocators here.
 */
#include "v3d/d3d9/mesh_frame.h"

#include <cstring>
#include <new>
#include <vector>

namespace v3d {

MeshFrame* NewMeshFrame(const char* name) {
    auto* frame = new (std::nothrow) MeshFrame();
    if (frame == nullptr) return nullptr;
    frame->Name = nullptr;
    frame->pMeshContainer = nullptr;
    frame->pFrameSibling = nullptr;
    frame->pFrameFirstChild = nullptr;
    D3DXMatrixIdentity(&frame->TransformationMatrix);
    frame->combined = Matrix4::identity();
    if (name != nullptr) {
        // One extra byte for the terminator: "arm" takes 4.
        const size_t length = std::strlen(name) + 1;
        frame->Name = new (std::nothrow) char[length];
        if (frame->Name == nullptr) {
            delete frame;
            return nullptr;
        }
        std::memcpy(frame->Name, name, length);
    }
    return frame;
}

void DeleteMeshFrame(MeshFrame* frame) {
    if (frame == nullptr) return;
    delete[] frame->Name;
    delete frame;
}

MeshContainer* NewMeshContainer() {
    auto* container = new (std::nothrow) MeshContainer();
    if (container == nullptr) return nullptr;
    // Clears only the D3DX base part; the added members start null or zero through their own
    // initialisers.
    static_cast<D3DXMESHCONTAINER&>(*container) = D3DXMESHCONTAINER{};
    return container;
}

void DeleteMeshContainer(MeshContainer* container) {
    if (container == nullptr) return;
    delete[] container->Name;
    delete[] container->pAdjacency;
    delete[] container->pMaterials;
    delete[] container->bone_offsets;
    if (container->textures != nullptr) {
        // NumMaterials is also the length of the texture array, so it must not change while the
        // array exists; null slots are allowed.
        for (DWORD i = 0; i < container->NumMaterials; ++i) {
            if (container->textures[i] != nullptr) container->textures[i]->Release();
        }
        delete[] container->textures;
    }
    // Frees the array of pointers only, not the matrices they point to.
    delete[] container->bone_matrix_pointers;
    if (container->bone_combinations != nullptr) container->bone_combinations->Release();
    if (container->MeshData.pMesh != nullptr) container->MeshData.pMesh->Release();
    if (container->pSkinInfo != nullptr) container->pSkinInfo->Release();
    if (container->second_mesh != nullptr) container->second_mesh->Release();
    delete container;
}

void DeleteFrameHierarchy(MeshFrame* root) {
    // Iterative: a deep hierarchy must not run the stack dry.
    std::vector<D3DXFRAME*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        D3DXFRAME* frame = pending.back();
        pending.pop_back();
        // Links are read before the frame is freed below. With a child A and a sibling B, B is
        // popped first and A stays pending until B's own subtree and siblings are gone.
        if (frame->pFrameFirstChild != nullptr) pending.push_back(frame->pFrameFirstChild);
        if (frame->pFrameSibling != nullptr) pending.push_back(frame->pFrameSibling);
        for (D3DXMESHCONTAINER* container = frame->pMeshContainer; container != nullptr;) {
            D3DXMESHCONTAINER* next = container->pNextMeshContainer;
            DeleteMeshContainer(static_cast<MeshContainer*>(container));
            container = next;
        }
        DeleteMeshFrame(static_cast<MeshFrame*>(frame));
    }
}

}  // namespace v3d
