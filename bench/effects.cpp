// Visual effects on the null device. Run from the content folder (the engine reads its shader
// from there).
//
// Particle frames: 200 full emitters (100 particles each) stepped by the effect resource's
// 0.015 s and written into their meshes' buffers, beside 200 like emitters without a mesh,
// which only step; the two sets run in turns within each iteration. Counters: particles per ms
// with the buffer fill (target at least 15,000), particles per ms stepping alone, and the
// time of stepping with the fill over the time of stepping alone (target at most 3).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/emssive_particle_system.h"
#include "effects/particle_mesh.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "v3d/core/camera.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"

namespace {

constexpr int kParticleBenchSystems = 200;
constexpr float kParticleBenchStep = 0.015f;

// A glow that keeps its pool full: a particle and a half a frame against 100 slots that each
// live 1.5 s, flying out in all directions under a light pull, fading in colour and size.
EmitterParameters ParticleBenchEmitter() {
    EmitterParameters p{};
    p.life = 1.5f;
    p.speed = 4.0f;
    p.speedVariance = 1.0f;
    p.spread = 180.0f;
    p.rate = 100.0f;
    p.startColour[0] = 1.0f;
    p.startColour[1] = 0.6f;
    p.startColour[2] = 0.2f;
    p.colourVariance[0] = p.colourVariance[1] = p.colourVariance[2] = 0.1f;
    p.endColour[0] = 0.2f;
    p.alphaStart = 1.0f;
    p.alphaVariance = 0.1f;
    p.sizeStart = 1.0f;
    p.sizeVariance = 0.3f;
    p.sizeEnd = 2.0f;
    p.gravityStart = 0.1f;
    p.gravityVariance = 0.05f;
    return p;
}

void BM_ParticleFrames(benchmark::State& state) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    if (!std::filesystem::exists("gpu_vs_sm.code") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("run from the content folder with a video driver");
        platform::SetMessageBoxService(nullptr);
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
    v3d::EngineInitParams params;
    params.window = window;
    if (!v3d::initialise_engine(&params)) {
        state.SkipWithError("no engine");
    } else {
        auto* scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
        scene->set_render_system(v3d::get_root()->get_render_system());
        v3d::Camera* camera = scene->create_camera("mcamera");
        camera->set_position(0, 20, -40);
        camera->look_at(0, 0, 0);

        const EmitterParameters parameters = ParticleBenchEmitter();
        std::vector<std::unique_ptr<EmssiveParticleSystem>> filled;
        std::vector<std::unique_ptr<EmssiveParticleSystem>> stepped;
        for (int i = 0; i < kParticleBenchSystems; ++i) {
            const std::string name = "bench_emitter_" + std::to_string(i);
            v3d::Mesh* mesh = CreateParticleMesh(name);
            v3d::Entity* entity = scene->create_entity_from_mesh(name, mesh);
            v3d::OctreeSceneNode* node = scene->get_root_node()->create_child(name);
            node->attach_object(entity);
            node->set_position(
                v3d::Vector3(static_cast<float>(i % 20) * 4.0f, 0.0f, static_cast<float>(i / 20) * 4.0f));
            filled.push_back(std::make_unique<EmssiveParticleSystem>(entity, node, mesh));
            stepped.push_back(std::make_unique<EmssiveParticleSystem>(nullptr, nullptr, nullptr));
            filled.back()->ApplyParameters(parameters);
            stepped.back()->ApplyParameters(parameters);
        }
        // Until every pool is full.
        for (int frame = 0; frame < 120; ++frame) {
            for (auto& system : filled) system->Update(camera, kParticleBenchStep);
            for (auto& system : stepped) system->Update(camera, kParticleBenchStep);
        }

        using Clock = std::chrono::steady_clock;
        Clock::duration fillTime{};
        Clock::duration stepTime{};
        double filledParticles = 0;
        double steppedParticles = 0;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            for (auto& system : filled) system->Update(camera, kParticleBenchStep);
            const Clock::time_point middle = Clock::now();
            for (auto& system : stepped) system->Update(camera, kParticleBenchStep);
            const Clock::time_point end = Clock::now();
            fillTime += middle - start;
            stepTime += end - middle;
            for (const auto& system : filled) filledParticles += system->GetLiveCount();
            for (const auto& system : stepped) steppedParticles += system->GetLiveCount();
        }
        const double fillMs = std::chrono::duration<double, std::milli>(fillTime).count();
        const double stepMs = std::chrono::duration<double, std::milli>(stepTime).count();
        state.counters["particles_per_ms"] = fillMs > 0 ? filledParticles / fillMs : 0;
        state.counters["step_only_particles_per_ms"] = stepMs > 0 ? steppedParticles / stepMs : 0;
        state.counters["fill_over_step"] = stepMs > 0 ? fillMs / stepMs : 0;
        state.counters["live_per_frame"] =
            state.iterations() > 0 ? filledParticles / static_cast<double>(state.iterations()) : 0;
        if (!boxes.boxes.empty()) state.SkipWithError(boxes.boxes.back().text.c_str());
        filled.clear();
        stepped.clear();
    }
    v3d::shutdown_engine();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_ParticleFrames)->Unit(benchmark::kMillisecond);

}  // namespace
