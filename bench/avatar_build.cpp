// Building a character model and dressing it fully (head gear, armour with its back piece,
// sleeves, leggins, a one-hand weapon and a shield over the default dress) on the null device:
// cold, with every part file read for the first time; warm, with every part mesh already stored
// so that the model gets instances of them; and 50 warm models in a row. Run from the content
// folder.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/scene/scene_manager.h"
#include "world/avatar_model.h"
#include "world/avatar_parts.h"
#include "world/avatar_skin_rects.h"

namespace {

constexpr uint8_t kMale = 1;

// The engine, its scene "main" and the base models, for as long as it lives.
class AvatarEngine {
public:
    AvatarEngine() {
        platform::SetMessageBoxService(&boxes_);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        if (!std::filesystem::exists("Characters/base/male.tms") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        window_ = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        v3d::EngineInitParams params;
        params.window = window_;
        if (window_ == nullptr || !v3d::initialise_engine(&params)) return;
        g_pSceneManager = v3d::get_root()->create_scene_manager("main");
        g_nAvatar = 1;
        ready_ = LoadAvatarBaseModels();
    }
    ~AvatarEngine() {
        g_pSceneManager = nullptr;
        v3d::shutdown_engine();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::SetMessageBoxService(nullptr);
    }
    bool ready() const { return ready_; }

private:
    platform::MessageBoxRecorder boxes_;
    SDL_Window* window_ = nullptr;
    bool ready_ = false;
};

bool BuildDressed(const std::string& name, const AvatarSkinRects& rects, AvatarModel& model) {
    if (!BuildAvatarModel(name, kMale, rects, model)) return false;
    bool dressed = LoadAvatarCircle(model.skin, rects, model.entity, name, kMale, 2500);
    dressed &= LoadAvatarBack(model.skin, rects, model.entity, name, kMale, 2190);
    dressed &= LoadAvatarBody(model.skin, rects, model.entity, name, kMale, 2190);
    dressed &= LoadAvatarSleeves(model.skin, rects, model.entity, name, kMale, 2190);
    dressed &= LoadAvatarLeggins(model.skin, rects, model.entity, name, kMale, 2190);
    dressed &= LoadAvatarMainWeapon(model.skin, rects, model.entity, name, kMale, 1101);
    dressed &= LoadAvatarShield(model.skin, rects, model.entity, name, kMale, 2201);
    return dressed;
}

void BM_AvatarCold(benchmark::State& state) {
    AvatarSkinRects rects;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // A new engine each time: no part mesh is stored yet.
            AvatarEngine engine;
            if (!engine.ready()) {
                state.SkipWithError("run from the content folder");
                break;
            }
            AvatarModel model;
            state.ResumeTiming();
            const bool dressed = BuildDressed("cold", rects, model);
            state.PauseTiming();
            if (!dressed) state.SkipWithError("a part did not load");
            ReleaseAvatarModel(model);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AvatarCold)->Unit(benchmark::kMillisecond);

void BM_AvatarWarm(benchmark::State& state) {
    AvatarEngine engine;
    AvatarSkinRects rects;
    AvatarModel first;
    if (!engine.ready() || !BuildDressed("first", rects, first)) {
        state.SkipWithError("run from the content folder");
        return;
    }
    ReleaseAvatarModel(first);
    for (auto _ : state) {
        AvatarModel model;
        if (!BuildDressed("warm", rects, model)) state.SkipWithError("a part did not load");
        state.PauseTiming();
        ReleaseAvatarModel(model);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AvatarWarm)->Unit(benchmark::kMillisecond);

void BM_Avatars50(benchmark::State& state) {
    AvatarEngine engine;
    AvatarSkinRects rects;
    AvatarModel first;
    if (!engine.ready() || !BuildDressed("first", rects, first)) {
        state.SkipWithError("run from the content folder");
        return;
    }
    ReleaseAvatarModel(first);
    for (auto _ : state) {
        std::vector<std::unique_ptr<AvatarModel>> models;
        for (int i = 0; i < 50; ++i) {
            models.push_back(std::make_unique<AvatarModel>());
            if (!BuildDressed("player" + std::to_string(i), rects, *models.back()))
                state.SkipWithError("a part did not load");
        }
        state.PauseTiming();
        for (auto& model : models) ReleaseAvatarModel(*model);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Avatars50)->Unit(benchmark::kMillisecond);

}  // namespace
