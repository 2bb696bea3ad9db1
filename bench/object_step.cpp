// One 40 ms step of 1,000 objects on the null device: 500 players standing (the main player
// among them) and 500 monsters replaying walk segments as the server reports them, each move
// placing the monster's shadow node in the scene. A monster whose walk ran out is sent the next
// one within the step, as a server would. Target: at most 1 ms a step, 2.5 % of its 40 ms.
// Run from the content folder (the players' effect meshes are read from there).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "state/scene_registry.h"
#include "state/shadow_quad.h"
#include "support/bench_report.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/scene/octree_scene_manager.h"
#include "world/game_object.h"
#include "world/player.h"
#include "world/walk_path.h"

extern v3d::SceneManager* g_pSceneManager;

namespace {

constexpr int kPlayers = 500;
constexpr int kMonsters = 500;
constexpr int kLegSteps = 40;
constexpr float kStep = 0.1f;

// The next leg of a monster's patrol: out along x and back, each leg closed by its count.
void SendPatrol(CGameObject& monster, int index) {
    const float x = static_cast<float>(index % 25) * 8.0f - 100.0f;
    const float z = static_cast<float>(index / 25) * 8.0f - 80.0f;
    WalkBegin(&monster, x, z, kStep, 0.0f, 0);
    WalkBegin(&monster, x + kStep * kLegSteps, z, -kStep, 0.0f, kLegSteps);
    WalkEnd(&monster, x, z, 0.0f, kLegSteps);
}

void BM_ObjectStep(benchmark::State& state) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video driver");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
    v3d::EngineInitParams params;
    params.window = window;
    if (!v3d::initialise_engine(&params)) {
        state.SkipWithError("no engine");
    } else {
        v3d::vela3DLib* root = v3d::get_root();
        auto* scene = static_cast<v3d::OctreeSceneManager*>(root->create_scene_manager("main"));
        scene->set_render_system(root->get_render_system());
        scene->build_partitions(v3d::AxisBox(v3d::Vector3(-256, -64, -256), v3d::Vector3(256, 64, 256)), 8,
                                false);
        g_pSceneManager = scene;
        CreateShadowQuad();

        std::vector<std::unique_ptr<CGameObject>> objects;
        for (int i = 0; i < kPlayers; ++i) {
            auto player = std::make_unique<CPlayer>();
            player->Create();
            player->SetID(i + 1);
            player->SetPosition(static_cast<float>(i % 25) * 8.0f - 100.0f,
                                static_cast<float>(i / 25) * 8.0f);
            objects.push_back(std::move(player));
        }
        MainPlayer = static_cast<CPlayer*>(objects.front().get());
        std::vector<CGameObject*> monsters;
        for (int i = 0; i < kMonsters; ++i) {
            auto monster = std::make_unique<CGameObject>();
            monster->kind = OBJECT_MONSTER;
            monster->Create();
            monster->SetID(10000 + i);
            SendPatrol(*monster, i);
            monsters.push_back(monster.get());
            objects.push_back(std::move(monster));
        }

        int64_t steps = 0;
        for (auto _ : state) {
            for (const auto& object : objects) object->Update();
            for (int i = 0; i < kMonsters; ++i) {
                if (monsters[static_cast<size_t>(i)]->walkSegments.empty())
                    SendPatrol(*monsters[static_cast<size_t>(i)], i);
            }
            ++steps;
        }
        state.counters["objects"] = static_cast<double>(objects.size());
        state.counters["ns_per_object"] =
            benchmark::Counter(static_cast<double>(steps * objects.size()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // Time per step against 1 % of the 40 ms it runs in: the step's share of it in percent.
        state.counters["percent_of_40ms"] =
            benchmark::Counter(static_cast<double>(steps) * 40e-3 / 100.0,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        benchsupport::SetTarget(state, "percent_of_40ms", benchsupport::Bound::kAtMost, 2.5);
        MainPlayer = nullptr;
        objects.clear();
        g_pSceneManager = nullptr;
    }
    v3d::shutdown_engine();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::SetMessageBoxService(nullptr);
}

}  // namespace

BENCHMARK(BM_ObjectStep)->Unit(benchmark::kMicrosecond);
