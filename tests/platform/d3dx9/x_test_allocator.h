#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3dx9/d3dx9.h"

// Frames and containers on the heap; the containers keep a reference to their mesh and skin
// and a copy of the material texture names. Counts what is alive, so that tests see leaks.
class TestAllocator : public ID3DXAllocateHierarchy {
public:
    HRESULT CreateFrame(const char* name, D3DXFRAME** frame) override;
    HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* mesh_data,
                                const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE* effects,
                                DWORD material_count, const DWORD* adjacency, ID3DXSkinInfo* skin,
                                D3DXMESHCONTAINER** container) override;
    HRESULT DestroyFrame(D3DXFRAME* frame) override;
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) override;

    int live_frames = 0;
    int live_containers = 0;
};

// A loaded file, given back to the allocator at the end.
struct LoadedX {
    TestAllocator allocator;
    D3DXFRAME* root = nullptr;
    ID3DXAnimationController* controller = nullptr;
    HRESULT result = E_FAIL;

    ~LoadedX();
    // Every mesh container, depth first.
    std::vector<D3DXMESHCONTAINER*> containers() const;
    std::vector<D3DXFRAME*> frames() const;
};

void LoadX(IDirect3DDevice9* device, const std::filesystem::path& path, LoadedX& out);
void LoadXFromMemory(IDirect3DDevice9* device, const std::string& bytes, LoadedX& out);
std::string ReadBytes(const std::filesystem::path& path);
// The real files nobody here wrote.
std::filesystem::path RealXFiles();
