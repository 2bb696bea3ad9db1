#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/d3d9/d3d9.h"
#include "support/golden_image.h"

// A gl-backend device on a hidden SDL window of width x height, depth D24S8.
class GlDeviceTest : public ::testing::Test {
public:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

protected:
    void SetUp() override;
    void TearDown() override;
    // Identity transforms, lighting off, culling off: positions are clip coordinates.
    void UseClipSpace();
    // Creates device_ on the window; SetUp does unless a test clears makeDevice_ first.
    HRESULT MakeDevice();
    IDirect3DTexture9* MakeTexture(int width, int height, const uint32_t* argb);
    testsupport::Image Frame() { return testsupport::ReadRenderTarget(device_); }

    SDL_Window* window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    bool makeDevice_ = true;
};

// Vertex with position, colour and one set of texture coordinates.
struct ColorVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kColorVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Two triangles covering the clip-space rectangle, clockwise on screen (drawn under any cull mode
// that keeps clockwise faces).
void QuadVertices(float left, float top, float right, float bottom, D3DCOLOR color, ColorVertex out[6]);

// 4 x 4 texels, row 0 first: red and blue, white, one green and one black texel.
extern const uint32_t kChecker[16];

// Clip coordinates of a Direct3D screen position of the fixture's window: pixel centres sit on
// whole numbers, so a rectangle covering pixels [left, right) x [top, bottom) has its edges half
// a pixel before them.
float ClipX(float x);
float ClipY(float y);
// A quad over those pixels, drawn from memory.
void DrawQuad(IDirect3DDevice9* device, int left, int top, int right, int bottom, D3DCOLOR color);
// Stage 0 passes the vertex colour and alpha.
void DiffuseOnly(IDirect3DDevice9* device);
