// The screen a player looks at: the client as main() starts it, logged in through the test peer
// on Sparta (map 1: its ground and water) as the chairman of the peer's guild, among the peer's
// Trader, monsters and NPC, with 50 more monsters and players about, walking, their names and
// guild titles shown (Shift held), the HUD (status, the Trader as target, mini map, chat with a
// full history, skill bars, system bar) and the bags, the quest log and the guild window open.
// One frame is stepped at a time, in lock-step with the peer, on a clock that moves one frame.
// On the null device: the client's own CPU time a frame (the peer's part between frames is not
// counted; target 2 ms). On llvmpipe: frames a second against an empty scene's (a clear and a
// present of the same size) in the same run, and GL calls a frame and a draw (target 1.5 a draw).
// Both: the process's resident memory and C heap in use at the end (on llvmpipe the heap holds
// the driver's allocations too). Run from the content folder.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/main_window_procedure.h"
#include "e2e/client_fixture.h"
#include "peer/object_messages.h"
#include "per_row_summary.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device/device_control.h"
#include "state/engine_handles.h"
#include "ui/color.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "windows/social/chat_ui.h"
#include "windows/social/consortia_ui.h"
#include "world/consortia.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/walk_path.h"

namespace {

using platform::d3d9::GraphicsBackend;

constexpr int kCrowd = 50;
constexpr int kLegSteps = 40;
constexpr float kStep = 0.1f;
// Frames run before measuring: the windows' and the objects' first frames load what they show.
constexpr int kWarmFrames = 30;

// The process's resident memory and the C heap's bytes in use (ours, and the driver's where it
// allocates through malloc), in MiB.
double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double HeapInUseMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class WorldScreen : public e2e::ClientFixture {
public:
    explicit WorldScreen(GraphicsBackend device) { backend = device; }
    void TestBody() override {}

    // False, with the reason, when the screen could not be built.
    bool Build(std::string* why) {
        ReachTheWorldWithTrading();
        if (HasFailure() || MainPlayer == nullptr) return Fail(why, "the world was not reached");
        CChatUI* chat = CChatUI::Find();
        if (chat == nullptr) return Fail(why, "no chat window");
        // More lines than the history keeps: it stays full.
        for (int i = 0; i < 100; ++i)
            chat->AddChatLine(Color(1.0f, 1.0f, 0.6f, 1.0f), 1, L"Wanderer" + std::to_wstring(i % 7),
                              L"A line of the world channel, number " + std::to_wstring(i));
        if (!MakeCrowd()) return Fail(why, "the crowd could not be made from the sample content");
        if (CGameObject* trader = Object(peer::kScenarioPlayerId)) ClickObject(trader);
        for (SDL_Keycode key : {SDLK_b, SDLK_q, SDLK_g}) Press(key);
        g_bShiftDown = true;
        for (int i = 0; i < kWarmFrames; ++i) Step();
        return HasFailure() ? Fail(why, "a frame failed") : true;
    }

    // One frame; the client's CPU seconds in it.
    double Step() {
        Settle();
        KeepWalking();
        const double start = ThreadSeconds();
        ClientTurn();
        const double spent = ThreadSeconds() - start;
        Settle();
        return spent;
    }

    void End() {
        g_bShiftDown = false;
        TearDown();
    }

    IDirect3DDevice9* Device() const {
        return static_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system())->get_device();
    }

private:
    static bool Fail(std::string* why, const char* what) {
        *why = what;
        return false;
    }

    // 25 monsters of two kinds and 25 players of both camps with a guild title, around the
    // player within its labelling range.
    bool MakeCrowd() {
        CMainModule& module = GetMainModule();
        const float cx = MainPlayer->GetPosition().x, cz = MainPlayer->GetPosition().z;
        for (int i = 0; i < kCrowd; ++i) {
            const float x = cx + static_cast<float>(i % 10) * 1.5f - 7.0f;
            const float z = cz + static_cast<float>(i / 10) * 1.5f - 4.0f;
            if (i % 2 == 0) {
                CMonster* monster = CreateMonster(i % 4 ? "wolf" : "wolf_king", module, 40000 + i, x, z);
                if (monster == nullptr) return false;
                monster->level = 10;
                walkers_[i] = monster;
            } else {
                CPlayer* player =
                    module.registry.AddPlayer(41000 + i, "Wanderer", x, z, static_cast<uint8_t>(i % 2));
                player->faction = static_cast<uint8_t>(i % 4 / 2 + 1);
                player->duty = 1;
                player->guildTitleFlag = 1;
                player->SetConsortiaTitle("Lions");
                player->CreateAvatar();
                walkers_[i] = player;
            }
            starts_[i] = {x, z};
        }
        return true;
    }

    // Each walker paces a short leg out and back, sent anew when the last one ran out, as a
    // server would send it.
    void KeepWalking() {
        for (int i = 0; i < kCrowd; ++i) {
            CGameObject* walker = walkers_[i];
            if (!walker->walkSegments.empty()) continue;
            const auto [x, z] = starts_[i];
            WalkBegin(walker, x, z, kStep, 0.0f, 0);
            WalkBegin(walker, x + kStep * kLegSteps, z, -kStep, 0.0f, kLegSteps);
            WalkEnd(walker, x, z, 0.0f, kLegSteps);
        }
    }

    CGameObject* walkers_[kCrowd] = {};
    std::pair<float, float> starts_[kCrowd] = {};
};

// Builds the screen; where it cannot be reached the case is skipped with the reason.
bool BuiltOrSkipped(WorldScreen& screen, benchmark::State& state) {
    std::string why;
    if (screen.Build(&why)) return true;
    state.SkipWithError(why.c_str());
    screen.End();
    return false;
}

void BM_WorldScreenNullCpu(benchmark::State& state) {
    WorldScreen screen(GraphicsBackend::Null);
    if (!BuiltOrSkipped(screen, state)) return;
    uint64_t draws = 0;
    for (auto _ : state) {
        platform::d3d9::ResetDeviceStats(screen.Device());
        state.SetIterationTime(screen.Step());
        draws += platform::d3d9::GetDeviceStats(screen.Device())->drawCalls;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(GetMainModule().registry.Objects().size());
    state.counters["draws_per_frame"] = static_cast<double>(draws) / frames;
    state.counters["cpu_ms"] =
        benchmark::Counter(frames * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchsupport::SetTarget(state, "cpu_ms", benchsupport::Bound::kAtMost, 2.0);
    state.counters["resident_mib"] = ResidentMiB();
    state.counters["heap_mib"] = HeapInUseMiB();
    screen.End();
}
BENCHMARK(BM_WorldScreenNullCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WorldScreenGl(benchmark::State& state) {
    WorldScreen screen(GraphicsBackend::Gl);
    if (!BuiltOrSkipped(screen, state)) return;
    uint64_t draws = 0, glCalls = 0;
    double cpu = 0;
    for (auto _ : state) {
        platform::d3d9::ResetDeviceStats(screen.Device());
        cpu += screen.Step();
        const platform::d3d9::DeviceStats* stats = platform::d3d9::GetDeviceStats(screen.Device());
        draws += stats->drawCalls;
        glCalls += stats->glCalls;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["client_cpu_ms"] = cpu / frames * 1e3;
    state.counters["draws_per_frame"] = static_cast<double>(draws) / frames;
    state.counters["gl_calls_per_frame"] = static_cast<double>(glCalls) / frames;
    state.counters["gl_calls_per_draw"] =
        draws ? static_cast<double>(glCalls) / static_cast<double>(draws) : 0;
    benchsupport::SetTarget(state, "gl_calls_per_draw", benchsupport::Bound::kAtMost, 1.5);
    state.counters["resident_mib"] = ResidentMiB();
    state.counters["heap_mib"] = HeapInUseMiB();
    screen.End();
}
BENCHMARK(BM_WorldScreenGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The guild window's member list, open on the world screen, filled as member messages fill it:
// each member set into the guild adds its row. The cost per row at 100, 1,000 and 10,000 rows:
// the fill is linear when they are alike (the closing summary's target: 1,000 rows at most 12
// times 100).
void BM_GuildMemberRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    WorldScreen screen(GraphicsBackend::Null);
    if (!BuiltOrSkipped(screen, state)) return;
    Consortia* guild = MainPlayer->consortia.get();
    if (guild == nullptr || CConsortiaUI::Find() == nullptr || !CConsortiaUI::Find()->IsShown()) {
        state.SkipWithError("the guild window is not open");
        screen.End();
        return;
    }
    std::vector<ConsortiaMember> members(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        ConsortiaMember& member = members[static_cast<size_t>(i)];
        member.memberId = 1000 + i;
        member.SetName("Member" + std::to_string(i));
        member.level = static_cast<uint32_t>(i % 90 + 1);
        member.online = i % 3 == 0 ? -1 : 1;
    }
    // Filled once before the clock starts, so that every timed fill finds the heap and the GUI's
    // pools as a long game leaves them, not growing for the first time.
    for (const ConsortiaMember& member : members) guild->SetMember(member);
    guild->ClearMembers();
    for (auto _ : state) {
        for (const ConsortiaMember& member : members) guild->SetMember(member);
        state.PauseTiming();
        guild->ClearMembers();
        state.ResumeTiming();
    }
    benchsupport::ReportPerRow(state, rows);
    screen.End();
}
BENCHMARK(BM_GuildMemberRows)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// The yardstick of the llvmpipe figure: a frame that only clears and presents the client's
// window size on the same backend.
void BM_EmptySceneGl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    IDirect3D9* d3d = platform::d3d9::CreateDirect3D(GraphicsBackend::Gl);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 1024;
    parameters.BackBufferHeight = 768;
    parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* device = nullptr;
    if (window == nullptr || d3d == nullptr ||
        FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                 &device))) {
        state.SkipWithError("no GL device");
    } else {
        for (auto _ : state) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060, 1.0f, 0);
            device->BeginScene();
            device->EndScene();
            device->Present(nullptr, nullptr, nullptr, nullptr);
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        device->Release();
    }
    if (d3d) d3d->Release();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_EmptySceneGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWithPerRowSummary(argc, argv); }
