/*
 * Compares two Direct3D 9 backends by running the same calls on each. A table entry holds a
 * function that drives a device and appends each HRESULT to a list; the fixture runs it on a fresh
 * device per backend, sharing one hidden window, and reads the render target back if the entry
 * asks for that. The test then compares the lists call by call and the images pixel by pixel. It
 * demands equal answers and does not say which answer is right, so a sequence of refusals would
 * also pass if both backends accepted a call.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/device/device_control.h"
#include "support/golden_image.h"

// One table of call sequences run on the null and the OpenGL backend: every call must answer the
// same on both, and where both produce pixels (clears and copies; the null backend draws no
// triangles) the render targets must read back the same.
namespace {

using platform::d3d9::GraphicsBackend;

// The rectangles in the sequences are chosen against this 96x64 back buffer; some must fit inside
// it and others must cross its edge, so a new size means checking them again.
constexpr UINT kWidth = 96;
constexpr UINT kHeight = 64;

// The answers of a sequence's calls, in order.
using Answers = std::vector<HRESULT>;

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. comparePixels stays false for sequences that draw triangles.
struct ParityCase {
    const char* name;
    bool comparePixels;
    std::function<void(IDirect3DDevice9*, Answers&)> run;
};

// GoogleTest finds this overload through the namespace of ParityCase and prints the name;
// otherwise it would dump the raw bytes of the struct.
void PrintTo(const ParityCase& parity, std::ostream* out) { *out << parity.name; }

// The member order is the layout that the vertex format below promises: 16 bytes of position with
// rhw, then 4 bytes of colour, 20 in all.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
};
constexpr DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Makes a square surface with a known pattern and records three answers, or just one if creation
// fails. The caller owns the returned reference and has to release it.
IDirect3DSurface9* PlainSurface(IDirect3DDevice9* device, UINT size, D3DPOOL pool, Answers& answers) {
    IDirect3DSurface9* surface = nullptr;
    answers.push_back(
        device->CreateOffscreenPlainSurface(size, size, D3DFMT_A8R8G8B8, pool, &surface, nullptr));
    if (!surface) return nullptr;
    D3DLOCKED_RECT locked;
    answers.push_back(surface->LockRect(&locked, nullptr, 0));
    for (UINT y = 0; y < size; ++y) {
        // Rows are stepped by Pitch in bytes, which may be larger than four times the width.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        // Red follows x and green follows y, so a shifted or flipped copy shows up: x 2, y 3 gives
        // 0xFF3C5A40. The factor 30 keeps both in a byte up to a size of 9, where the last index
        // gives 240.
        for (UINT x = 0; x < size; ++x) row[x] = 0xFF000000u | (x * 30u) << 16 | (y * 30u) << 8 | 0x40u;
    }
    answers.push_back(surface->UnlockRect());
    return surface;
}

// GetBackBuffer adds a reference, so each sequence releases what it gets here.
IDirect3DSurface9* BackBuffer(IDirect3DDevice9* device, Answers& answers) {
    IDirect3DSurface9* back = nullptr;
    answers.push_back(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back));
    return back;
}

const ParityCase kCases[] = {
    {"ClearsKeepToViewportScissorAndRectangles", true,
     [](IDirect3DDevice9* device, Answers& answers) {
         answers.push_back(
             device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0));
         // The viewport covers columns 10 to 69 and rows 5 to 44, so the next clear leaves a
         // border in the first colour.
         const D3DVIEWPORT9 viewport{10, 5, 60, 40, 0.0f, 1.0f};
         answers.push_back(device->SetViewport(&viewport));
         answers.push_back(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFC00000, 1.0f, 0));
         // Both rectangles reach past the viewport. Clipped to it, the first keeps columns 10 to
         // 19 and rows 5 to 19, the second columns 50 to 69 and rows 30 to 44.
         const D3DRECT rects[2] = {{0, 0, 20, 20}, {50, 30, 90, 60}};
         answers.push_back(device->Clear(2, rects, D3DCLEAR_TARGET, 0xFF00C000, 1.0f, 0));
         const RECT scissor{30, 10, 45, 35};
         answers.push_back(device->SetScissorRect(&scissor));
         // A scissor rectangle has no effect until the test is enabled; from here a clear reaches
         // only columns 30 to 44 and rows 10 to 34.
         answers.push_back(device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE));
         answers.push_back(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000C0, 1.0f, 0));
     }},
    {"ClearRefusals", false,
     [](IDirect3DDevice9* device, Answers& answers) {
         // In order: a rectangle count without rectangles, no flags at all, a depth above 1, and a
         // flag bit outside target, depth and stencil.
         answers.push_back(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));
         answers.push_back(device->Clear(0, nullptr, 0, 0, 1.0f, 0));
         answers.push_back(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.5f, 0));
         answers.push_back(device->Clear(0, nullptr, 0x100, 0, 1.0f, 0));
     }},
    {"StretchFromAnOffscreenPlainSurface", true,
     [](IDirect3DDevice9* device, Answers& answers) {
         answers.push_back(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0));
         IDirect3DSurface9* plain = PlainSurface(device, 8, D3DPOOL_DEFAULT, answers);
         IDirect3DSurface9* back = BackBuffer(device, answers);
         // The first target has the source's 8x8 size, the second is 16x16, so each source pixel
         // becomes a 2x2 block, and the part is a 4x4 piece of the source.
         const RECT whole{4, 4, 12, 12}, doubled{30, 8, 46, 24}, part{2, 3, 6, 7};
         answers.push_back(device->StretchRect(plain, nullptr, back, &whole, D3DTEXF_POINT));
         answers.push_back(device->StretchRect(plain, nullptr, back, &doubled, D3DTEXF_POINT));
         // A null destination means the whole 96x64 target, so each pixel of the part covers 24x16
         // there, on top of the two earlier copies.
         answers.push_back(device->StretchRect(plain, &part, back, nullptr, D3DTEXF_NONE));
         // A change after the first copy reaches the next one.
         D3DLOCKED_RECT locked;
         answers.push_back(plain->LockRect(&locked, nullptr, 0));
         // Pitch bytes are exactly one row, so only the top row turns white. A backend that keeps
         // its own copy of the surface has to refresh it after this lock.
         std::memset(locked.pBits, 0xFF, locked.Pitch);
         answers.push_back(plain->UnlockRect());
         const RECT again{60, 40, 68, 48};
         answers.push_back(device->StretchRect(plain, nullptr, back, &again, D3DTEXF_POINT));
         back->Release();
         plain->Release();
     }},
    {"StretchRefusals", false,
     [](IDirect3DDevice9* device, Answers& answers) {
         IDirect3DSurface9* system = PlainSurface(device, 8, D3DPOOL_SYSTEMMEM, answers);
         IDirect3DSurface9* plain = PlainSurface(device, 8, D3DPOOL_DEFAULT, answers);
         IDirect3DSurface9* back = BackBuffer(device, answers);
         // The first rectangle passes both the right edge, 100 against 96, and the bottom edge, 70
         // against 64; the second has its left and top beyond its right and bottom.
         const RECT outside{90, 60, 100, 70}, inverted{6, 6, 2, 2};
         // The pairs vary one thing at a time: a system memory source, a plain surface as
         // destination, a surface copied onto itself, the two odd rectangles, and no source.
         answers.push_back(device->StretchRect(system, nullptr, back, nullptr, D3DTEXF_POINT));
         answers.push_back(device->StretchRect(back, nullptr, plain, nullptr, D3DTEXF_POINT));
         answers.push_back(device->StretchRect(back, nullptr, back, nullptr, D3DTEXF_POINT));
         answers.push_back(device->StretchRect(plain, nullptr, back, &outside, D3DTEXF_POINT));
         answers.push_back(device->StretchRect(plain, &inverted, back, nullptr, D3DTEXF_POINT));
         answers.push_back(device->StretchRect(nullptr, nullptr, back, nullptr, D3DTEXF_POINT));
         back->Release();
         plain->Release();
         system->Release();
     }},
    {"RenderTargetTextureClearedAndCopiedBack", true,
     [](IDirect3DDevice9* device, Answers& answers) {
         answers.push_back(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1.0f, 0));
         IDirect3DTexture9* texture = nullptr;
         answers.push_back(device->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                 D3DPOOL_DEFAULT, &texture, nullptr));
         IDirect3DSurface9* level = nullptr;
         answers.push_back(texture->GetSurfaceLevel(0, &level));
         IDirect3DSurface9* back = BackBuffer(device, answers);
         // Setting a render target also resets the viewport to the full size of that target, so
         // the next clear fills all 32x16 pixels.
         answers.push_back(device->SetRenderTarget(0, level));
         answers.push_back(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00A0F0, 1.0f, 0));
         // A corner in another colour reveals the orientation: copied upright it lands at rows 20
         // to 23 of the back buffer, copied upside down at rows 32 to 35.
         const D3DRECT corner{0, 0, 8, 4};
         answers.push_back(device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFF0A000, 1.0f, 0));
         // The back buffer becomes the target again before the sequence ends, because the image
         // compared later must have the back buffer's size and not the texture's.
         answers.push_back(device->SetRenderTarget(0, back));
         const RECT into{40, 20, 72, 36};
         answers.push_back(device->StretchRect(level, nullptr, back, &into, D3DTEXF_POINT));
         back->Release();
         level->Release();
         texture->Release();
     }},
    {"PreTransformedVerticesDraw", false,
     [](IDirect3DDevice9* device, Answers& answers) {
         // Direct3D 9 puts pixel centres at whole coordinates, so edges at half positions cover
         // whole pixels: columns 10 to 29 and rows 5 to 19.
         const ScreenVertex quad[4] = {{9.5f, 4.5f, 0.5f, 1.0f, 0xFFFF0000},
                                       {29.5f, 4.5f, 0.5f, 1.0f, 0xFFFF0000},
                                       {9.5f, 19.5f, 0.5f, 1.0f, 0xFFFF0000},
                                       {29.5f, 19.5f, 0.5f, 1.0f, 0xFFFF0000}};
         answers.push_back(device->SetFVF(kScreenVertexFvf));
         answers.push_back(device->BeginScene());
         answers.push_back(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)));
         IDirect3DVertexBuffer9* buffer = nullptr;
         answers.push_back(
             device->CreateVertexBuffer(sizeof quad, 0, kScreenVertexFvf, D3DPOOL_MANAGED, &buffer, nullptr));
         void* data = nullptr;
         answers.push_back(buffer->Lock(0, 0, &data, 0));
         std::memcpy(data, quad, sizeof quad);
         answers.push_back(buffer->Unlock());
         // DrawPrimitiveUP leaves stream 0 unset, so the buffer is bound after that draw and not
         // before it. The same quad is then drawn from the buffer.
         answers.push_back(device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex)));
         answers.push_back(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
         answers.push_back(device->EndScene());
         buffer->Release();
     }},
    {"DrawRefusals", false,
     [](IDirect3DDevice9* device, Answers& answers) {
         const ScreenVertex point{1, 1, 0.5f, 1, 0xFFFFFFFF};
         answers.push_back(device->SetFVF(kScreenVertexFvf));
         // This draw comes before BeginScene. The calls after it cover a nested BeginScene, a draw
         // with no vertex buffer bound and a primitive count of zero.
         answers.push_back(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point));
         answers.push_back(device->BeginScene());
         answers.push_back(device->BeginScene());
         answers.push_back(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
         answers.push_back(device->DrawPrimitiveUP(D3DPT_POINTLIST, 0, &point, sizeof point));
         IDirect3DVertexBuffer9* buffer = nullptr;
         answers.push_back(
             device->CreateVertexBuffer(3 * sizeof point, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr));
         answers.push_back(device->SetStreamSource(0, buffer, 0, sizeof point));
         // The buffer holds three vertices, 0 to 2; a triangle starting at vertex 1 would need
         // vertex 3.
         answers.push_back(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1));
         IDirect3DIndexBuffer9* indices = nullptr;
         answers.push_back(
             device->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr));
         void* data = nullptr;
         answers.push_back(indices->Lock(0, 0, &data, 0));
         // Index 5 points past both the three vertices in the buffer and the range of three that
         // the draw call declares.
         const uint16_t values[3] = {0, 1, 5};
         std::memcpy(data, values, sizeof values);
         answers.push_back(indices->Unlock());
         answers.push_back(device->SetIndices(indices));
         answers.push_back(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1));
         // The buffer stays locked across the next draw on purpose, to compare the answers to
         // drawing from locked memory.
         answers.push_back(buffer->Lock(0, 0, &data, 0));
         answers.push_back(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
         answers.push_back(buffer->Unlock());
         // Texture stages run from 0 to 7, so 8 is the first one out of range.
         answers.push_back(device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE));
         answers.push_back(device->EndScene());
         // The scene was already closed by the call before, so this EndScene has no partner.
         answers.push_back(device->EndScene());
         indices->Release();
         buffer->Release();
     }},
    {"ReadBackRefusals", false,
     [](IDirect3DDevice9* device, Answers& answers) {
         IDirect3DSurface9* back = BackBuffer(device, answers);
         IDirect3DSurface9* small = PlainSurface(device, 8, D3DPOOL_SYSTEMMEM, answers);
         IDirect3DSurface9* wrongPool = nullptr;
         answers.push_back(device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8,
                                                               D3DPOOL_DEFAULT, &wrongPool, nullptr));
         // The destinations fail for separate reasons: the first is in system memory but 8x8, the
         // second has the right size but the wrong pool. The third call swaps source and
         // destination.
         answers.push_back(device->GetRenderTargetData(back, small));
         answers.push_back(device->GetRenderTargetData(back, wrongPool));
         answers.push_back(device->GetRenderTargetData(small, back));
         wrongPool->Release();
         small->Release();
         back->Release();
     }},
};

class BackendParityTest : public ::testing::TestWithParam<ParityCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("parity", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the window may be
        // null here.
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    struct Outcome {
        Answers answers;
        testsupport::Image image;
    };

    // Builds a device, plays the sequence and tears everything down before returning, so the
    // second backend finds the window free. If no device is created the answers stay empty, which
    // the test rejects.
    Outcome Run(GraphicsBackend backend) {
        Outcome outcome;
        IDirect3D9* d3d = platform::d3d9::CreateDirect3D(backend);
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = window_;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        IDirect3DDevice9* device = nullptr;
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns an Outcome.
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    &parameters, &device),
                  D3D_OK);
        if (device) {
            GetParam().run(device, outcome.answers);
            if (GetParam().comparePixels) outcome.image = testsupport::ReadRenderTarget(device);
            device->Release();
        }
        d3d->Release();
        return outcome;
    }

    SDL_Window* window_ = nullptr;
};

TEST_P(BackendParityTest, BothBackendsAnswerAndDrawAlike) {
    const Outcome null = Run(GraphicsBackend::Null);
    const Outcome gl = Run(GraphicsBackend::Gl);
    ASSERT_FALSE(null.answers.empty());
    // The loop below indexes both lists, so equal lengths have to be settled first. They can
    // differ when PlainSurface returns early on one backend.
    ASSERT_EQ(null.answers.size(), gl.answers.size());
    for (size_t i = 0; i < null.answers.size(); ++i)
        EXPECT_EQ(null.answers[i], gl.answers[i]) << "call " << i << " of " << GetParam().name;
    if (!GetParam().comparePixels) return;
    ASSERT_EQ(null.image.pixels.size(), size_t(kWidth) * kHeight);
    ASSERT_EQ(gl.image.pixels.size(), null.image.pixels.size());
    int differing = 0;
    for (UINT y = 0; y < kHeight; ++y) {
        for (UINT x = 0; x < kWidth; ++x) {
            const uint32_t a = null.image.At(x, y), b = gl.image.At(x, y);
            // Every differing pixel is counted, but only the first five are printed, so a wholly
            // wrong image does not flood the log.
            if (a != b && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": null " << std::hex << a << ", gl " << b;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, BackendParityTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
