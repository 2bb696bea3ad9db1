// Loading the generated map Athens (128 x 128 cells, 64 ground blocks) on the null device, whole
// and by stage: the file read and its checks, the walk grid with its coarse grid, the scene
// objects, the ground. Beside them, the yardstick of the walk-grid stage, a plain read of 4 MiB
// of the same file and one scan over it; and the scene objects of a 2,000-node chain whose
// parents sort after their children, which the loader makes in one walk per node when it walks
// the records literally. Run from the content folder.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/device/device_control.h"
#include "platform/win/data_file.h"
#include "platform/win/message_box.h"
#include "scene/map_file.h"
#include "scene/scene_node_order.h"
#include "scene/terrain.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/scene/scene_manager.h"

namespace {

const char kMapName[] = "Athens.hmp";
const char kMapPath[] = "./Map/Athens.hmp";

// The engine, its scene "main" and a terrain bound to it, for as long as it lives.
class MapEngine {
public:
    MapEngine() {
        platform::SetMessageBoxService(&boxes_);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        if (!std::filesystem::exists(kMapPath) || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        v3d::EngineInitParams params;
        params.window = window_;
        if (window_ == nullptr || !v3d::initialise_engine(&params)) return;
        g_pSceneManager = v3d::get_root()->create_scene_manager("main");
        terrain = std::make_unique<CTerrain>();
        terrain->LoadDefaultSurfaces(g_pSceneManager->get_root_node());
        g_nMapTerrain = 1;
        ready_ = ReadMapFileBytes(kMapPath, bytes);
        std::string error;
        ready_ = ready_ && ParseMapFile(bytes, true, file, error);
    }
    ~MapEngine() {
        terrain.reset();
        g_nMapTerrain = 0;
        g_pSceneManager = nullptr;
        v3d::shutdown_engine();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::SetMessageBoxService(nullptr);
    }
    bool ready() const { return ready_; }

    std::unique_ptr<CTerrain> terrain;
    std::vector<uint8_t> bytes;
    MapFileContents file;

private:
    platform::MessageBoxRecorder boxes_;
    SDL_Window* window_ = nullptr;
    bool ready_ = false;
};

MapEngine& Engine() {
    static MapEngine engine;
    return engine;
}

#define REQUIRE_ENGINE(state)                                 \
    if (!Engine().ready()) {                                  \
        (state).SkipWithError("run from the content folder"); \
        return;                                               \
    }

void BM_MapWholeLoad(benchmark::State& state) {
    REQUIRE_ENGINE(state);
    for (auto _ : state) benchmark::DoNotOptimize(Engine().terrain->LoadMap(kMapName));
    state.counters["entries"] = static_cast<double>(Engine().terrain->GetSceneEntries().size());
    state.counters["blocks"] = Engine().terrain->GetGroundBlockCount();
}
BENCHMARK(BM_MapWholeLoad)->Unit(benchmark::kMillisecond);

void BM_MapFileRead(benchmark::State& state) {
    REQUIRE_ENGINE(state);
    MapFileContents file;
    std::string error;
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        ReadMapFileBytes(kMapPath, bytes);
        benchmark::DoNotOptimize(ParseMapFile(bytes, true, file, error));
        size = bytes.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_MapFileRead)->Unit(benchmark::kMillisecond);

void BM_MapWalkGrid(benchmark::State& state) {
    REQUIRE_ENGINE(state);
    for (auto _ : state) {
        Engine().terrain->ReadWalkGrid(Engine().file);
        benchmark::DoNotOptimize(Engine().terrain->GetCoarseWalkGrid()[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Engine().file.walkGrid.size()));
}
BENCHMARK(BM_MapWalkGrid)->Unit(benchmark::kMillisecond);

// The yardstick: 4 MiB of the map file read with one fread and scanned once for bytes of 1.
void BM_PlainReadAndScan4MiB(benchmark::State& state) {
    REQUIRE_ENGINE(state);
    std::vector<uint8_t> buffer(kWalkGridBytes);
    for (auto _ : state) {
        std::FILE* in = platform::OpenDataFile(kMapPath, "rb");
        const size_t read = in != nullptr ? std::fread(buffer.data(), 1, buffer.size(), in) : 0;
        if (in != nullptr) std::fclose(in);
        size_t ones = 0;
        for (size_t i = 0; i < read; ++i) ones += buffer[i] == 1;
        benchmark::DoNotOptimize(ones);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_PlainReadAndScan4MiB)->Unit(benchmark::kMillisecond);

void BM_MapSceneObjects(benchmark::State& state) {
    REQUIRE_ENGINE(state);
    CTerrain& terrain = *Engine().terrain;
    for (auto _ : state) {
        state.PauseTiming();
        terrain.ClearMap();
        state.ResumeTiming();
        terrain.ReadMaterials(Engine().file);
        terrain.ReadSceneNodes(Engine().file);
    }
    state.counters["entries"] = static_cast<double>(terrain.GetSceneEntries().size());
}
BENCHMARK(BM_MapSceneObjects)->Unit(benchmark::kMillisecond);

void BM_MapGround(benchmark::State& state) {
    REQUIRE_ENGINE(state);
    CTerrain& terrain = *Engine().terrain;
    for (auto _ : state) {
        state.PauseTiming();
        terrain.ClearMap();
        state.ResumeTiming();
        terrain.BuildTerrain(Engine().file);
    }
    state.counters["blocks"] = terrain.GetGroundBlockCount();
}
BENCHMARK(BM_MapGround)->Unit(benchmark::kMillisecond);

// node0000 under node0001 under ... under node1999 under the root: every parent sorts after
// its child.
std::vector<MapNodeRecord> Chain(uint32_t count) {
    std::vector<MapNodeRecord> records(count);
    for (uint32_t i = 0; i < count; ++i) {
        MapNodeRecord& record = records[i];
        std::memset(&record, 0, sizeof record);
        record.scale[0] = record.scale[1] = record.scale[2] = 1.0f;
        record.orientation[3] = 1.0f;
        record.position[0] = static_cast<float>(i % 100);
        std::snprintf(record.name, sizeof record.name, "node%04u", i);
        if (i + 1 == count) {
            std::snprintf(record.parentName, sizeof record.parentName, "root");
        } else {
            std::snprintf(record.parentName, sizeof record.parentName, "node%04u", i + 1);
        }
        std::snprintf(record.meshPath, sizeof record.meshPath, "./Map/props/static.tms");
        std::snprintf(record.texturePath, sizeof record.texturePath, "./Map/props/wood.rvo");
    }
    return records;
}

void BM_NodeChainOrder(benchmark::State& state) {
    const std::vector<MapNodeRecord> records = Chain(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SceneNodeCreationOrder(records));
}
BENCHMARK(BM_NodeChainOrder)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_NodeChainSceneObjects(benchmark::State& state) {
    REQUIRE_ENGINE(state);
    CTerrain& terrain = *Engine().terrain;
    MapFileContents file;
    file.nodes = Chain(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        terrain.ClearMap();
        state.ResumeTiming();
        terrain.ReadSceneNodes(file);
    }
    state.counters["entries"] = static_cast<double>(terrain.GetSceneEntries().size());
}
BENCHMARK(BM_NodeChainSceneObjects)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
