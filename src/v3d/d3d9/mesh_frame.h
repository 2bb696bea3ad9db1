#pragma once
#include "platform/d3dx9/d3dx9.h"
#include "v3d/core/matrix4.h"

namespace v3d {

// A frame of an imported hierarchy: the loader's record, then the parent (set after loading)
// and the frame's world transformation, parent's combined matrix applied after its local one.
struct MeshFrame : public D3DXFRAME {
    MeshFrame* parent = nullptr;
    alignas(16) Matrix4 combined;
};

// A mesh container of an imported hierarchy. Of the loader's part only the name, the material
// count and the skin information (one reference held) are kept; the rest stays empty.
struct MeshContainer : public D3DXMESHCONTAINER {
    IDirect3DTexture9** textures = nullptr;
    ID3DXMesh* second_mesh = nullptr;
    void* attribute_table = nullptr;
    DWORD bone_combination_count = 0;
    DWORD max_influences = 0;
    ID3DXBuffer* bone_combinations = nullptr;
    Matrix4** bone_matrix_pointers = nullptr;
    Matrix4* bone_offsets = nullptr;
};

// Makes a frame record with the name copied (null stays null), identity matrices and no links.
MeshFrame* NewMeshFrame(const char* name);
// Frees a frame record and its name.
void DeleteMeshFrame(MeshFrame* frame);
// A zeroed container record.
MeshContainer* NewMeshContainer();
// Frees a container record and whatever it holds, releasing the references it took.
void DeleteMeshContainer(MeshContainer* container);
// Frees every frame and container below and beside the root.
void DeleteFrameHierarchy(MeshFrame* root);

}  // namespace v3d
