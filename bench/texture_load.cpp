// Load time of the item icon sheets through D3DX on the null device, as the GUI loads them
// (levels as the file holds them, the file's format, managed): a 512 x 512 sheet of one item
// kind and the 1024 x 1024 sheet of every kind, both PNG. "Kept" keeps every texture loaded
// until the run ends, as the GUI keeps its textures: each load then writes pages fresh from the
// system, whose first touch is much of the cost in a game (and more on a virtual machine). The
// others release each texture at once, so that the memory comes back warm and the decoding alone
// is measured; "FullChain" adds a full chain of levels, as the scene's textures are loaded.
// Run from the content folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "null_bench_device.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9.h"

namespace {

constexpr const char* kKindSheet = "Localization/zh_cn/UI/Texture/icon/armour.rvo";
constexpr const char* kWholeSheet = "Localization/zh_cn/UI/Texture/icon.rvo";
// Loads per run of a "Kept" benchmark: what they keep stays within 120 MB.
constexpr int kKeptLoads = 30;

void Load(benchmark::State& state, const char* file, UINT levels, bool kept) {
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("run from the content folder");
        return;
    }
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = MakeNullBenchDevice(&d3d);
    std::vector<IDirect3DTexture9*> loaded;
    for (auto _ : state) {
        IDirect3DTexture9* texture = nullptr;
        const HRESULT hr = D3DXCreateTextureFromFileExA(device, file, D3DX_DEFAULT, D3DX_DEFAULT, levels, 0,
                                                        D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                        D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
        if (FAILED(hr)) {
            state.SkipWithError("load failed");
            break;
        }
        if (kept)
            loaded.push_back(texture);
        else
            texture->Release();
    }
    for (IDirect3DTexture9* texture : loaded) texture->Release();
    device->Release();
    d3d->Release();
}

void BM_KindSheet(benchmark::State& state) { Load(state, kKindSheet, D3DX_FROM_FILE, false); }
void BM_WholeSheet(benchmark::State& state) { Load(state, kWholeSheet, D3DX_FROM_FILE, false); }
void BM_KindSheetKept(benchmark::State& state) { Load(state, kKindSheet, D3DX_FROM_FILE, true); }
void BM_WholeSheetKept(benchmark::State& state) { Load(state, kWholeSheet, D3DX_FROM_FILE, true); }
void BM_KindSheetFullChain(benchmark::State& state) { Load(state, kKindSheet, D3DX_DEFAULT, false); }
void BM_WholeSheetFullChain(benchmark::State& state) { Load(state, kWholeSheet, D3DX_DEFAULT, false); }

BENCHMARK(BM_KindSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindSheetKept)->Unit(benchmark::kMillisecond)->Iterations(kKeptLoads);
BENCHMARK(BM_WholeSheetKept)->Unit(benchmark::kMillisecond)->Iterations(kKeptLoads);
BENCHMARK(BM_KindSheetFullChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSheetFullChain)->Unit(benchmark::kMillisecond);

}  // namespace
