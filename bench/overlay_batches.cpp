// Sprite overlays: 2,000 overlays per frame from 8 textures, in runs of one texture with now and
// then a clip rectangle, the way the GUI draws. Counters: draw calls per frame, the texture or
// clip changes per frame, their ratio (1 when a batch ends only at a change) and overlays per
// millisecond, on the null and the OpenGL backend.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/win/message_box.h"
#include "v3d/core/render_window.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/d3d9/overlay_entry.h"
#include "v3d/d3d9/texture.h"

namespace {

// Draws one fixed, pseudo-random list of sprite overlays over and over and compares the draw calls
// the device counted with the smallest number of batches the list allows when its order is kept.
// The list and its count of state changes are made once before timing, so each iteration submits
// identical work. The run's argument picks the null or the OpenGL backend, which must be set
// before the render system creates its device.
constexpr int kOverlaysPerFrame = 2000;
constexpr int kTextures = 8;

// A fixed frame: runs of 1 to 40 overlays of one texture, one run in eight clipped to one of
// two rectangles.
std::vector<v3d::OverlayEntry> MakeFrame(const std::vector<v3d::Texture*>& textures, int* changes) {
    std::vector<v3d::OverlayEntry> frame;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t bound) {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on each run. The low
        // bits of such a generator repeat quickly, hence the shift before the remainder. An extra
        // call anywhere changes all that follows it.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    while (static_cast<int>(frame.size()) < kOverlaysPerFrame) {
        v3d::OverlayEntry entry;
        entry.texture = textures[next(kTextures)];
        entry.source_right = entry.source_bottom = 32;
        const uint32_t clip = next(8);
        // Values 0 and 1 of the eight give a clip rectangle, differing only in the left edge, so a
        // switch between them is a clip change too.
        if (clip < 2) {
            entry.clip_left = clip == 0 ? 0 : 100;
            entry.clip_top = 0;
            entry.clip_right = 600;
            entry.clip_bottom = 500;
        }
        // One entry is reused for the whole run and only its position varies, so a run causes no
        // change inside itself. The second condition cuts the last run so that the frame holds
        // exactly 2,000.
        for (uint32_t run = 1 + next(40); run > 0 && static_cast<int>(frame.size()) < kOverlaysPerFrame;
             --run) {
            entry.position_x = static_cast<float>(next(990));
            entry.position_y = static_cast<float>(next(740));
            frame.push_back(entry);
        }
    }
    *changes = 1;
    // The count starts at 1 for the first overlay's batch. A texture and a clip that change
    // together add 1, not 2, and neighbouring runs with equal state add nothing. The other clip
    // edges matter only when clip_left is not -1.
    for (size_t i = 1; i < frame.size(); ++i) {
        const v3d::OverlayEntry &a = frame[i - 1], &b = frame[i];
        const bool clip_changed =
            a.clip_left != b.clip_left ||
            (b.clip_left != -1 &&
             (a.clip_top != b.clip_top || a.clip_right != b.clip_right || a.clip_bottom != b.clip_bottom));
        *changes += a.texture != b.texture || clip_changed;
    }
    return frame;
}

void BM_OverlayFrame(benchmark::State& state) {
    const auto backend =
        state.range(0) ? platform::d3d9::GraphicsBackend::Gl : platform::d3d9::GraphicsBackend::Null;
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    // The final 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::d3d9::SetGraphicsBackend(backend);
    if (!std::filesystem::exists("gpu_vs_sm.code") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    SDL_Window* sdl_window =
        SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    {
        // The scope ends the viewport, textures and render system before the SDL window they draw
        // to is destroyed.
        v3d::D3D9RenderSystem system(nullptr, 0);
        v3d::RenderWindow* window =
            system.create_render_window("__RenderWindow__", 0, 0, false, sdl_window, 0);
        if (window == nullptr) {
            state.SkipWithError("no render window");
        } else {
            v3d::D3D9TextureManager manager(system.get_device());
            std::vector<v3d::Texture*> textures;
            std::vector<uint32_t> pixels(32 * 32);
            for (int i = 0; i < kTextures; ++i) {
                const std::string name(1, static_cast<char>('a' + i));
                textures.push_back(manager.create_texture(name, 1, 32, 32, 0, 0, 12, 0));
                // A different colour per texture. The largest, 7 * 0x1F3F5F = 0xDABB99, still fits
                // in 24 bits, so the top byte stays 0xFF.
                for (uint32_t& pixel : pixels) pixel = 0xFF000000u | static_cast<uint32_t>(i * 0x1F3F5F);
                textures.back()->blt_from(pixels.data(), 0, 0, 32, 32);
            }
            int changes = 0;
            const std::vector<v3d::OverlayEntry> frame = MakeFrame(textures, &changes);
            v3d::Viewport viewport(nullptr, window, 0, 0, 1024, 768);
            system.set_viewport(&viewport);
            uint64_t draws = 0, gl_calls = 0;
            for (auto _ : state) {
                // Zeroes the counters for each frame, so the sums below add single frames. They
                // are read after end_render, to include draws issued there, and before the buffer
                // swap, which is timed but not counted.
                platform::d3d9::ResetDeviceStats(system.get_device());
                system.begin_render();
                for (const v3d::OverlayEntry& entry : frame) system.draw_overlay(entry);
                system.end_render();
                draws += platform::d3d9::GetDeviceStats(system.get_device())->drawCalls;
                gl_calls += platform::d3d9::GetDeviceStats(system.get_device())->glCalls;
                window->swap_buffer();
            }
            const double frames = static_cast<double>(state.iterations());
            state.counters["draw_calls_per_frame"] = static_cast<double>(draws) / frames;
            state.counters["changes_per_frame"] = changes;
            state.counters["gl_calls_per_frame"] = static_cast<double>(gl_calls) / frames;
            // With 100 changes, 100 draws give 1, and one draw per overlay would give 20.
            state.counters["draw_calls_per_change"] = static_cast<double>(draws) / frames / changes;
            // Dividing by 1,000 turns the rate per second into one per millisecond: 500 frames in
            // a second make 1,000 overlays per millisecond.
            state.counters["overlays_per_ms"] =
                benchmark::Counter(frames * kOverlaysPerFrame / 1000.0, benchmark::Counter::kIsRate);
        }
    }
    SDL_DestroyWindow(sdl_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    platform::SetMessageBoxService(nullptr);
}
// Wall time also covers waiting outside this thread's own CPU time, and the rate counter uses it
// too.
BENCHMARK(BM_OverlayFrame)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
