/*
 * Draws textured quads and sprites through the Direct3D 9 device and checks the resulting pixels
 * against values worked out by hand. Most tests follow one path: create a texture, clear, begin
 * the scene, set clip space and stage states, draw, end the scene, then read the frame and
 * compare. Quads are placed in window pixels on a 96 by 64 frame, so the size of a texel on screen
 * follows from the quad's size. Several tests also compare the whole frame with a stored picture,
 * which catches changes outside the sampled pixels.
 */
#include <algorithm>
#include <cstring>

#include "gl_device_fixture.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/d3d9/device/texture_object.h"
#include "platform/d3dx9/d3dx9.h"

namespace {

using testsupport::MatchesGolden;

// Checks where texel borders fall and that the vertex colour scales the texture. The left quad is
// 36 by 48 pixels for 4 by 4 texels, so a texel covers 9 columns and 12 rows.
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
    // Modulating by 0x80 gives about half of each texel's colour. The pixel checks below sample
    // the left quad and the clear colour, so this half is covered by the stored picture.
    DrawQuad(device_, 48, 8, 84, 56, 0xFF808080);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // Texel (0,0) is red and lands on the top-left of the left quad.
    EXPECT_EQ(frame.At(12, 8) & 0xFFFFFF, 0xFF0000u);
    // The first texel spans columns 12 to 20 and rows 8 to 19, so this is its last pixel in both
    // directions. An error of half a pixel in the mapping would show here or in the next check.
    EXPECT_EQ(frame.At(20, 19) & 0xFFFFFF, 0xFF0000u) << "last pixel of the first texel";
    EXPECT_EQ(frame.At(21, 8) & 0xFFFFFF, 0x0000FFu) << "first pixel of the second texel";
    EXPECT_EQ(frame.At(11, 8) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(frame.At(2, 2) & 0xFFFFFF, 0x202020u);
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/textured_modulate.png", frame));
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// A texture handed to GL ahead of its first draw: the upload happens once, the texture bound for
// the draws in progress stays theirs, and content written after the preload still reaches the
// draw.
TEST_F(GlDeviceTest, APreloadedTextureUploadsOnceAndLeavesTheBoundOneDrawn) {
    const uint32_t green[16] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00,
                                0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00,
                                0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    IDirect3DTexture9* drawn = MakeTexture(4, 4, green);
    IDirect3DTexture9* preloaded = MakeTexture(4, 4, kChecker);
    ASSERT_TRUE(drawn != nullptr && preloaded != nullptr);
    // Reads the device's running count of OpenGL calls afresh each time, so that two readings
    // around an operation show whether it reached OpenGL.
    const auto glCalls = [&] { return platform::d3d9::GetDeviceStats(device_)->glCalls; };
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    device_->SetTexture(0, drawn);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    DrawQuad(device_, 4, 8, 28, 56, 0xFFFFFFFF);

    uint64_t before = glCalls();
    platform::d3d9::PreloadTexture(preloaded);
    EXPECT_GT(glCalls(), before) << "the upload happens now";
    before = glCalls();
    platform::d3d9::PreloadTexture(preloaded);
    EXPECT_EQ(glCalls(), before) << "unchanged content goes up once";
    // A null texture has to be accepted; nothing is checked but that the call returns.
    platform::d3d9::PreloadTexture(nullptr);

    // No SetTexture comes before this draw on purpose. If the preload had left its own texture
    // bound in OpenGL, the quad would show the checker instead of green.
    DrawQuad(device_, 36, 8, 60, 56, 0xFFFFFFFF);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(preloaded->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Changes texel (0, 0) after the upload. The lock and unlock have to make the texture count as
    // changed, or the draw below would show the old colour.
    static_cast<uint32_t*>(locked.pBits)[0] = 0xFFFFFF00;
    preloaded->UnlockRect(0);
    device_->SetTexture(0, preloaded);
    DrawQuad(device_, 68, 8, 92, 56, 0xFFFFFFFF);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    EXPECT_EQ(frame.At(8, 12) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(frame.At(40, 12) & 0xFFFFFF, 0x00FF00u) << "the draw after the preload kept its texture";
    EXPECT_EQ(frame.At(70, 10) & 0xFFFFFF, 0xFFFF00u) << "the texel written after the preload";
    // The quad is 24 pixels wide, 6 per texel, so column 90 lies in the fourth texel. It still has
    // its checker colour, which shows that the rest of the content outlived the partial write.
    EXPECT_EQ(frame.At(90, 10) & 0xFFFFFF, 0x0000FFu);
    device_->SetTexture(0, nullptr);
    drawn->Release();
    preloaded->Release();
}

// Three quads, each texture A at stage 0 and a flat grey texture B at stage 1: ADD through a
// combiner, ADDSMOOTH through a generated fragment program, BLENDFACTORALPHA by the factor's alpha.
TEST_F(GlDeviceTest, TwoTextureStagesCombined) {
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
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // Stage 1 passes on the alpha of stage 0, so that its colour operation is the only thing that
    // differs between the three quads.
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    // Stage 1 would use coordinate set 1 by default; this makes both stages sample with set 0.
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    // Only the alpha matters here: 0x80 is about one half, the weight used by BLENDFACTORALPHA.
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80000000);
    const D3DTEXTUREOP ops[3] = {D3DTOP_ADD, D3DTOP_ADDSMOOTH, D3DTOP_BLENDFACTORALPHA};
    for (int i = 0; i < 3; ++i) {
        // The state is changed between draws in one scene, so each draw has to pick up the
        // operation set just before it.
        device_->SetTextureStageState(1, D3DTSS_COLOROP, ops[i]);
        DrawQuad(device_, i * 32, 16, i * 32 + 32, 48, 0xFFFFFFFF);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // The grey texel (top right of each quad): 0.50 with 0.25.
    auto grey = [&](int quad) { return static_cast<int>(frame.At(quad * 32 + 24, 24) & 0xFF); };
    // 0x80 + 0x40 = 0xC0, with no clamping.
    EXPECT_NEAR(grey(0), 0xC0, 2) << "add";
    EXPECT_NEAR(grey(1), 0xA0, 2) << "add smooth: a + b - a * b";
    // Argument 1 is the second texture and argument 2 the result of stage 0: 0x40 * 0.5 + 0x80 *
    // 0.5 = 0x60.
    EXPECT_NEAR(grey(2), 0x60, 2) << "blend by the factor's alpha";
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/two_stages.png", frame));
    device_->SetTexture(0, nullptr);
    device_->SetTexture(1, nullptr);
    first->Release();
    second->Release();
}

// The engine's texture operations 0-14 at stage 0 with the texture as first and the vertex colour
// as second argument, one column each, checked against the operations' formulas.
TEST_F(GlDeviceTest, EveryTextureOperation) {
    // The position in this array is the operation code. It picks the column on screen and the
    // entry of results below, so all three have to keep the same order.
    constexpr D3DTEXTUREOP kEngineOperations[15] = {
        D3DTOP_SELECTARG1,        D3DTOP_SELECTARG2,        D3DTOP_MODULATE,
        D3DTOP_MODULATE2X,        D3DTOP_MODULATE4X,        D3DTOP_ADD,
        D3DTOP_ADDSIGNED,         D3DTOP_ADDSMOOTH,         D3DTOP_SUBTRACT,
        D3DTOP_BLENDDIFFUSEALPHA, D3DTOP_BLENDTEXTUREALPHA, D3DTOP_BLENDCURRENTALPHA,
        D3DTOP_BLENDFACTORALPHA,  D3DTOP_DOTPRODUCT3,       D3DTOP_DISABLE};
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
        // Columns are 6 pixels wide, so the fifteen take up 90 of the 96 pixels.
        DrawQuad(device_, code * 6, 16, code * 6 + 6, 48, diffuse);
    }
    device_->EndScene();
    const testsupport::Image frame = Frame();
    const float t[3] = {0.8f, 0.4f, 0.2f}, d[3] = {0.2f, 0.5f, 0.7f};
    const float ta = 0.6f, da = 0.4f, fa = 0.75f;
    // The dot product gives one value for all three channels. Here it is 4 * (0.3 * -0.3 + -0.1 *
    // 0 + -0.3 * 0.2) = -0.6, which the clamp below turns into black.
    const float dot = 4.0f * ((t[0] - 0.5f) * (d[0] - 0.5f) + (t[1] - 0.5f) * (d[1] - 0.5f) +
                              (t[2] - 0.5f) * (d[2] - 0.5f));
    for (int code = 0; code < 15; ++code) {
        for (int c = 0; c < 3; ++c) {
            const float a = t[c], b = d[c];
            // At stage 0 the current colour is the vertex colour, so BLENDCURRENTALPHA has the
            // same formula as BLENDDIFFUSEALPHA. DISABLE leaves the vertex colour as it is, hence
            // b in the last place.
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
            // The clamp matters for several entries: SUBTRACT in blue is 0.2 - 0.7 and becomes 0,
            // while ADD in red is exactly 1. Adding 0.5 rounds to the nearest byte.
            const int expected = static_cast<int>(std::clamp(results[code], 0.0f, 1.0f) * 255.0f + 0.5f);
            // The sample is taken in the middle of the column, away from its neighbours. The shift
            // is 16, 8 and 0 for red, green and blue.
            const int got = static_cast<int>((frame.At(code * 6 + 3, 32) >> (16 - 8 * c)) & 0xFF);
            // The tolerance covers 8-bit rounding: 0x80 is really 0.502, not 0.5, and operations
            // such as MODULATE4X enlarge that difference.
            EXPECT_NEAR(got, expected, 3) << "operation code " << code << ", channel " << c;
        }
    }
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/texture_operations.png", frame));
    device_->SetTexture(0, nullptr);
    texture->Release();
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
    // The third row adds 0.25 to u and 0.5 to v, one texel across and two down on a 4 by 4
    // texture. The fourth row, where a position's translation would stand, has no part in a
    // two-coordinate transform.
    D3DMATRIX shift{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0.25f, 0.5f, 1, 0}, {0, 0, 0, 1}}};
    device_->SetTransform(D3DTS_TEXTURE0, &shift);
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    DrawQuad(device_, 0, 0, 48, 48, 0xFFFFFFFF);
    // The matrix stays set and only the flag goes back, so the second quad shows that a disabled
    // transform is ignored.
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    DrawQuad(device_, 48, 0, 96, 48, 0xFFFFFFFF);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // Texel (1, 2) at the top left of the moved quad, texel (0, 0) at the top left of the other.
    EXPECT_EQ(frame.At(2, 2) & 0xFFFFFF, kChecker[2 * 4 + 1] & 0xFFFFFF);
    // A texel is 12 pixels wide, so column 14 is in the second one: u moves on to texel (2, 2),
    // still in the shifted row.
    EXPECT_EQ(frame.At(14, 2) & 0xFFFFFF, kChecker[2 * 4 + 2] & 0xFFFFFF);
    EXPECT_EQ(frame.At(50, 2) & 0xFFFFFF, kChecker[0] & 0xFFFFFF);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// A DXT1 texture of one block: colour 0 red, colour 1 blue, the left half of the texels index 0
// and the right half index 1.
TEST_F(GlDeviceTest, CompressedTextureIsUploadedAsItIs) {
    IDirect3DTexture9* texture = nullptr;
    // An unsupported format has to be refused at creation, so that a caller can fall back to
    // another one instead of finding out at the draw.
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A16B16G16R16, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_NOTAVAILABLE)
        << "a format the backend cannot sample";
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // A DXT1 block takes 8 bytes for 4 by 4 texels. For block formats the pitch counts a row of
    // blocks, not a row of texels, so this one row is the whole texture.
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
    DrawQuad(device_, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // Both samples lie well inside their halves, away from the border at column 48 where the two
    // colours meet.
    EXPECT_EQ(frame.At(10, 30) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.At(85, 30) & 0xFFFFFF, 0x0000FFu);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// Drawn into a texture, then the texture over the window: the texture's top-left is where the
// drawing's top-left was.
TEST_F(GlDeviceTest, RenderTargetTextureKeepsItsOrientation) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device_, 32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                &target),
              D3D_OK);
    // GetSurfaceLevel and GetRenderTarget each hand out a reference, so both surfaces are released
    // at the end along with the texture.
    IDirect3DSurface9* surface = nullptr;
    IDirect3DSurface9* back = nullptr;
    target->GetSurfaceLevel(0, &surface);
    device_->GetRenderTarget(0, &back);
    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    // Window units are turned into clip space, so (48, 32) is the centre of any target, here pixel
    // (16, 16) of 32 by 32. Starting at -100 runs past the edges, so no red is left along them.
    DrawQuad(device_, -100, -100, 48, 32, 0xFF0000FF);  // the target's top-left quarter (in window units)
    // The target has to be taken off the device before its texture is sampled; reading a texture
    // while drawing into it has no defined result.
    ASSERT_EQ(device_->SetRenderTarget(0, back), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, target);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    DrawQuad(device_, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    // OpenGL puts the origin of a framebuffer at the bottom left. If the picture came back upside
    // down, blue would be at the bottom left and this pixel would be red.
    EXPECT_EQ(frame.At(2, 2) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(frame.At(kWidth - 3, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.At(2, kHeight - 3) & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/render_target.png", frame));
    device_->SetTexture(0, nullptr);
    surface->Release();
    back->Release();
    target->Release();
}

// Sprites put texel centres on pixel centres: unscaled, texel (x, y) is exactly one pixel.
TEST_F(GlDeviceTest, SpriteTexelsLandOnPixels) {
    IDirect3DTexture9* texture = MakeTexture(4, 4, kChecker);
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    // As the overlay pass does after Begin.
    device_->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 1);
    // Point filtering gives each pixel the colour of a single texel, which the exact comparisons
    // below need; a linear filter would blend neighbours in the enlarged sprite.
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    const D3DXVECTOR3 first{10.0f, 8.0f, 0.0f};
    EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, &first, 0xFFFFFFFF), D3D_OK);
    D3DXMATRIX scaled;
    static_cast<D3DMATRIX&>(scaled) = {{{4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 1, 0}, {40, 8, 0, 1}}};
    // The new transform applies to the draws that follow. The first sprite has to keep its place
    // and size even though End comes later.
    sprite->SetTransform(&scaled);
    // The rectangle is left, top, right, bottom: columns 2 and 3 over all four rows. At four times
    // the size, moved to (40, 8), it covers columns 40 to 47 and rows 8 to 23.
    const RECT right{2, 0, 4, 4};
    EXPECT_EQ(sprite->Draw(texture, &right, nullptr, nullptr, 0xFF808080), D3D_OK);
    EXPECT_EQ(sprite->End(), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(frame.At(10 + x, 8 + y) & 0xFFFFFF, kChecker[y * 4 + x] & 0xFFFFFF) << x << "," << y;
    // This pixel and the next lie just outside the unscaled sprite, which covers columns 10 to 13
    // and rows 8 to 11, so a sprite one pixel too wide or misplaced fails here.
    EXPECT_EQ(frame.At(9, 8) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(frame.At(14, 11) & 0xFFFFFF, 0x202020u);
    // The scaled right half: texel (2, 2), green, darkened to half, covers pixels 40-43 x 16-19.
    EXPECT_EQ(frame.At(40, 16) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(43, 19) & 0xFFFFFF, 0x008000u);
    // The first column past the right edge of the enlarged sprite still shows the clear colour.
    EXPECT_EQ(frame.At(48, 8) & 0xFFFFFF, 0x202020u);
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/sprite.png", frame));
    device_->SetTexture(0, nullptr);
    sprite->Release();
    texture->Release();
}

// StretchRect scales the back buffer into a smaller render-target texture, top still on top.
TEST_F(GlDeviceTest, StretchRectScalesIntoATexture) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(24, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
              D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    const D3DRECT top{0, 0, kWidth, kHeight / 2};
    // Clearing just the upper rectangle puts red over blue, which gives a picture with a known top
    // without any drawing.
    device_->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* level = nullptr;
    device_->GetRenderTarget(0, &back);
    target->GetSurfaceLevel(0, &level);
    ASSERT_EQ(device_->StretchRect(back, nullptr, level, nullptr, D3DTEXF_LINEAR), D3D_OK);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData copies without scaling or conversion, so the system memory surface needs
    // the same size and format as the level it reads.
    ASSERT_EQ(
        device_->CreateOffscreenPlainSurface(24, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
        D3D_OK);
    ASSERT_EQ(device_->GetRenderTargetData(level, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Rows are stepped by the pitch, which may be larger than 24 * 4 bytes. The pointer is valid
    // only until UnlockRect, so the lambda must not be used after it.
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                  y * locked.Pitch + x * 4);
    };
    // The 64 rows shrink to 16, with the colour border at row 8. Rows 2 and 13 are far enough from
    // it that linear filtering does not mix the colours, and a flipped copy would swap the two
    // results.
    EXPECT_EQ(pixel(12, 2) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixel(12, 13) & 0xFFFFFF, 0x0000FFu);
    copy->UnlockRect();
    copy->Release();
    level->Release();
    back->Release();
    target->Release();
}

}  // namespace
