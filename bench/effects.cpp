// Spells on the null device, from small effect files in a scratch folder.
// - Cold and pooled casts in one run: a cold cast makes a pool member and reads its effect files,
//   a pooled one takes an idle member. Target: the pooled cast at least 50 times faster.
// - One frame of the spell manager with 100 spells running (line, curve and in-place controllers
//   stepping their effects). Target: at most 0.5 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "effects/spell_manager.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "sbase/ini.h"
#include "support/effect_file_writer.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/scene/octree_scene_manager.h"
#include "world/game_object.h"

namespace {

// The cast skill of the pool measurements, and three skills that keep their spells running.
constexpr int32_t kCastSkill = 1;
const char* const kMagicTable =
    "[1]\r\nCtrlType=1\r\nEffectFile1=fx.rvm\r\nEffectFile2=fx.rvm\r\nTrackType=2,4,-1,-1\r\n"
    "TimeOrSpeed=5,1\r\n"
    "[2]\r\nCtrlType=1\r\nEffectFile1=fx.rvm\r\nTrackType=2,-1\r\nTimeOrSpeed=0.001\r\n"
    "[3]\r\nCtrlType=2\r\nEffectFile1=fx.rvm\r\nTrackType=2,-1\r\nTimeOrSpeed=0.001\r\n"
    "[4]\r\nCtrlType=3\r\nEffectFile1=fx.rvm\r\nEffectFile2=fx.rvm\r\nTrackType=1,4,-1\r\n"
    "TimeOrSpeed=100000,100000\r\n";

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The engine on the null device with the scene "main", working in a scratch folder that holds
// the magic table and the effect file: the projectile of the effect tests.
class SpellBench {
public:
    SpellBench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SetMessageBoxService(&boxes_);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        std::string pattern = (std::filesystem::temp_directory_path() / "spellbench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        Write(folder_ / "Effect/fx.rvm", testsupport::WriteEffectFile(testsupport::ProjectileEffect()));
        Write(folder_ / "magic.ini", kMagicTable);
        table_ = std::make_unique<sbase::CIni>((folder_ / "magic.ini").c_str(), false);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN);
        v3d::EngineInitParams params;
        params.window = window_;
        if (!v3d::initialise_engine(&params)) return;
        v3d::vela3DLib* root = v3d::get_root();
        scene_ = static_cast<v3d::OctreeSceneManager*>(root->create_scene_manager("main"));
        scene_->set_render_system(root->get_render_system());
        scene_->build_partitions(v3d::AxisBox(v3d::Vector3(-256, -64, -256), v3d::Vector3(256, 64, 256)), 8,
                                 false);
    }
    ~SpellBench() {
        v3d::shutdown_engine();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::SetMessageBoxService(nullptr);
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::current_path(previous_, ignored);
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    bool Ready() const { return scene_ != nullptr; }
    std::unique_ptr<SpellManager> NewManager() {
        return std::make_unique<SpellManager>(scene_, table_.get());
    }

private:
    platform::MessageBoxRecorder boxes_;
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    std::unique_ptr<sbase::CIni> table_;
    SDL_Window* window_ = nullptr;
    v3d::OctreeSceneManager* scene_ = nullptr;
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
    if (!bench.Ready()) {
        state.SkipWithError("no engine");
        return;
    }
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
}

void BM_SpellManagerUpdate100(benchmark::State& state) {
    SpellBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("no engine");
        return;
    }
    std::unique_ptr<SpellManager> spells = bench.NewManager();
    std::vector<std::unique_ptr<CGameObject>> objects;
    int running = 0;
    for (int i = 0; i < 100; ++i) {
        const int32_t skill = 2 + i % 3;  // 34 line, 33 curve and 33 in-place spells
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
    spells.reset();
    objects.clear();
}

}  // namespace

BENCHMARK(BM_PooledAgainstColdCast)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SpellManagerUpdate100)->Unit(benchmark::kMicrosecond);
