// Visual effects on the null device. Run from the content folder (the engine reads its shader
// from there).
//
// Particle frames: 200 full emitters (100 particles each) stepped by the effect resource's
// 0.015 s and written into their meshes' buffers, beside 200 like emitters without a mesh,
// which only step; the two sets run in turns within each iteration. Counters: particles per ms
// with the buffer fill (target at least 15,000), particles per ms stepping alone, and the
// time of stepping with the fill over the time of stepping alone (target at most 3).
//
// Spells, from small effect files and a magic table in a scratch folder:
// - Cold and pooled casts in one run: a cold cast makes a pool member and reads its effect files,
//   a pooled one takes an idle member. Target: the pooled cast at least 50 times faster.
// - One frame of the spell manager with 100 spells running (line, curve and in-place controllers
//   stepping their effects). Target: at most 0.5 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_file.h"
#include "effects/effect_resource.h"
#include "effects/emssive_particle_system.h"
#include "effects/particle_mesh.h"
#include "effects/spell_manager.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/data_file.h"
#include "platform/win/message_box.h"
#include "sbase/ini.h"
#include "support/bench_report.h"
#include "support/effect_file_writer.h"
#include "v3d/core/camera.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "world/game_object.h"

namespace {

constexpr int kParticleBenchSystems = 200;
constexpr float kParticleBenchStep = 0.015f;

// The engine on the null device with the scene "main", working in a scratch folder of its own
// (the content folder, where the run starts, stays as generated).
class EffectBenchEngine {
public:
    EffectBenchEngine() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SetMessageBoxService(&boxes);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        std::string pattern = (std::filesystem::temp_directory_path() / "effectbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        // The engine reads its shader from the working folder, the content folder at the start.
        std::error_code missing;
        std::filesystem::copy_file("gpu_vs_sm.code", folder_ / "gpu_vs_sm.code", missing);
        std::filesystem::current_path(folder_);
        if (missing || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        videoStarted_ = true;
        window_ = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        v3d::EngineInitParams params;
        params.window = window_;
        if (!v3d::initialise_engine(&params)) return;
        v3d::vela3DLib* root = v3d::get_root();
        scene_ = static_cast<v3d::OctreeSceneManager*>(root->create_scene_manager("main"));
        scene_->set_render_system(root->get_render_system());
    }
    EffectBenchEngine(const EffectBenchEngine&) = delete;
    EffectBenchEngine& operator=(const EffectBenchEngine&) = delete;
    ~EffectBenchEngine() {
        v3d::shutdown_engine();
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::SetMessageBoxService(nullptr);
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::current_path(previous_, ignored);
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    // False, after telling the benchmark why, when the engine did not start.
    bool Ready(benchmark::State& state) const {
        if (!scene_) state.SkipWithError("run from the content folder with a video driver");
        return scene_ != nullptr;
    }
    // Ends a run that raised a message box with the box's text.
    void ReportBoxes(benchmark::State& state) const {
        if (!boxes.boxes.empty()) state.SkipWithError(boxes.boxes.back().text.c_str());
    }
    const std::filesystem::path& Folder() const { return folder_; }
    v3d::OctreeSceneManager* Scene() const { return scene_; }

    platform::MessageBoxRecorder boxes;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    v3d::OctreeSceneManager* scene_ = nullptr;
};

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
    EffectBenchEngine engine;
    if (!engine.Ready(state)) return;
    v3d::OctreeSceneManager* scene = engine.Scene();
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
    benchsupport::SetTarget(state, "particles_per_ms", benchsupport::Bound::kAtLeast, 15000);
    benchsupport::SetTarget(state, "fill_over_step", benchsupport::Bound::kAtMost, 3);
    state.counters["live_per_frame"] =
        state.iterations() > 0 ? filledParticles / static_cast<double>(state.iterations()) : 0;
    engine.ReportBoxes(state);
    filled.clear();
    stepped.clear();
}
BENCHMARK(BM_ParticleFrames)->Unit(benchmark::kMillisecond);

}  // namespace

// Effect file load: a file of two animated mesh parts (an embedded .X text grid of 17 x 17
// vertices with texture coordinates and an animation set, and a 64 x 64 Targa image each), two
// emitters and two four-key tracks, loaded into a resource from the data tree as a spell stage
// loads it. Counters: the whole load in ms, the container's share (reading the file and its
// records, without building anything) of the whole load (target at most 0.2; the embedded .X
// is meant to dominate), and the file's size.
namespace {

std::string EffectBenchGridMesh() {
    constexpr int kSide = 17;
    std::string out = "xof 0303txt 0032\nAnimTicksPerSecond { 1000; }\nFrame Grid {\n";
    out += " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n Mesh GridMesh {\n";
    out += "  " + std::to_string(kSide * kSide) + ";\n";
    char number[64];
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::snprintf(number, sizeof number, "  %.6f;%.6f;%.6f;%s\n", x * 0.1 - 0.8, y * 0.1 - 0.8,
                          0.01 * ((x * 7 + y * 3) % 5), y == kSide - 1 && x == kSide - 1 ? ";" : ",");
            out += number;
        }
    }
    const int quads = (kSide - 1) * (kSide - 1);
    out += "  " + std::to_string(quads * 2) + ";\n";
    for (int y = 0; y + 1 < kSide; ++y) {
        for (int x = 0; x + 1 < kSide; ++x) {
            const int v = y * kSide + x;
            const bool last = y + 2 == kSide && x + 2 == kSide;
            out += "  3;" + std::to_string(v) + "," + std::to_string(v + kSide + 1) + "," +
                   std::to_string(v + 1) + ";,\n  3;" + std::to_string(v) + "," + std::to_string(v + kSide) +
                   "," + std::to_string(v + kSide + 1) + (last ? ";;\n" : ";,\n");
        }
    }
    out += "  MeshTextureCoords {\n  " + std::to_string(kSide * kSide) + ";\n";
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::snprintf(number, sizeof number, "  %.6f;%.6f;%s\n", x / 16.0, y / 16.0,
                          y == kSide - 1 && x == kSide - 1 ? ";" : ",");
            out += number;
        }
    }
    out +=
        "  }\n  MeshMaterialList { 1; 1; 0;;\n   Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; "
        "1.0;1.0;1.0;; }\n  }\n }\n}\n";
    out +=
        "AnimationSet Turn {\n Animation {\n  { Grid }\n  AnimationKey { 2; 3;\n"
        "   0;3;0.0,0.0,0.0;;,\n   500;3;0.0,1.0,0.0;;,\n   1000;3;0.0,0.0,0.0;;;\n  }\n }\n}\n";
    return out;
}

testsupport::EffectFileSpec EffectBenchFile() {
    testsupport::EffectFileSpec spec = testsupport::ProjectileEffect();
    spec.parts.clear();
    spec.tracks.clear();
    for (const char* name : {"bench_ring", "bench_core"}) {
        testsupport::EffectPartSpec part;
        part.mesh = EffectBenchGridMesh();
        part.texture = testsupport::SpotTga(64, 0x40A0FF);
        part.key = testsupport::EffectKey(0, name);
        part.key.texturePath = std::string("Effect\\textures\\") + name + ".tga";
        spec.parts.push_back(part);
    }
    spec.emitters.push_back(spec.emitters.front());
    spec.emitters.back().key.name = "trail_second";
    for (const char* name : {"bench_ring", "trail"}) {
        testsupport::EffectTrackSpec track;
        track.name = name;
        for (uint32_t time : {0u, 300u, 600u, 900u})
            track.keys.emplace_back(
                time, testsupport::EffectKey(0, name, {0.01f * static_cast<float>(time), 0, 0}));
        spec.tracks.push_back(track);
    }
    return spec;
}

void BM_EffectFileLoad(benchmark::State& state) {
    EffectBenchEngine engine;
    if (!engine.Ready(state)) return;
    const std::string relative = "/Effect/bench_effect_file_load.rvm";
    const std::string bytes = testsupport::WriteEffectFile(EffectBenchFile());
    Write(engine.Folder().string() + relative, bytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration containerTime{};
    Clock::duration loadTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::vector<unsigned char> read;
        EffectFileContents file;
        EffectFileError error;
        const bool parsed =
            platform::ReadDataFile("." + relative, read) && ParseEffectFile(read, file, error);
        const Clock::time_point middle = Clock::now();
        auto resource = std::make_unique<CEffectResource>(engine.Scene(), -1);
        const bool loaded = resource->Load("." + relative);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(file);
        if (!parsed || !loaded) {
            state.SkipWithError("the effect file did not load");
            break;
        }
        containerTime += middle - start;
        loadTime += end - middle;
        // Each load makes its textures again, as the first load of a file in a session does.
        state.PauseTiming();
        resource.reset();
        v3d::TextureManager::get_singleton()->remove_all();
        state.ResumeTiming();
    }
    const double loadMs = std::chrono::duration<double, std::milli>(loadTime).count();
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["load_ms"] = loadMs / iterations;
    state.counters["container_share"] =
        loadMs > 0 ? std::chrono::duration<double, std::milli>(containerTime).count() / loadMs : 0;
    benchsupport::SetTarget(state, "container_share", benchsupport::Bound::kAtMost, 0.2);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    engine.ReportBoxes(state);
}
BENCHMARK(BM_EffectFileLoad)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The cast skill of the pool measurements, and four skills that keep their spells running.
constexpr int32_t kCastSkill = 1;
const char* const kMagicTable =
    "[1]\r\nCtrlType=1\r\nEffectFile1=fx.rvm\r\nEffectFile2=fx.rvm\r\nTrackType=2,4,-1,-1\r\n"
    "TimeOrSpeed=5,1\r\n"
    "[2]\r\nCtrlType=1\r\nEffectFile1=fx.rvm\r\nTrackType=2,-1\r\nTimeOrSpeed=0.001\r\n"
    "[3]\r\nCtrlType=2\r\nEffectFile1=fx.rvm\r\nTrackType=2,-1\r\nTimeOrSpeed=0.001\r\n"
    "[4]\r\nCtrlType=3\r\nEffectFile1=fx.rvm\r\nEffectFile2=fx.rvm\r\nTrackType=1,4,-1\r\n"
    "TimeOrSpeed=100000,100000\r\n"
    "[5]\r\nCtrlType=1\r\nEffectFile1=fx.rvm\r\nTrackType=1,-1\r\nTimeOrSpeed=100000\r\n";

// The shared engine with the magic table and the effect file (the projectile of the effect
// tests) in its folder, partitioned for the casters spread over the ground.
class SpellBench {
public:
    SpellBench() {
        if (engine_.Folder().empty()) return;
        Write(engine_.Folder() / "Effect/fx.rvm",
              testsupport::WriteEffectFile(testsupport::ProjectileEffect()));
        Write(engine_.Folder() / "magic.ini", kMagicTable);
        table_ = std::make_unique<sbase::CIni>((engine_.Folder() / "magic.ini").c_str(), false);
        if (engine_.Scene())
            engine_.Scene()->build_partitions(
                v3d::AxisBox(v3d::Vector3(-256, -64, -256), v3d::Vector3(256, 64, 256)), 8, false);
    }
    bool Ready(benchmark::State& state) const { return engine_.Ready(state); }
    std::unique_ptr<SpellManager> NewManager() {
        return std::make_unique<SpellManager>(engine_.Scene(), table_.get());
    }

private:
    EffectBenchEngine engine_;
    std::unique_ptr<sbase::CIni> table_;
};

std::unique_ptr<CGameObject> NewObject(int32_t kind, float x, float z) {
    auto object = std::make_unique<CGameObject>();
    object->kind = kind;
    object->SetPosition(x, z);
    return object;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PooledAgainstColdCast(benchmark::State& state) {
    SpellBench bench;
    if (!bench.Ready(state)) return;
    auto caster = NewObject(OBJECT_MONSTER, 0.0f, 0.0f);
    auto target = NewObject(OBJECT_MONSTER, 10.0f, 0.0f);
    const v3d::Vector3 nowhere;
    double coldSeconds = 0.0;
    double pooledSeconds = 0.0;
    int64_t coldCasts = 0;
    int64_t pooledCasts = 0;
    for (auto _ : state) {
        // Cold: with the head running, each cast makes a member and reads its two effect files.
        std::unique_ptr<SpellManager> spells = bench.NewManager();
        spells->GetSkillControlerInfo(kCastSkill);
        spells->StartSpell(caster.get(), kCastSkill, target.get(), nowhere);
        std::vector<SpellInstance*> members;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < SpellManager::kPoolMembers; ++i)
            members.push_back(spells->StartSpell(caster.get(), kCastSkill, target.get(), nowhere));
        coldSeconds += SecondsSince(start);
        coldCasts += SpellManager::kPoolMembers;
        // Pooled: every member idle again, each cast takes one and the next stop frees it.
        for (SpellInstance* member : members) spells->StopSpell(member);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i) {
            SpellInstance* spell = spells->StartSpell(caster.get(), kCastSkill, target.get(), nowhere);
            spells->StopSpell(spell);
        }
        pooledSeconds += SecondsSince(start);
        pooledCasts += 1000;
        benchmark::DoNotOptimize(members.data());
    }
    const double cold = coldSeconds / static_cast<double>(coldCasts);
    const double pooled = pooledSeconds / static_cast<double>(pooledCasts);
    state.counters["cold_us_per_cast"] = cold * 1e6;
    state.counters["pooled_us_per_cast"] = pooled * 1e6;
    state.counters["cold_over_pooled"] = cold / pooled;
    benchsupport::SetTarget(state, "cold_over_pooled", benchsupport::Bound::kAtLeast, 50);
}

void BM_SpellManagerUpdate100(benchmark::State& state) {
    SpellBench bench;
    if (!bench.Ready(state)) return;
    std::unique_ptr<SpellManager> spells = bench.NewManager();
    std::vector<std::unique_ptr<CGameObject>> objects;
    int running = 0;
    for (int i = 0; i < 100; ++i) {
        // 25 flying straight, 25 on a curve, 25 in place and 25 standing at their casters:
        // a pool holds 33 spells of a skill.
        const int32_t skill = 2 + i % 4;
        const float x = static_cast<float>(i % 10) * 20.0f - 100.0f;
        const float z = static_cast<float>(i / 10) * 20.0f - 100.0f;
        // NPCs cast without a cast action, which would let the first stage end with its effect.
        objects.push_back(NewObject(OBJECT_NPC, x, z));
        CGameObject* caster = objects.back().get();
        objects.push_back(NewObject(OBJECT_MONSTER, x + 15.0f, z + 5.0f));
        spells->GetSkillControlerInfo(skill);
        if (spells->StartSpell(caster, skill, objects.back().get(), v3d::Vector3())) ++running;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        spells->Update(0.016f);
        ++frames;
    }
    int stillRunning = 0;
    spells->ForEachRunning([&stillRunning](SpellInstance&) { ++stillRunning; });
    state.counters["spells_started"] = running;
    state.counters["spells_running_after"] = stillRunning;
    state.counters["ms_per_frame"] = benchmark::Counter(
        static_cast<double>(frames) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchsupport::SetTarget(state, "ms_per_frame", benchsupport::Bound::kAtMost, 0.5);
    spells.reset();
    objects.clear();
}

}  // namespace

BENCHMARK(BM_PooledAgainstColdCast)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SpellManagerUpdate100)->Unit(benchmark::kMicrosecond);
