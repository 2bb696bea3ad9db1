#include <bit>

#include "gl_device_fixture.h"

namespace {

using testsupport::MatchesGolden;

// The engine's blend factor codes 0-11 in the order of its table, as Direct3D states.
constexpr D3DBLEND kEngineBlendFactors[12] = {
    D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
    D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR};
// The engine's compare function codes 0-7.
constexpr D3DCMPFUNC kEngineCompareFunctions[8] = {D3DCMP_NEVER,        D3DCMP_LESS,    D3DCMP_EQUAL,
                                                   D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                                                   D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};

// Top row: the source colour times each factor as source factor (destination factor zero).
// Bottom row: the background times each factor as destination factor (source factor zero).
TEST_F(GlDeviceTest, EveryBlendFactorOnBothSides) {
    const D3DCOLOR background = 0x60A050C0, source = 0x80E06020;
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_BLENDFACTOR, 0x40FF8010);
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
    auto rgb = [&](int code, int row) { return frame.At(code * 8 + 4, row * 32 + 16) & 0xFFFFFF; };
    EXPECT_EQ(rgb(0, 0), 0x000000u);
    EXPECT_EQ(rgb(1, 0), 0xE06020u);
    EXPECT_EQ(rgb(1, 1), 0xA050C0u);
    EXPECT_EQ(rgb(0, 1), 0x000000u);
    // Source alpha 0x80 scales the source by about one half.
    EXPECT_NEAR(static_cast<int>(rgb(4, 0) >> 16), 0x70, 2);
    // The blend factor's green (0x80) scales the background's green (0x50).
    EXPECT_NEAR(static_cast<int>((rgb(10, 1) >> 8) & 0xFF), 0x28, 2);
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/blend_factors.png", frame));
}

// Rows: compare functions 0-7 against reference 0x80 over alpha rising from 0 (left) to 255.
// As the render system does, function 7 switches the test off.
TEST_F(GlDeviceTest, EveryAlphaTestFunction) {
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
        for (ColorVertex& v : quad)
            if (v.u > 0.5f) v.color = 0xFFFFFFFF;
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    auto drawn = [&](int code, int x) { return (frame.At(x, code * 8 + 4) & 0xFFFFFF) == 0xFFFFFF; };
    EXPECT_FALSE(drawn(0, 10) || drawn(0, 90)) << "never";
    EXPECT_TRUE(drawn(1, 10) && !drawn(1, 90)) << "less";
    EXPECT_TRUE(!drawn(4, 10) && drawn(4, 90)) << "greater";
    EXPECT_TRUE(drawn(5, 10) && drawn(5, 90)) << "not equal";
    EXPECT_TRUE(drawn(7, 10) && drawn(7, 90)) << "off";
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/alpha_test.png", frame));
}

// Linear table fog from 0 to 1 over white quads at depths 0.1, 0.4, 0.7 and 1.0, fog colour red.
TEST_F(GlDeviceTest, LinearFogByDepth) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF0000);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    const float start = 0.0f, end = 1.0f;
    device_->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(start));
    device_->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(end));
    const float depths[4] = {0.1f, 0.4f, 0.7f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        ColorVertex quad[6];
        QuadVertices(ClipX(i * 24), ClipY(16), ClipX(i * 24 + 24), ClipY(48), 0xFFFFFFFF, quad);
        for (ColorVertex& v : quad) v.z = depths[i] * 0.999f;
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    const int expected[4] = {0xE6, 0x99, 0x4D, 0x00};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((frame.At(i * 24 + 12, 32) >> 16) & 0xFF, 0xFFu);
        EXPECT_NEAR(static_cast<int>(frame.At(i * 24 + 12, 32) & 0xFF), expected[i], 3) << "quad " << i;
    }
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/fog.png", frame));
}

}  // namespace
