// Draw submission through the graphics device: 10,000 draws per frame with mostly unchanged
// state, on the null and the OpenGL backend. Counters: draws per second and GL calls per draw.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace {

// The grid built in DeviceScene has 100 columns and 100 rows, which is exactly this many cells. A
// larger count would wrap the row number and lay later quads over the first ones.
constexpr int kDrawsPerFrame = 10000;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Read by the device as raw bytes, so the field order must match the FVF set in DeviceScene:
// position, diffuse colour, one pair of texture coordinates. The stride is 12 + 4 + 8 = 24 bytes.
struct Vertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

// Owns the window, the device and its resources. The constructor uploads the geometry and binds
// the state that Frame relies on without setting it again; a failed device creation leaves device_
// null, so callers must check Ready before Frame or Stats.
class DeviceScene {
public:
    explicit DeviceScene(platform::d3d9::GraphicsBackend backend) {
        // The final 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Only the OpenGL backend gets a window; on the null one window_ stays null, also as the
        // device window.
        if (backend == platform::d3d9::GraphicsBackend::Gl) {
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        }
        d3d_ = platform::d3d9::CreateDirect3D(backend);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = window_;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &parameters, &device_)))
            return;
        // One small quad per draw, in a grid over the screen.
        std::vector<Vertex> vertices;
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            // Draw 250 is column 50, row 2, so x = 0.0 and y = 0.96. Quads are 0.015 wide in cells
            // of 0.02, so neighbours do not overlap.
            const float x = -1.0f + 0.02f * (i % 100), y = 1.0f - 0.02f * (i / 100 % 100);
            const Vertex a{x, y, 0.5f, 0xFFFFFFFF, 0, 0}, b{x + 0.015f, y, 0.5f, 0xFFFFFFFF, 1, 0};
            const Vertex c{x, y - 0.015f, 0.5f, 0xFFFFFFFF, 0, 1},
                d{x + 0.015f, y - 0.015f, 0.5f, 0xFFFFFFFF, 1, 1};
            // There is no index buffer, so the shared corners b and c are repeated: six vertices,
            // two triangles per draw.
            for (const Vertex& v : {a, b, c, b, d, c}) vertices.push_back(v);
        }
        const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(Vertex));
        device_->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer_, nullptr);
        void* data = nullptr;
        buffer_->Lock(0, 0, &data, 0);
        std::memcpy(data, vertices.data(), bytes);
        buffer_->Unlock();
        for (int t = 0; t < 2; ++t) {
            device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures_[t], nullptr);
            D3DLOCKED_RECT locked;
            textures_[t]->LockRect(0, &locked, nullptr, 0);
            // 4 x 4 texels of 4 bytes make 64 bytes. Texture 0 is opaque white, texture 1 has 0x80
            // in every channel.
            std::memset(locked.pBits, t ? 0x80 : 0xFF, 64);
            textures_[t]->UnlockRect(0);
        }
        device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device_->SetStreamSource(0, buffer_, 0, sizeof(Vertex));
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetTexture(0, textures_[0]);
    }

    ~DeviceScene() {
        if (device_) {
            // Unbinds the resources before their references are dropped; the device goes after
            // them, then the Direct3D object, and the window last.
            device_->SetTexture(0, nullptr);
            device_->SetStreamSource(0, nullptr, 0, 0);
            for (IDirect3DTexture9* texture : textures_)
                if (texture) texture->Release();
            if (buffer_) buffer_->Release();
            device_->Release();
        }
        d3d_->Release();
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool Ready() const { return device_ != nullptr; }

    // One frame; every changeEvery-th draw swaps the texture and moves the world (0: never).
    void Frame(int changeEvery) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device_->BeginScene();
        D3DMATRIX world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        for (int i = 0; i < kDrawsPerFrame; ++i) {
            // The zero test comes first, so the remainder is never taken by 0. With 100, changes
            // fall on draws 0, 100, ... 9900; the last has the odd step 99 and leaves texture 1
            // bound, so draw 0 of the next frame is a real change again.
            if (changeEvery && i % changeEvery == 0) {
                device_->SetTexture(0, textures_[(i / changeEvery) & 1]);
                // Row 3 holds the translation in Direct3D's row-vector matrices.
                world.m[3][0] = (i / changeEvery & 1) ? 0.001f : 0.0f;
                device_->SetTransform(D3DTS_WORLD, &world);
            }
            // Each draw starts at its own quad: draw 3 reads vertices 18 to 23.
            device_->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(i) * 6, 2);
        }
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

    const platform::d3d9::DeviceStats& Stats() const { return *platform::d3d9::GetDeviceStats(device_); }

private:
    SDL_Window* window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
    IDirect3DTexture9* textures_[2] = {nullptr, nullptr};
};

void RunDraws(benchmark::State& state, platform::d3d9::GraphicsBackend backend, int changeEvery) {
    DeviceScene scene(backend);
    if (!scene.Ready()) {
        state.SkipWithError("no device");
        return;
    }
    scene.Frame(changeEvery);  // uploads and first-time set up stay out of the figures
    // Baselines taken after the first frame; subtracting them below leaves just the draws and
    // calls of the timed loop.
    const uint64_t draws = scene.Stats().drawCalls, calls = scene.Stats().glCalls;
    for (auto _ : state) scene.Frame(changeEvery);
    const double drawn = static_cast<double>(scene.Stats().drawCalls - draws);
    // kIsRate makes the library divide the total by the measured time.
    state.counters["draws_per_second"] = benchmark::Counter(drawn, benchmark::Counter::kIsRate);
    state.counters["gl_calls_per_draw"] = static_cast<double>(scene.Stats().glCalls - calls) / drawn;
}

void BM_NullUnchangedDraws(benchmark::State& state) {
    RunDraws(state, platform::d3d9::GraphicsBackend::Null, 0);
}
void BM_NullMostlyUnchangedDraws(benchmark::State& state) {
    // 100 changes in 10,000 draws: one draw in a hundred alters state.
    RunDraws(state, platform::d3d9::GraphicsBackend::Null, 100);
}
void BM_GlUnchangedDraws(benchmark::State& state) { RunDraws(state, platform::d3d9::GraphicsBackend::Gl, 0); }
void BM_GlMostlyUnchangedDraws(benchmark::State& state) {
    RunDraws(state, platform::d3d9::GraphicsBackend::Gl, 100);
}

BENCHMARK(BM_NullUnchangedDraws)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NullMostlyUnchangedDraws)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlUnchangedDraws)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlMostlyUnchangedDraws)->Unit(benchmark::kMillisecond);

}  // namespace
