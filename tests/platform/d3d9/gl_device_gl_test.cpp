/*
 * Draws small scenes through the Direct3D 9 interface on the gl backend and compares pixels read
 * back with colours worked out from Direct3D's rules, in many tests with a golden picture as well.
 * A typical test clears, begins a scene, calls UseClipSpace for the transforms and vertex format,
 * sets the states under test, draws quads and reads the picture with Frame. The fixture makes a
 * new device for each test, so states left set do not reach the next one. Objects a test creates
 * are unbound and released before the fixture lets go of the device. Pixels are masked with
 * 0xFFFFFF, which leaves alpha out of the comparison.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"
#include "support/temp_dir.h"

namespace {

using testsupport::MatchesGolden;

// Texel (x, y) is entry y * 4 + x. Green at (2, 2) and black at (3, 3) occur once each, so a
// mirrored or shifted picture differs from the right one.
constexpr uint32_t kChecker[16] = {
    0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFFFF,
    0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF, 0xFF000000,
};

// Clip coordinates of a Direct3D screen position: pixel centres sit on whole numbers, so a
// rectangle covering pixels [left, right) x [top, bottom) has its edges half a pixel before them.
float ClipX(float x) { return (x - 0.5f) / GlDeviceTest::kWidth * 2.0f - 1.0f; }
// Clip space runs upwards while screen rows run downwards, hence the subtraction from 1. Row 0
// gives 1.015625 and row 64 gives -0.984375; the half pixel is 1/64 in clip units.
float ClipY(float y) { return 1.0f - (y - 0.5f) / GlDeviceTest::kHeight * 2.0f; }

// The vertex format must be kColorVertexFvf, which UseClipSpace sets. Coordinates may lie outside
// the window, where the rest is clipped, and they are scaled by the window's size even while a
// target of another size is bound. The depth is the 0.5 that QuadVertices gives.
void DrawQuad(IDirect3DDevice9* device, int left, int top, int right, int bottom, D3DCOLOR color) {
    ColorVertex quad[6];
    QuadVertices(ClipX(left), ClipY(top), ClipX(right), ClipY(bottom), color, quad);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
}

TEST_F(GlDeviceTest, ClearColour) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF3366CC,
                             1.0f, 0),
              D3D_OK);
    // Two opposite corners are read, so a clear that reached part of the target would show.
    const testsupport::Image frame = Frame();
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.At(0, 0) & 0xFFFFFF, 0x3366CCu);
    EXPECT_EQ(frame.At(kWidth - 1, kHeight - 1) & 0xFFFFFF, 0x3366CCu);
    EXPECT_TRUE(MatchesGolden("clear", frame));
    // Presenting comes last, since D3DSWAPEFFECT_DISCARD leaves the back buffer's content
    // undefined afterwards.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Each quad is 36 x 48 pixels for 4 x 4 texels, so a texel covers 9 x 12 pixels. The first texel
// of the left quad therefore fills x 12 to 20 and y 8 to 19. The sampler keeps its default point
// filter, which makes the texel borders sharp enough to test to the pixel.
TEST_F(GlDeviceTest, TexturedQuadModulatedByVertexColour) {
    IDirect3DTexture9* texture = MakeTexture(4, 4, kChecker);
    ASSERT_NE(texture, nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Left half full colour, right half darkened by the vertex colour.
    DrawQuad(device_, 12, 8, 48, 56, 0xFFFFFFFF);
    DrawQuad(device_, 48, 8, 84, 56, 0xFF808080);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // Texel (0,0) is red and lands on the top-left of the left quad.
    EXPECT_EQ(frame.At(12, 8) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.At(20, 19) & 0xFFFFFF, 0xFF0000u) << "last pixel of the first texel";
    EXPECT_EQ(frame.At(21, 8) & 0xFFFFFF, 0x0000FFu) << "first pixel of the second texel";
    // One pixel left of the quad is still background; together with the pixel at 12 this pins the
    // left edge.
    EXPECT_EQ(frame.At(11, 8) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(frame.At(2, 2) & 0xFFFFFF, 0x202020u);
    EXPECT_TRUE(MatchesGolden("textured_modulate", frame));
    // The device holds a reference to a bound texture, so it is unbound before the test's own
    // reference goes.
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// The engine's blend factor codes 0-11 in the order of its table, as Direct3D states.
constexpr D3DBLEND kEngineBlendFactors[12] = {
    D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR};
// The engine's compare function codes 0-7.
constexpr D3DCMPFUNC kEngineCompareFunctions[8] = {D3DCMP_NEVER,        D3DCMP_LESS,    D3DCMP_EQUAL,
                                                   D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                                                   D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};

// Both operations take argument 1 alone, so whatever the second arguments hold has no effect.
// Alpha is selected too, because blending and the alpha test read the alpha that leaves the stage.
void DiffuseOnly(IDirect3DDevice9* device) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

// Top row: the source colour times each factor as source factor (destination factor zero).
// Bottom row: the background times each factor as destination factor (source factor zero).
TEST_F(GlDeviceTest, EveryBlendFactorOnBothSides) {
    // The three alphas differ (0x60 here, 0x80 in the source, 0x40 in the blend factor), so a
    // factor that takes the wrong one gives another colour. The target has to store alpha for the
    // destination alpha factors: code 6 in the top row gives red 0xE0 * 0x60 / 0xFF, about 0x54.
    const D3DCOLOR background = 0x60A050C0, source = 0x80E06020;
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_BLENDFACTOR, 0x40FF8010);
    // Twelve columns of 8 pixels fill the 96 pixel width. No two quads overlap, so each one blends
    // with the untouched clear colour and the order of drawing does not matter.
    for (int code = 0; code < 12; ++code) {
        device_->SetRenderState(D3DRS_SRCBLEND, kEngineBlendFactors[code]);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        DrawQuad(device_, code * 8, 0, code * 8 + 8, 32, source);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        device_->SetRenderState(D3DRS_DESTBLEND, kEngineBlendFactors[code]);
        DrawQuad(device_, code * 8, 32, code * 8 + 8, 64, source);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // Reads the middle of a cell of 8 x 32 pixels: code 10 in row 1 is pixel (84, 48).
    auto rgb = [&](int code, int row) { return frame.At(code * 8 + 4, row * 32 + 16) & 0xFFFFFF; };
    EXPECT_EQ(rgb(0, 0), 0x000000u);
    EXPECT_EQ(rgb(1, 0), 0xE06020u);
    EXPECT_EQ(rgb(1, 1), 0xA050C0u);
    EXPECT_EQ(rgb(0, 1), 0x000000u);
    // Source alpha 0x80 scales the source by about one half.
    EXPECT_NEAR(static_cast<int>(rgb(4, 0) >> 16), 0x70, 2);
    // The blend factor's green (0x80) scales the background's green (0x50).
    EXPECT_NEAR(static_cast<int>((rgb(10, 1) >> 8) & 0xFF), 0x28, 2);
    EXPECT_TRUE(MatchesGolden("blend_factors", frame));
}

// Rows: compare functions 0-7 against reference 0x80 over alpha rising from 0 (left) to 255.
// As the render system does, function 7 switches the test off.
TEST_F(GlDeviceTest, EveryAlphaTestFunction) {
    // The clear colour must not be white, because a white pixel is what counts as drawn below.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000040, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
    for (int code = 0; code < 8; ++code) {
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, code == 7 ? FALSE : TRUE);
        device_->SetRenderState(D3DRS_ALPHAFUNC, kEngineCompareFunctions[code]);
        ColorVertex quad[6];
        QuadVertices(ClipX(0), ClipY(code * 8), ClipX(kWidth), ClipY(code * 8 + 8), 0x00FFFFFF, quad);
        // The right-hand corners have u = 1 and get alpha 255, the left-hand ones keep 0. The
        // colour is white at both ends, so alpha is all that varies along the row. Blending is
        // off, and a pixel that passes is therefore fully white whatever its alpha.
        for (ColorVertex& v : quad)
            if (v.u > 0.5f) v.color = 0xFFFFFFFF;
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // Pixel 10 has an alpha of about 10.5 / 96 * 255 = 28 and pixel 90 about 240, well to either
    // side of the reference 128. Codes 2, 3 and 6 differ from others at or close to the reference
    // itself and are left to the golden picture.
    auto drawn = [&](int code, int x) { return (frame.At(x, code * 8 + 4) & 0xFFFFFF) == 0xFFFFFF; };
    EXPECT_FALSE(drawn(0, 10) || drawn(0, 90)) << "never";
    EXPECT_TRUE(drawn(1, 10) && !drawn(1, 90)) << "less";
    EXPECT_TRUE(!drawn(4, 10) && drawn(4, 90)) << "greater";
    EXPECT_TRUE(drawn(5, 10) && drawn(5, 90)) << "not equal";
    EXPECT_TRUE(drawn(7, 10) && drawn(7, 90)) << "off";
    EXPECT_TRUE(MatchesGolden("alpha_test", frame));
}

// Three quads, each texture A at stage 0 and a flat grey texture B at stage 1: ADD through a
// combiner, ADDSMOOTH through a generated fragment program, BLENDFACTORALPHA by the factor's alpha.
TEST_F(GlDeviceTest, TwoTextureStagesCombined) {
    // Rows of two texels: red and grey above, blue and white below. Stretched over 32 x 32 pixels,
    // the grey one covers the top right 16 x 16.
    const uint32_t a[4] = {0xFFFF0000, 0xFF808080, 0xFF0000FF, 0xFFFFFFFF};
    const uint32_t b[1] = {0xFF404040};
    IDirect3DTexture9* first = MakeTexture(2, 2, a);
    IDirect3DTexture9* second = MakeTexture(1, 1, b);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    device_->SetTexture(0, first);
    device_->SetTexture(1, second);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Stage 1 has texture B as its first argument and the result of stage 0 as its second. Vertex
    // colours are white, so stage 0 hands on texture A unchanged.
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    // Stage 1 reads coordinate set 1 by default, and ColorVertex carries one set, number 0.
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80000000);
    const D3DTEXTUREOP ops[3] = {D3DTOP_ADD, D3DTOP_ADDSMOOTH, D3DTOP_BLENDFACTORALPHA};
    for (int i = 0; i < 3; ++i) {
        // Stage 1 is off by default; giving it a colour operation is what switches it on.
        device_->SetTextureStageState(1, D3DTSS_COLOROP, ops[i]);
        DrawQuad(device_, i * 32, 16, i * 32 + 32, 48, 0xFFFFFFFF);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // The grey texel (top right of each quad): 0.50 with 0.25.
    auto grey = [&](int quad) { return static_cast<int>(frame.At(quad * 32 + 24, 24) & 0xFF); };
    // For the grey texel, ADD gives 0x80 + 0x40 = 0xC0. ADDSMOOTH takes off the product, about
    // 0x20, which leaves 0xA0. The blend weighs both by about one half: 0x20 + 0x40 = 0x60.
    EXPECT_NEAR(grey(0), 0xC0, 2) << "add";
    EXPECT_NEAR(grey(1), 0xA0, 2) << "add smooth: a + b - a * b";
    EXPECT_NEAR(grey(2), 0x60, 2) << "blend by the factor's alpha";
    EXPECT_TRUE(MatchesGolden("two_stages", frame));
    device_->SetTexture(0, nullptr);
    device_->SetTexture(1, nullptr);
    first->Release();
    second->Release();
}

// Returns the file's bytes with a zero byte after them. A file that cannot be opened yields that
// one byte, so the vector is not empty and no error is raised here; the callers notice it through
// the result of CreateVertexShader.
std::vector<char> ShaderCode() {
    std::ifstream file(testsupport::ContentDir() / "gpu_vs_sm.code", std::ios::binary);
    // The extra parentheses keep the line from being read as a function declaration.
    std::vector<char> code((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    code.push_back('\0');
    return code;
}

// The vertex declarations in both skinning tests repeat this layout by hand: position at byte 0,
// weight at 12, indices at 16, normal at 20 and texture coordinates at 32, with a stride of 40. A
// field added or moved here must be changed there too.
struct SkinnedVertex {
    float x, y, z;
    float weight;
    D3DCOLOR indices;
    float nx, ny, nz;
    float u, v;
};

// A strip whose left column follows bone 0, right column bone 1 (raised), middle half of each.
TEST_F(GlDeviceTest, MeshSkinnedByTheShaderWithTwoBones) {
    // The pointer below looks into this vector, so the vector must outlive both uses of it. The
    // shader and its constant table are made from the same bytes, which ties the constants' names
    // to the shader that is drawn with.
    const std::vector<char> code = ShaderCode();
    const auto* function = reinterpret_cast<const DWORD*>(code.data());
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(function, &shader), D3D_OK);
    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(function, &table), D3D_OK);
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                          {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                          {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                          {0, 32, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    // Indices bytes in stored order: bone 0 then bone 1.
    const D3DCOLOR bones01 = 0x00000100;
    // Three columns of two vertices, upper row first. The weight is bone 0's share and bone 1 has
    // the rest: 1.0 on the left, 0.5 in the middle, 0.0 on the right.
    const SkinnedVertex vertices[6] = {{-0.8f, 0.3f, 0.5f, 1.0f, bones01, 0, 0, -1, 0, 0},
                                       {0.0f, 0.3f, 0.5f, 0.5f, bones01, 0, 0, -1, 0.5f, 0},
                                       {0.8f, 0.3f, 0.5f, 0.0f, bones01, 0, 0, -1, 1, 0},
                                       {-0.8f, -0.3f, 0.5f, 1.0f, bones01, 0, 0, -1, 0, 1},
                                       {0.0f, -0.3f, 0.5f, 0.5f, bones01, 0, 0, -1, 0.5f, 1},
                                       {0.8f, -0.3f, 0.5f, 0.0f, bones01, 0, 0, -1, 1, 1}};
    // Two triangles between columns 0 and 1, then two between columns 1 and 2. The middle vertices
    // are shared, so the strip bends without a gap.
    const uint16_t indices[12] = {0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4};
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(
        device_->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr),
        D3D_OK);
    ASSERT_EQ(device_->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &ib, nullptr),
              D3D_OK);
    void* data = nullptr;
    // An offset and size of 0 lock the whole buffer.
    vb->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices, sizeof vertices);
    vb->Unlock();
    ib->Lock(0, 0, &data, 0);
    std::memcpy(data, indices, sizeof indices);
    ib->Unlock();
    const uint32_t checker[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    IDirect3DTexture9* texture = MakeTexture(2, 2, checker);

    // Depth is cleared as well, because this test leaves the depth test at its default, which is
    // on with an automatic depth surface. The strip at 0.5 then passes against 1.0.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF101010, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // UseClipSpace is not called: the shader does the transforming and the declaration takes the
    // place of the vertex format.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetVertexDeclaration(declaration);
    device_->SetStreamSource(0, vb, 0, sizeof(SkinnedVertex));
    device_->SetIndices(ib);
    device_->SetVertexShader(shader);
    D3DXMATRIX identity;
    // The brace list is assigned through the plain base structure.
    static_cast<D3DMATRIX&>(identity) = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    D3DXMATRIX palette[2] = {identity, identity};
    // Row 3 holds the translation, as vectors are rows in Direct3D. Moving up by 0.4 in clip space
    // is 0.4 * 32 = 12.8 pixels in a window 64 pixels high.
    palette[1].m[3][1] = 0.4f;
    table->SetMatrix(device_, table->GetConstantByName(nullptr, "mViewProj"), &identity);
    // The count passed here goes with the two matrices of the palette; the other skinning test
    // passes 1 for both.
    table->SetInt(device_, table->GetConstantByName(nullptr, "mInflNum"), 2);
    table->SetMatrixArray(device_, table->GetConstantByName(nullptr, "mWorldMatrixArray"), palette, 2);
    // Six vertices and four triangles, which use up the 12 indices.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 4), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    const uint32_t background = 0x101010;
    // At rest the strip covers about y 22 to 42. The raised end covers about 10 to 29, so pixel
    // (84, 14) is new ground and (84, 40) is given up. The first two checks ask just for something
    // other than the background, since the colour there depends on the texture.
    EXPECT_NE(frame.At(10, 32) & 0xFFFFFF, background) << "left end stays";
    EXPECT_NE(frame.At(84, 14) & 0xFFFFFF, background) << "right end is raised";
    EXPECT_EQ(frame.At(84, 40) & 0xFFFFFF, background) << "right end left its place";
    EXPECT_TRUE(MatchesGolden("skinned", frame));

    // The objects are unbound first, so that the releases below are not held up by references the
    // device keeps.
    device_->SetVertexShader(nullptr);
    device_->SetVertexDeclaration(nullptr);
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    device_->SetTexture(0, nullptr);
    texture->Release();
    vb->Release();
    ib->Release();
    declaration->Release();
    table->Release();
    shader->Release();
}

TEST_F(GlDeviceTest, ViewportSmallerThanTheWindow) {
    // The viewport still spans the window here, so this clear fills the whole target.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000080, 1.0f, 0);
    const D3DVIEWPORT9 viewport{16, 8, 48, 32, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
    // Clear is limited to the viewport, so the blue stays outside x 16 to 63 and y 8 to 39.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF008000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    // The middle half of the viewport, in its own clip space.
    ColorVertex quad[6];
    // ClipX and ClipY divide by the window's size and do not fit here. In a viewport of 48 x 32
    // half a pixel is 1/48 across and 1/32 down. The left edge comes to 16 + (0.5 - 1/48) * 24 =
    // 27.5, so pixel 28 is the first one covered; the right edge at 51.5 makes 51 the last.
    QuadVertices(-0.5f - 1.0f / 48, 0.5f + 1.0f / 32, 0.5f - 1.0f / 48, -0.5f + 1.0f / 32, 0xFFFFFFFF, quad);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // Pixels in pairs on either side of an edge, so a viewport off by one pixel fails.
    EXPECT_EQ(frame.At(15, 8) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(frame.At(16, 8) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(63, 39) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(64, 40) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(frame.At(28, 16) & 0xFFFFFF, 0xFFFFFFu) << "first pixel of the quad";
    EXPECT_EQ(frame.At(27, 16) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(51, 31) & 0xFFFFFF, 0xFFFFFFu) << "last pixel of the quad";
    EXPECT_EQ(frame.At(52, 31) & 0xFFFFFF, 0x008000u);
    EXPECT_TRUE(MatchesGolden("viewport", frame));
}

// Drawn into a texture, then the texture over the window: the texture's top-left is where the
// drawing's top-left was.
TEST_F(GlDeviceTest, RenderTargetTextureKeepsItsOrientation) {
    IDirect3DTexture9* target = nullptr;
    // Direct3D allows a render target in the default pool but not in the managed one.
    ASSERT_EQ(D3DXCreateTexture(device_, 32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                &target),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    IDirect3DSurface9* back = nullptr;
    target->GetSurfaceLevel(0, &surface);
    // Kept to switch back to the window later; the call adds a reference, released at the end.
    device_->GetRenderTarget(0, &back);
    // Setting a target also resets the viewport to the target's full size, here 32 x 32, and to
    // the window's when the back buffer returns.
    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    // (48, 32) is the middle of the 96 x 64 window, so in clip space the quad ends near (0, 0) and
    // fills texels 0 to 15 each way. The -100 reaches past the top left corner and is clipped.
    DrawQuad(device_, -100, -100, 48, 32, 0xFF0000FF);  // the target's top-left quarter (in window units)
    ASSERT_EQ(device_->SetRenderTarget(0, back), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Bound after the back buffer has returned, because a texture must not be read while it is
    // being drawn to.
    device_->SetTexture(0, target);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    DrawQuad(device_, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // OpenGL counts texture rows from the bottom, so a picture drawn into a texture can easily
    // come out upside down. Blue would then appear at the bottom left, where the third check asks
    // for red.
    EXPECT_EQ(frame.At(2, 2) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(frame.At(kWidth - 3, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.At(2, kHeight - 3) & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(MatchesGolden("render_target", frame));
    device_->SetTexture(0, nullptr);
    surface->Release();
    back->Release();
    target->Release();
}

// The state cache: a draw whose states did not change costs the draw call alone.
TEST_F(GlDeviceTest, UnchangedDrawCostsOneGlCall) {
    // The vertices lie in a buffer, so repeated draws have no new data to hand over. DrawQuad
    // passes its vertices with the call and would not suit this count.
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(sizeof(ColorVertex) * 6, 0, 0, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ColorVertex quad[6];
    QuadVertices(-0.5f, 0.5f, 0.5f, -0.5f, 0xFFFFFFFF, quad);
    void* data = nullptr;
    vb->Lock(0, 0, &data, 0);
    std::memcpy(data, quad, sizeof quad);
    vb->Unlock();
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    device_->SetStreamSource(0, vb, 0, sizeof(ColorVertex));
    // This draw carries the states set so far to GL and is left out of the count.
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    // glCalls is a running total, so the cost of a draw is the difference of two readings.
    const uint64_t before = platform::d3d9::GetDeviceStats(device_)->glCalls;
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->glCalls - before, 1u);
    // Setting a state to the value it has changes nothing either.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Both values are the Direct3D defaults, which nothing in this test has changed.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    const uint64_t again = platform::d3d9::GetDeviceStats(device_)->glCalls;
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->glCalls - again, 1u);
    // One changed state: its call and the draw.
    device_->SetRenderState(D3DRS_ALPHAREF, 0x40);
    // Read after the state was set, and the draw below still costs two calls: the state reaches GL
    // with the draw, not with SetRenderState.
    const uint64_t changed = platform::d3d9::GetDeviceStats(device_)->glCalls;
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->glCalls - changed, 2u);
    device_->EndScene();
    device_->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

// Sprites put texel centres on pixel centres: unscaled, texel (x, y) is exactly one pixel.
TEST_F(GlDeviceTest, SpriteTexelsLandOnPixels) {
    // UseClipSpace is missing on purpose: the sprite object brings its own transforms and vertex
    // format, in pixels.
    IDirect3DTexture9* texture = MakeTexture(4, 4, kChecker);
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    // As the overlay pass does after Begin.
    device_->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 1);
    // Point filters keep neighbouring texels from mixing, so the colours can be compared exactly.
    // Begin sets its own states, which is why the samplers are set after it.
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    const D3DXVECTOR3 first{10.0f, 8.0f, 0.0f};
    EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, &first, 0xFFFFFFFF), D3D_OK);
    D3DXMATRIX scaled;
    // Scales by 4 and then moves to (40, 8); the last row is the translation. It applies to the
    // sprites drawn after SetTransform, so the first one keeps its size.
    static_cast<D3DMATRIX&>(scaled) = {{{4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 1, 0}, {40, 8, 0, 1}}};
    sprite->SetTransform(&scaled);
    // Columns 2 and 3 of the texture. The cut-out starts at the sprite's own origin, so texel (2,
    // 0) lands on pixel (40, 8) and the sprite covers x 40 to 47 and y 8 to 23.
    const RECT right{2, 0, 4, 4};
    EXPECT_EQ(sprite->Draw(texture, &right, nullptr, nullptr, 0xFF808080), D3D_OK);
    // End sends out sprites still waiting in the batch, so it has to come before EndScene.
    EXPECT_EQ(sprite->End(), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(frame.At(10 + x, 8 + y) & 0xFFFFFF, kChecker[y * 4 + x] & 0xFFFFFF) << x << "," << y;
    // The pixel to the left of the unscaled sprite and the one to its right, which ends at x 13.
    EXPECT_EQ(frame.At(9, 8) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(frame.At(14, 11) & 0xFFFFFF, 0x202020u);
    // The scaled right half: texel (2, 2), green, darkened to half, covers pixels 40-43 x 16-19.
    EXPECT_EQ(frame.At(40, 16) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(43, 19) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(48, 8) & 0xFFFFFF, 0x202020u);
    EXPECT_TRUE(MatchesGolden("sprite", frame));
    device_->SetTexture(0, nullptr);
    sprite->Release();
    texture->Release();
}

// Linear table fog from 0 to 1 over white quads at depths 0.1, 0.4, 0.7 and 1.0, fog colour red.
TEST_F(GlDeviceTest, LinearFogByDepth) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF0000);
    // Table fog is worked out per pixel from depth; without a table mode the fog would come from
    // the vertices.
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    const float start = 0.0f, end = 1.0f;
    // The render state takes a DWORD that holds the bits of a float, so 1.0f goes in as
    // 0x3F800000, not as the integer 1.
    device_->SetRenderState(D3DRS_FOGSTART, *reinterpret_cast<const DWORD*>(&start));
    device_->SetRenderState(D3DRS_FOGEND, *reinterpret_cast<const DWORD*>(&end));
    const float depths[4] = {0.1f, 0.4f, 0.7f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        ColorVertex quad[6];
        QuadVertices(ClipX(i * 24), ClipY(16), ClipX(i * 24 + 24), ClipY(48), 0xFFFFFFFF, quad);
        // The factor keeps the last quad just in front of the far plane at 1.0.
        for (ColorVertex& v : quad) v.z = depths[i] * 0.999f;
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // The share of white left is (end - depth) / (end - start). At depth 0.1 that is about 0.9,
    // and 0.9 * 255 is 0xE6. White and the fog colour both have full red, so blue alone shows how
    // far the fog has gone.
    const int expected[4] = {0xE6, 0x99, 0x4D, 0x00};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((frame.At(i * 24 + 12, 32) >> 16) & 0xFF, 0xFFu);
        EXPECT_NEAR(static_cast<int>(frame.At(i * 24 + 12, 32) & 0xFF), expected[i], 3) << "quad " << i;
    }
    EXPECT_TRUE(MatchesGolden("fog", frame));
}

// The lost-device cycle on the gl backend: after Reset the device draws again, at the new size.
TEST_F(GlDeviceTest, DrawsAgainAfterReset) {
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    platform::d3d9::LoseDevices(1);
    // The order of these three calls matters. The first poll still reports a lost device and the
    // second, the same call, reports that it may be reset; Reset is due from then on.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS parameters{};
    // Half the window's size, given outright, and a different depth format: Reset has to build new
    // surfaces instead of keeping the old ones.
    parameters.BackBufferWidth = 48;
    parameters.BackBufferHeight = 32;
    parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window_;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(device_->Reset(&parameters), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // Reset puts the states back to their defaults, so the transforms, vertex format and stage
    // states are set anew.
    UseClipSpace();
    DiffuseOnly(device_);
    ColorVertex quad[6];
    // Given in clip space, since ClipX and ClipY assume the window's size. It covers the top left
    // quarter, 24 x 16 pixels.
    QuadVertices(-1.0f, 1.0f, 0.0f, 0.0f, 0xFF00FF00, quad);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    ASSERT_EQ(frame.width, 48);
    EXPECT_EQ(frame.At(5, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(frame.At(40, 25) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// The engine's texture operations 0-14 at stage 0 with the texture as first and the vertex colour
// as second argument, one column each, checked against the operations' formulas.
TEST_F(GlDeviceTest, EveryTextureOperation) {
    // The order must match that of the results array below, as one code indexes both.
    constexpr D3DTEXTUREOP kEngineOperations[15] = {
        D3DTOP_SELECTARG1,        D3DTOP_SELECTARG2,        D3DTOP_MODULATE,
        D3DTOP_MODULATE2X,        D3DTOP_MODULATE4X,        D3DTOP_ADD,
        D3DTOP_ADDSIGNED,         D3DTOP_ADDSMOOTH,         D3DTOP_SUBTRACT,
        D3DTOP_BLENDDIFFUSEALPHA, D3DTOP_BLENDTEXTUREALPHA, D3DTOP_BLENDCURRENTALPHA,
        D3DTOP_BLENDFACTORALPHA,  D3DTOP_DOTPRODUCT3,       D3DTOP_DISABLE};
    // The inputs are chosen so that the three channels and the three alphas differ, and a swapped
    // argument or alpha shows. The 1 x 1 texture makes each column one flat colour.
    const uint32_t texel = 0x99CC6633;    // alpha 0.6; 0.8, 0.4, 0.2
    const D3DCOLOR diffuse = 0x663380B3;  // alpha 0.4; 0.2, 0.5, 0.7
    const DWORD factor = 0xBF000000;      // alpha 0.75
    IDirect3DTexture9* texture = MakeTexture(1, 1, &texel);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    for (int code = 0; code < 15; ++code) {
        device_->SetTextureStageState(0, D3DTSS_COLOROP, kEngineOperations[code]);
        DrawQuad(device_, code * 6, 16, code * 6 + 6, 48, diffuse);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    const float t[3] = {0.8f, 0.4f, 0.2f}, d[3] = {0.2f, 0.5f, 0.7f};
    const float ta = 0.6f, da = 0.4f, fa = 0.75f;
    // Comes to 4 * (-0.09 + 0 - 0.06) = -0.6, so the clamp makes the expected value 0 in all three
    // channels.
    const float dot = 4.0f * ((t[0] - 0.5f) * (d[0] - 0.5f) + (t[1] - 0.5f) * (d[1] - 0.5f) +
                              (t[2] - 0.5f) * (d[2] - 0.5f));
    for (int code = 0; code < 15; ++code) {
        for (int c = 0; c < 3; ++c) {
            const float a = t[c], b = d[c];
            // At stage 0 the current colour is the vertex colour, so the blend by current alpha
            // has the same formula as the blend by diffuse alpha. A disabled stage 0 lets the
            // vertex colour through.
            const float results[15] = {a,
                                       b,
                                       a * b,
                                       2 * a * b,
                                       4 * a * b,
                                       a + b,
                                       a + b - 0.5f,
                                       a + b - a * b,
                                       a - b,
                                       a * da + b * (1 - da),
                                       a * ta + b * (1 - ta),
                                       a * da + b * (1 - da),
                                       a * fa + b * (1 - fa),
                                       dot,
                                       b};
            // Clamped to 0 to 1, then rounded to a byte. Code 3 in red is 2 * 0.8 * 0.2 = 0.32,
            // which gives 82; code 8 in blue is 0.2 - 0.7 and gives 0.
            const int expected = static_cast<int>(std::clamp(results[code], 0.0f, 1.0f) * 255.0f + 0.5f);
            // Channel 0 is red at bit 16, 1 is green at bit 8 and 2 is blue at bit 0.
            const int got = static_cast<int>((frame.At(code * 6 + 3, 32) >> (16 - 8 * c)) & 0xFF);
            EXPECT_NEAR(got, expected, 3) << "operation code " << code << ", channel " << c;
        }
    }
    EXPECT_TRUE(MatchesGolden("texture_operations", frame));
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// A DXT1 texture of one block: colour 0 red, colour 1 blue, the left half of the texels index 0
// and the right half index 1.
TEST_F(GlDeviceTest, CompressedTextureIsUploadedAsItIs) {
    IDirect3DTexture9* texture = nullptr;
    // Refused when the texture is created, so a caller can try another format at once.
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A16B16G16R16, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_NOTAVAILABLE)
        << "a format the backend cannot sample";
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // For compressed formats the pitch counts bytes in a row of blocks, not of texels. DXT1 stores
    // a block in 8 bytes, and 4 texels across make one block.
    EXPECT_EQ(locked.Pitch, 8) << "one row of 4x4 blocks";
    const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x50, 0x50, 0x50, 0x50};
    std::memcpy(locked.pBits, block, sizeof block);
    texture->UnlockRect(0);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Each texel becomes 24 pixels wide, so the halves meet at x 48; the two checks lie in the
    // outermost columns.
    DrawQuad(device_, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    EXPECT_EQ(frame.At(10, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.At(85, 30) & 0xFFFFFF, 0x0000FFu);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// Direct3D culls by the winding seen on the screen: counter-clockwise faces under D3DCULL_CCW.
TEST_F(GlDeviceTest, CullModesFollowTheScreenWinding) {
    // The second and third fields say whether the left and the right triangle are expected to be
    // visible.
    struct Case {
        D3DCULL mode;
        bool clockwiseShown, counterClockwiseShown;
    } const cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
    for (const Case& test : cases) {
        // Cleared in each round, or triangles from the round before would still be seen.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        UseClipSpace();
        DiffuseOnly(device_);
        // Set after UseClipSpace, which switches culling off.
        device_->SetRenderState(D3DRS_CULLMODE, test.mode);
        // Left: top-left, top-right, bottom-left is clockwise on screen. Right: the reverse order.
        ColorVertex triangles[6] = {
            {ClipX(4), ClipY(4), 0.5f, 0xFFFFFFFF, 0, 0},   {ClipX(40), ClipY(4), 0.5f, 0xFFFFFFFF, 0, 0},
            {ClipX(4), ClipY(40), 0.5f, 0xFFFFFFFF, 0, 0},  {ClipX(52), ClipY(4), 0.5f, 0xFFFFFFFF, 0, 0},
            {ClipX(52), ClipY(40), 0.5f, 0xFFFFFFFF, 0, 0}, {ClipX(88), ClipY(4), 0.5f, 0xFFFFFFFF, 0, 0}};
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, triangles, sizeof(ColorVertex)), D3D_OK);
        device_->EndScene();
        const testsupport::Image frame = Frame();
        // Both points lie 6 pixels in from their triangle's top left corner, clear of the slanted
        // side.
        EXPECT_EQ((frame.At(10, 10) & 0xFFFFFF) == 0xFFFFFF, test.clockwiseShown)
            << "cull mode " << test.mode;
        EXPECT_EQ((frame.At(58, 10) & 0xFFFFFF) == 0xFFFFFF, test.counterClockwiseShown)
            << "cull mode " << test.mode;
    }
}

// Depth runs 0 (near) to 1 (far): a nearer quad drawn later wins, a farther one loses, and with
// writes off a quad leaves the depth as it was.
TEST_F(GlDeviceTest, DepthTestUsesTheZeroToOneRange) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    // Set after UseClipSpace, which turns the depth test off.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    auto quadAt = [&](float z, D3DCOLOR color) {
        ColorVertex quad[6];
        QuadVertices(ClipX(0), ClipY(0), ClipX(kWidth), ClipY(kHeight), color, quad);
        for (ColorVertex& v : quad) v.z = z;
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    };
    quadAt(0.5f, 0xFFFF0000);
    quadAt(0.7f, 0xFF00FF00);  // behind: hidden
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    quadAt(0.05f, 0xFF0000FF);  // in front, but leaves the depth at 0.5
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // With the depth still at 0.5 this quad passes. Had the blue one written its 0.05, yellow
    // would fail and the pixel would stay blue.
    quadAt(0.3f, 0xFFFFFF00);  // in front of 0.5
    EXPECT_EQ(Frame().At(40, 30) & 0xFFFFFF, 0xFFFF00u);
    quadAt(0.001f, 0xFF00FFFF);
    // OpenGL's own depth range in clip space starts at -1, so a backend that did not convert the
    // range would show this quad in magenta.
    quadAt(-0.1f, 0xFFFF00FF);  // before the near plane: clipped
    device_->EndScene();
    EXPECT_EQ(Frame().At(40, 30) & 0xFFFFFF, 0x00FFFFu);
}

// Two devices on two windows each keep their own context and pictures.
TEST_F(GlDeviceTest, TwoDevicesKeepTheirOwnContexts) {
    SDL_Window* window = SDL_CreateWindow("second", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    // No size is given, so the back buffer takes the window's 32 x 32; there is no depth surface.
    D3DPRESENT_PARAMETERS parameters{};
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    IDirect3DDevice9* second = nullptr;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                 &second),
              D3D_OK);
    // The two devices are used in turn, with different colours. If a call went to the context used
    // last rather than to its own, the first picture would come out green.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    EXPECT_EQ(second->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Frame().At(5, 5) & 0xFFFFFF, 0xFF0000u);
    const testsupport::Image other = testsupport::ReadRenderTarget(second);
    ASSERT_EQ(other.width, 32);
    EXPECT_EQ(other.At(5, 5) & 0xFFFFFF, 0x00FF00u);
    second->Release();
    // The first device must go on working after the second has been released along with its
    // context.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Frame().At(5, 5) & 0xFFFFFF, 0x0000FFu);
    SDL_DestroyWindow(window);
}

// A two-coordinate texture transform takes its translation from the third row, as for the
// original's (u, v, 1) input: moving u by a quarter shifts the checker by one texel.
TEST_F(GlDeviceTest, TextureTransformOfTwoCoordinates) {
    IDirect3DTexture9* texture = MakeTexture(4, 4, kChecker);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // The third row moves u by 0.25 and v by 0.5, which is one texel across and two down in a
    // texture of four. Coordinates past 1 wrap round under the default addressing.
    D3DMATRIX shift{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0.25f, 0.5f, 1, 0}, {0, 0, 0, 1}}};
    device_->SetTransform(D3DTS_TEXTURE0, &shift);
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    DrawQuad(device_, 0, 0, 48, 48, 0xFFFFFFFF);
    // The matrix stays set; the flag alone turns the transform off for the second quad.
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    DrawQuad(device_, 48, 0, 96, 48, 0xFFFFFFFF);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // Texel (1, 2) at the top left of the moved quad, texel (0, 0) at the top left of the other.
    EXPECT_EQ(frame.At(2, 2) & 0xFFFFFF, kChecker[2 * 4 + 1] & 0xFFFFFF);
    // A texel covers 12 pixels here, so x 14 is in the second column: texel (1, 0) moved to (2,
    // 2), the single green one.
    EXPECT_EQ(frame.At(14, 2) & 0xFFFFFF, kChecker[2 * 4 + 2] & 0xFFFFFF);
    EXPECT_EQ(frame.At(50, 2) & 0xFFFFFF, kChecker[0] & 0xFFFFFF);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// The skinning shader linked with a generated fragment program (ADDSMOOTH has no combiner).
TEST_F(GlDeviceTest, SkinningShaderWithAGeneratedFragmentProgram) {
    const std::vector<char> code = ShaderCode();
    const auto* function = reinterpret_cast<const DWORD*>(code.data());
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(function, &shader), D3D_OK);
    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(function, &table), D3D_OK);
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                          {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                          {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                          {0, 32, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    // One triangle that reaches past the window and covers all of it, so the scene needs no clear
    // and the place of the pixel read is free. Weight 1 and index 0 tie the vertices fully to the
    // first matrix.
    const SkinnedVertex triangle[3] = {{-1, 1, 0.5f, 1, 0, 0, 0, -1, 0, 0},
                                       {3, 1, 0.5f, 1, 0, 0, 0, -1, 1, 0},
                                       {-1, -3, 0.5f, 1, 0, 0, 0, -1, 0, 1}};
    const uint32_t texel = 0xFF800000;
    IDirect3DTexture9* texture = MakeTexture(1, 1, &texel);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // The constant colour is the second argument of ADDSMOOTH, so no second texture is needed.
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF404040);
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device_->SetVertexDeclaration(declaration);
    device_->SetVertexShader(shader);
    D3DXMATRIX identity;
    static_cast<D3DMATRIX&>(identity) = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    table->SetMatrix(device_, table->GetConstantByName(nullptr, "mViewProj"), &identity);
    table->SetInt(device_, table->GetConstantByName(nullptr, "mInflNum"), 1);
    table->SetMatrixArray(device_, table->GetConstantByName(nullptr, "mWorldMatrixArray"), &identity, 1);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(SkinnedVertex)), D3D_OK);
    device_->EndScene();
    const uint32_t pixel = Frame().At(40, 30);
    // Red is 0x80 + 0x40 less their product of about 0x20, so 0xA0. Green is 0 in the texture,
    // which leaves the constant's 0x40.
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0xA0, 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 0x40, 2);
    device_->SetVertexShader(nullptr);
    device_->SetVertexDeclaration(nullptr);
    device_->SetTexture(0, nullptr);
    texture->Release();
    declaration->Release();
    table->Release();
    shader->Release();
}

}  // namespace
