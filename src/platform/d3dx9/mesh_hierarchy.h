#pragma once
#include "platform/d3dx9/animation_controller.h"
#include "platform/d3dx9/d3dx_mesh.h"
#include "platform/d3dx9/skin_info.h"
#include "platform/d3dx9/texture_errors.h"

struct D3DCOLORVALUE {
    float r, g, b, a;
};

struct D3DMATERIAL9 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

struct D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    char* pTextureFilename;  // null when the material names no texture
};

// Effect instances are not read from files; the type exists for the allocator's signature.
struct D3DXEFFECTINSTANCE {
    char* pEffectFilename;
    DWORD NumDefaults;
    void* pDefaults;
};

enum D3DXMESHDATATYPE : uint32_t {
    D3DXMESHTYPE_MESH = 1,
    D3DXMESHTYPE_PMESH = 2,
    D3DXMESHTYPE_PATCHMESH = 3
};

struct D3DXMESHDATA {
    D3DXMESHDATATYPE Type;
    ID3DXMesh* pMesh;
};

struct D3DXMESHCONTAINER {
    char* Name;
    D3DXMESHDATA MeshData;
    D3DXMATERIAL* pMaterials;
    D3DXEFFECTINSTANCE* pEffects;
    DWORD NumMaterials;
    DWORD* pAdjacency;
    ID3DXSkinInfo* pSkinInfo;
    D3DXMESHCONTAINER* pNextMeshContainer;
};

struct D3DXFRAME {
    char* Name;
    D3DXMATRIX TransformationMatrix;
    D3DXMESHCONTAINER* pMeshContainer;
    D3DXFRAME* pFrameSibling;
    D3DXFRAME* pFrameFirstChild;
};

// The caller's factory for frames and mesh containers, so that it can make records larger than
// these with its own data after them. Everything the loader hands to CreateMeshContainer stays
// the loader's: the allocator copies or takes references to what it keeps.
class ID3DXAllocateHierarchy {
public:
    virtual HRESULT CreateFrame(const char* name, D3DXFRAME** frame) = 0;
    virtual HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* mesh_data,
                                        const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE* effects,
                                        DWORD material_count, const DWORD* adjacency, ID3DXSkinInfo* skin,
                                        D3DXMESHCONTAINER** container) = 0;
    virtual HRESULT DestroyFrame(D3DXFRAME* frame) = 0;
    virtual HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) = 0;

protected:
    ~ID3DXAllocateHierarchy() = default;
};

// Not used: files are read with the standard templates only.
class ID3DXLoadUserData;

// Reads a .X file (text, binary or compressed; the header decides) into frames and mesh
// containers made by the allocator. Frames at the top level become the root and its siblings;
// a mesh outside any frame gets an unnamed frame of its own. Polygons are split into fans of
// triangles. A file with animation sets gives a controller whose sets are in file order (rate
// from AnimTicksPerSecond, 4800 ticks a second without one), set 0 on track 0; without sets the
// controller is null. A file without any mesh fails with E_FAIL; a file that is not readable,
// or whose counts or indices disagree with its data, with D3DXERR_INVALIDDATA; whatever the
// allocator made is given back to it on failure. Skin weights that name a vertex outside the
// mesh are dropped with a line on the debug output.
HRESULT D3DXLoadMeshHierarchyFromXA(const char* file_name, DWORD options, IDirect3DDevice9* device,
                                    ID3DXAllocateHierarchy* allocator, ID3DXLoadUserData* user_data,
                                    D3DXFRAME** root, ID3DXAnimationController** controller);
HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* data, DWORD size, DWORD options,
                                           IDirect3DDevice9* device, ID3DXAllocateHierarchy* allocator,
                                           ID3DXLoadUserData* user_data, D3DXFRAME** root,
                                           ID3DXAnimationController** controller);
// Depth first from the root (a frame, its children, then its siblings); null when none matches.
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* root, const char* name);
// Gives every frame and mesh container below and beside the root back to the allocator.
HRESULT D3DXFrameDestroy(D3DXFRAME* root, ID3DXAllocateHierarchy* allocator);
