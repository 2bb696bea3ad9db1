#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/d3d9/direct3d9.h"

// What the real platform decided outside the program: which backend draws, whether the device
// is lost, which adapter the null backend pretends to be; and counters for tests and benchmarks.
namespace platform::d3d9 {

enum class GraphicsBackend {
    Null,  // no GL: keeps every state and resource in memory
    Gl,    // OpenGL 2.1 on the SDL window's context
};

// Chooses what Direct3DCreate9 makes. Until set: Null when the environment variable
// CLIENT_GRAPHICS_BACKEND is "null", otherwise Gl.
void SetGraphicsBackend(GraphicsBackend backend);
GraphicsBackend GetGraphicsBackend();
IDirect3D9* CreateDirect3D(GraphicsBackend backend);

struct DeviceStats {
    uint64_t drawCalls = 0;
    // Draws made after stage 0's texture or the scissor test or rectangle changed since the
    // previous draw, and every frame's first draw: batching is at its best when this equals
    // drawCalls.
    uint64_t drawChanges = 0;
    uint64_t primitives = 0;
    uint64_t renderStateWrites = 0;        // SetRenderState calls, changed or not
    uint64_t textureStageStateWrites = 0;  // SetTextureStageState calls
    uint64_t samplerStateWrites = 0;       // SetSamplerState calls
    uint64_t transformWrites = 0;
    uint64_t textureBinds = 0;  // SetTexture calls
    uint64_t shaderConstantWrites = 0;
    uint64_t clears = 0;
    uint64_t presents = 0;
    uint64_t resets = 0;
    uint64_t presentSleeps = 0;  // presents after which the device slept to keep the refresh rate
    uint64_t presentCopies = 0;  // presents that copied an off-screen back buffer onto the window
    // Presents of a frame equal to the one the window shows, which drew nothing and did not swap.
    uint64_t presentsUnchanged = 0;
    uint64_t glCalls = 0;  // GL functions called (gl backend only)
};

// The counters of one of our devices (null for a null device pointer).
const DeviceStats* GetDeviceStats(IDirect3DDevice9* device);
void ResetDeviceStats(IDirect3DDevice9* device);

// Every live device becomes lost: Present and Reset fail with D3DERR_DEVICELOST and
// TestCooperativeLevel answers D3DERR_DEVICELOST. After lostChecks such answers (0: until
// RegainDevices) the device answers D3DERR_DEVICENOTRESET until a Reset succeeds.
void LoseDevices(uint32_t lostChecks = 0);
void RegainDevices();

// How the null backend's swap behaves. Headless (the default) neither waits nor is paced, so
// that tests and benchmarks run at full speed; the others imitate a display of the adapter's
// refresh rate, for tests of frame pacing on the platform clock.
enum class NullSwap {
    Headless,
    WaitsForRefresh,  // the swap sleeps until the next refresh
    ReturnsAtOnce,    // the swap interval is accepted but the swap does not wait
    IntervalRefused,  // the swap interval cannot be set
};

// The adapter that the null backend reports. Tests change it before Direct3DCreate9 or
// CreateDevice to imitate other hardware; ResetNullAdapter restores the defaults.
struct NullAdapterConfig {
    D3DCAPS9 caps;
    UINT adapterCount = 1;
    D3DDISPLAYMODE displayMode{1024, 768, 60, D3DFMT_X8R8G8B8};
    bool depthStencilD24S8 = true;             // CheckDeviceFormat answer for D3DFMT_D24S8
    bool dynamicTextures = true;               // CheckDeviceFormat answer for D3DUSAGE_DYNAMIC
    uint32_t maxMultiSample = 0;               // highest multisample type CheckDeviceMultiSampleType accepts
    DWORD refusedVertexProcessing = 0;         // D3DCREATE_*_VERTEXPROCESSING flags CreateDevice refuses
    HRESULT createTextureResult = D3D_OK;      // forced failure of CreateTexture when not D3D_OK
    HRESULT createBufferResult = D3D_OK;       // forced failure of CreateVertexBuffer/CreateIndexBuffer
    HRESULT createDeclarationResult = D3D_OK;  // forced failure of CreateVertexDeclaration
    NullSwap swap = NullSwap::Headless;
    // Shown every draw the null device accepts, before it returns, so that a test can ask the
    // device what that draw was made with (shader, states, textures, transforms).
    std::function<void(IDirect3DDevice9& device)> drawObserver;
};
NullAdapterConfig& NullAdapter();
void ResetNullAdapter();
// Checks of the gl backend for tests; they cost a round trip to the driver per call, so they
// start off. With them on, every device call that reached OpenGL ends by taking the pending GL
// errors, and every draw compares the backend's state cache with what OpenGL reports. A call
// that cannot reach its context (its window is gone) is a finding whether the checks are on or
// not. Each finding is logged and counted here.
struct GlCheckResults {
    uint64_t errors = 0;           // GL errors, and calls that could not reach their context
    uint64_t cacheMismatches = 0;  // cached states that differ from OpenGL's
    std::string last;              // the latest finding
};
void SetGlChecks(bool on);
bool GlChecksOn();
GlCheckResults& GlChecks();

// The capabilities both backends start from: a shader model 2 device with 256 vertex-shader
// constants, 8 texture stages, table fog and dot-product-3.
D3DCAPS9 DefaultCaps();

}  // namespace platform::d3d9
