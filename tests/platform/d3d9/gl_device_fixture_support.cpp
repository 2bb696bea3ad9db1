/*
 * Sets up and clears away the hidden window and gl device a test draws on, and supplies the quads,
 * transforms and stage states that tests share. SetUp opens the window, picks the backend and
 * calls MakeDevice. A test then calls UseClipSpace before DrawQuad, because that is where the
 * vertex format is set. Pixel positions pass through ClipX and ClipY into QuadVertices.
 */
#include <cstring>

#include "gl_device_fixture.h"

void GlDeviceTest::SetUp() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A pixel format that holds the device's back buffer and depth surface (A8R8G8B8, D24S8) as
    // they are, so that the back buffer is the window's own framebuffer.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // SDL reads the attributes when it creates the window, so they have to be set first.
    window_ = SDL_CreateWindow("device test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    if (makeDevice_) {
        ASSERT_EQ(MakeDevice(), D3D_OK);
    }
}

// Overwrites device_, so an earlier device must have been released by then.
HRESULT GlDeviceTest::MakeDevice() {
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window_;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    const HRESULT hr = d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                          &parameters, &device_);
    if (SUCCEEDED(hr)) {
        // The size was left at 0, which means the window's client size in windowed mode;
        // CreateDevice writes the size it took back into the parameters.
        EXPECT_EQ(parameters.BackBufferWidth, static_cast<UINT>(kWidth));
    }
    return hr;
}

void GlDeviceTest::TearDown() {
    // This runs even when SetUp failed halfway, so members can still be null. The window goes
    // after the device that draws on it.
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlDeviceTest::UseClipSpace() {
    const D3DMATRIX identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    device_->SetTransform(D3DTS_WORLD, &identity);
    device_->SetTransform(D3DTS_VIEW, &identity);
    device_->SetTransform(D3DTS_PROJECTION, &identity);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // An automatic depth surface turns the depth test on by default; off, later quads cover
    // earlier ones.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetFVF(kColorVertexFvf);
}

// Returns null on failure; otherwise the caller owns the reference. The texels are packed, with no
// gap between rows.
IDirect3DTexture9* GlDeviceTest::MakeTexture(int width, int height, const uint32_t* argb) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(
            device_->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    // Copied by rows, because Pitch may be larger than width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, argb + y * width, width * 4);
    texture->UnlockRect(0);
    return texture;
}

void QuadVertices(float left, float top, float right, float bottom, D3DCOLOR color, ColorVertex out[6]) {
    const ColorVertex tl{left, top, 0.5f, color, 0, 0}, tr{right, top, 0.5f, color, 1, 0};
    const ColorVertex bl{left, bottom, 0.5f, color, 0, 1}, br{right, bottom, 0.5f, color, 1, 1};
    out[0] = tl, out[1] = tr, out[2] = bl, out[3] = tr, out[4] = br, out[5] = bl;
}

const uint32_t kChecker[16] = {
    0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFFFF,
    0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF, 0xFF000000,
};

// The left edge of pixel 0 gives -0.5 / 96 * 2 - 1, about -1.0104.
float ClipX(float x) { return (x - 0.5f) / GlDeviceTest::kWidth * 2.0f - 1.0f; }
float ClipY(float y) { return 1.0f - (y - 0.5f) / GlDeviceTest::kHeight * 2.0f; }

void DrawQuad(IDirect3DDevice9* device, int left, int top, int right, int bottom, D3DCOLOR color) {
    ColorVertex quad[6];
    QuadVertices(ClipX(left), ClipY(top), ClipX(right), ClipY(bottom), color, quad);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
}

void DiffuseOnly(IDirect3DDevice9* device) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}
