// The back buffer drawn straight into the window's framebuffer against the same frame drawn into a
// framebuffer object and copied onto a window of another size: every convention that depends on
// the order of rows (viewport, scissor, cleared rectangles, culling, pre-transformed positions,
// copies out of the back buffer and read-back) must give the same picture on both.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl_device_fixture.h"

namespace {

using platform::d3d9::GetDeviceStats;

struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
};

void ScreenQuad(IDirect3DDevice9* device, float left, float top, float right, float bottom, D3DCOLOR color) {
    // Pixel centres sit on whole numbers: the quad covers [left, right) x [top, bottom).
    const ScreenVertex quad[4] = {{left - 0.5f, top - 0.5f, 0.5f, 1.0f, color},
                                  {right - 0.5f, top - 0.5f, 0.5f, 1.0f, color},
                                  {left - 0.5f, bottom - 0.5f, 0.5f, 1.0f, color},
                                  {right - 0.5f, bottom - 0.5f, 0.5f, 1.0f, color}};
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
}

void DepthQuad(IDirect3DDevice9* device, int left, int top, int right, int bottom, float z, D3DCOLOR color) {
    ColorVertex quad[6];
    QuadVertices(ClipX(left), ClipY(top), ClipX(right), ClipY(bottom), color, quad);
    for (ColorVertex& vertex : quad) vertex.z = z;
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
}

// Every convention that depends on the rows' order, in one frame.
void RowConventions(IDirect3DDevice9* device) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    DiffuseOnly(device);

    // A viewport away from the corner, and colours interpolated across it.
    const D3DVIEWPORT9 inner{8, 4, 48, 24, 0.0f, 1.0f};
    device->SetViewport(&inner);
    ColorVertex gradient[6];
    QuadVertices(-1.0f, 1.0f, 1.0f, -1.0f, 0xFFFF0000, gradient);
    gradient[2].color = gradient[5].color = 0xFF0000FF;
    gradient[4].color = 0xFF00FF00;
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, gradient, sizeof(ColorVertex));
    const D3DVIEWPORT9 whole{0, 0, GlDeviceTest::kWidth, GlDeviceTest::kHeight, 0.0f, 1.0f};
    device->SetViewport(&whole);

    // Counter-clockwise faces culled: the first quad stays, the second, wound the other way, goes.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    DrawQuad(device, 60, 4, 72, 16, 0xFFFFFF00);
    ColorVertex reversed[6];
    QuadVertices(ClipX(76), ClipY(4), ClipX(88), ClipY(16), 0xFFFF00FF, reversed);
    std::reverse(reversed, reversed + 6);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, reversed, sizeof(ColorVertex));
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    // The scissor rectangle cuts a quad that covers the whole target.
    const RECT scissor{10, 36, 30, 60};
    device->SetScissorRect(&scissor);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    DrawQuad(device, 0, 0, GlDeviceTest::kWidth, GlDeviceTest::kHeight, 0xFF00FFFF);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);

    // Depth: the nearer quad, drawn first, keeps the overlap.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    DepthQuad(device, 34, 34, 54, 54, 0.25f, 0xFFFFFFFF);
    DepthQuad(device, 44, 44, 64, 62, 0.75f, 0xFF808000);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);

    // Pre-transformed positions are pixels counted from the top.
    ScreenQuad(device, 66, 22, 90, 30, 0xFF40C040);
    device->EndScene();

    // Cleared rectangles are counted from the top too.
    const D3DRECT cleared{70, 40, 94, 48};
    device->Clear(1, &cleared, D3DCLEAR_TARGET, 0xFFC08000, 1.0f, 0);

    // A corner of the back buffer copied into a texture and drawn again elsewhere.
    IDirect3DTexture9* copy = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &copy,
                                    nullptr),
              D3D_OK);
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* level = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    copy->GetSurfaceLevel(0, &level);
    const RECT source{4, 0, 36, 32};
    EXPECT_EQ(device->StretchRect(back, &source, level, nullptr, D3DTEXF_POINT), D3D_OK);
    const RECT into{0, 48, 16, 64};
    EXPECT_EQ(device->StretchRect(level, nullptr, back, &into, D3DTEXF_POINT), D3D_OK);
    level->Release();
    back->Release();
    copy->Release();
}

// The back buffer drawn with a depth surface of its own, which the window's framebuffer cannot
// pair with: what was drawn before must survive the change.
void ForeignDepthSurface(IDirect3DDevice9* device) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    DiffuseOnly(device);
    DrawQuad(device, 4, 4, 40, 20, 0xFFFF8000);
    IDirect3DSurface9* ownDepth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(GlDeviceTest::kWidth, GlDeviceTest::kHeight, D3DFMT_D16,
                                                D3DMULTISAMPLE_NONE, 0, FALSE, &ownDepth, nullptr),
              D3D_OK);
    IDirect3DSurface9* autoDepth = nullptr;
    device->GetDepthStencilSurface(&autoDepth);
    device->SetDepthStencilSurface(ownDepth);
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    DepthQuad(device, 20, 10, 60, 40, 0.25f, 0xFF00C0C0);  // in front of the cleared depth
    DepthQuad(device, 50, 30, 90, 60, 0.75f, 0xFFC000C0);  // behind it: not drawn
    device->EndScene();
    device->SetDepthStencilSurface(autoDepth);
    autoDepth->Release();
    ownDepth->Release();
}

class WindowTargetTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        // A window one pixel wider than the back buffer, which therefore stays off-screen.
        wider_ =
            SDL_CreateWindow("off-screen", 0, 0, kWidth + 1, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(wider_, nullptr) << SDL_GetError();
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = kWidth;
        parameters.BackBufferHeight = kHeight;
        parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = wider_;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, wider_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &parameters, &offScreen_),
                  D3D_OK);
    }
    void TearDown() override {
        if (offScreen_) offScreen_->Release();
        if (wider_) SDL_DestroyWindow(wider_);
        GlDeviceTest::TearDown();
    }

    // UseClipSpace sets device_'s states; the other device needs them as well.
    void UseClipSpaceOn(IDirect3DDevice9* device) {
        std::swap(device, device_);
        UseClipSpace();
        std::swap(device, device_);
    }

    SDL_Window* wider_ = nullptr;
    IDirect3DDevice9* offScreen_ = nullptr;
};

// Largest difference of any channel between two images of the same size.
int LargestDifference(const testsupport::Image& a, const testsupport::Image& b) {
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            largest = std::max(
                largest, std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)));
    return largest;
}

TEST_F(WindowTargetTest, TheWindowsFramebufferAndACopiedBackBufferShowTheSameFrame) {
    const struct {
        const char* name;
        void (*frame)(IDirect3DDevice9*);
        uint64_t directCopies;  // presents of the matching window that still copied
    } cases[] = {
        {"row conventions", RowConventions, 0},
        {"foreign depth surface", ForeignDepthSurface, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::d3d9::ResetDeviceStats(device_);
        platform::d3d9::ResetDeviceStats(offScreen_);
        for (IDirect3DDevice9* device : {device_, offScreen_}) {
            SCOPED_TRACE(device == device_ ? "window" : "off-screen");
            UseClipSpaceOn(device);
            ASSERT_NO_FATAL_FAILURE(c.frame(device));
            ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        }
        EXPECT_EQ(GetDeviceStats(device_)->presentCopies, c.directCopies);
        EXPECT_EQ(GetDeviceStats(offScreen_)->presentCopies, 1u);
        const testsupport::Image direct = testsupport::ReadRenderTarget(device_);
        const testsupport::Image copied = testsupport::ReadRenderTarget(offScreen_);
        ASSERT_EQ(direct.pixels.size(), size_t(kWidth) * kHeight);
        ASSERT_EQ(copied.pixels.size(), direct.pixels.size());
        EXPECT_LE(LargestDifference(direct, copied), 1);
    }
}

// The frame read back from the window has its rows the right way up: anchors taken from the
// frame's known shapes.
TEST_F(WindowTargetTest, TheWindowsFrameReadsBackTopRowFirst) {
    UseClipSpace();
    RowConventions(device_);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(GetDeviceStats(device_)->presentCopies, 0u);
    const testsupport::Image frame = Frame();
    ASSERT_EQ(frame.pixels.size(), size_t(kWidth) * kHeight);
    auto at = [&](int x, int y) { return frame.pixels[size_t(y) * kWidth + x] & 0xFFFFFF; };
    EXPECT_EQ(at(66, 10), 0xFFFF00u);    // the clockwise quad
    EXPECT_EQ(at(82, 10), 0x203040u);    // the culled one: cleared colour
    EXPECT_EQ(at(20, 38), 0x00FFFFu);    // inside the scissor rectangle
    EXPECT_EQ(at(36, 32), 0x203040u);    // outside it
    EXPECT_EQ(at(50, 50), 0xFFFFFFu);    // the nearer quad over the farther one
    EXPECT_EQ(at(60, 58), 0x808000u);    // the farther one where nothing is in front
    EXPECT_EQ(at(66, 22), 0x40C040u);    // the pre-transformed quad's top-left pixel
    EXPECT_EQ(at(66, 21), 0x203040u);    // the row above it
    EXPECT_EQ(at(70, 40), 0xC08000u);    // the cleared rectangle
    EXPECT_GT(at(8, 4) >> 16, 0xE0u);    // the viewport's top-left corner is red
    EXPECT_GT(at(8, 27) & 0xFF, 0xE0u);  // its bottom-left corner blue
    EXPECT_EQ(at(7, 4), 0x203040u);      // left of the viewport
}

}  // namespace
