#include <cstring>
#include <functional>
#include <vector>

#include "gl_device_fixture.h"
#include "platform/d3d9/gl/gl_headers.h"

namespace {

using testsupport::MatchesGolden;

TEST_F(GlDeviceTest, ClearColour) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF3366CC,
                             1.0f, 0),
              D3D_OK);
    const testsupport::Image frame = Frame();
    ASSERT_EQ(frame.width, kWidth);
    EXPECT_EQ(frame.At(0, 0) & 0xFFFFFF, 0x3366CCu);
    EXPECT_EQ(frame.At(kWidth - 1, kHeight - 1) & 0xFFFFFF, 0x3366CCu);
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/clear.png", frame));
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(GlDeviceTest, ViewportSmallerThanTheWindow) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000080, 1.0f, 0);
    const D3DVIEWPORT9 viewport{16, 8, 48, 32, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF008000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    // The middle half of the viewport, in its own clip space.
    ColorVertex quad[6];
    QuadVertices(-0.5f - 1.0f / 48, 0.5f + 1.0f / 32, 0.5f - 1.0f / 48, -0.5f + 1.0f / 32, 0xFFFFFFFF, quad);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    EXPECT_EQ(frame.At(15, 8) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(frame.At(16, 8) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(63, 39) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(64, 40) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(frame.At(28, 16) & 0xFFFFFF, 0xFFFFFFu) << "first pixel of the quad";
    EXPECT_EQ(frame.At(27, 16) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(frame.At(51, 31) & 0xFFFFFF, 0xFFFFFFu) << "last pixel of the quad";
    EXPECT_EQ(frame.At(52, 31) & 0xFFFFFF, 0x008000u);
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/viewport.png", frame));
}

// Direct3D culls by the winding seen on the screen: counter-clockwise faces under D3DCULL_CCW.
TEST_F(GlDeviceTest, CullModesFollowTheScreenWinding) {
    struct Case {
        D3DCULL mode;
        bool clockwiseShown, counterClockwiseShown;
    } const cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
    for (const Case& test : cases) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        UseClipSpace();
        DiffuseOnly(device_);
        device_->SetRenderState(D3DRS_CULLMODE, test.mode);
        // Left: top-left, top-right, bottom-left is clockwise on screen. Right: the reverse order.
        ColorVertex triangles[6] = {
            {ClipX(4), ClipY(4), 0.5f, 0xFFFFFFFF, 0, 0},   {ClipX(40), ClipY(4), 0.5f, 0xFFFFFFFF, 0, 0},
            {ClipX(4), ClipY(40), 0.5f, 0xFFFFFFFF, 0, 0},  {ClipX(52), ClipY(4), 0.5f, 0xFFFFFFFF, 0, 0},
            {ClipX(52), ClipY(40), 0.5f, 0xFFFFFFFF, 0, 0}, {ClipX(88), ClipY(4), 0.5f, 0xFFFFFFFF, 0, 0}};
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, triangles, sizeof(ColorVertex)), D3D_OK);
        device_->EndScene();
        const testsupport::Image frame = Frame();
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
    quadAt(0.3f, 0xFFFFFF00);  // in front of 0.5
    EXPECT_EQ(Frame().At(40, 30) & 0xFFFFFF, 0xFFFF00u);
    quadAt(0.001f, 0xFF00FFFF);
    quadAt(-0.1f, 0xFFFF00FF);  // before the near plane: clipped
    device_->EndScene();
    EXPECT_EQ(Frame().At(40, 30) & 0xFFFFFF, 0x00FFFFu);
}

// The lost-device cycle on the gl backend: after Reset the device draws again, at the new size.
TEST_F(GlDeviceTest, DrawsAgainAfterReset) {
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    platform::d3d9::LoseDevices(1);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS parameters{};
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
    UseClipSpace();
    DiffuseOnly(device_);
    ColorVertex quad[6];
    QuadVertices(-1.0f, 1.0f, 0.0f, 0.0f, 0xFF00FF00, quad);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(ColorVertex)), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    ASSERT_EQ(frame.width, 48);
    EXPECT_EQ(frame.At(5, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(frame.At(40, 25) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Two devices on two windows each keep their own context and pictures.
TEST_F(GlDeviceTest, TwoDevicesKeepTheirOwnContexts) {
    SDL_Window* window = SDL_CreateWindow("second", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    IDirect3DDevice9* second = nullptr;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                 &second),
              D3D_OK);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    EXPECT_EQ(second->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Frame().At(5, 5) & 0xFFFFFF, 0xFF0000u);
    const testsupport::Image other = testsupport::ReadRenderTarget(second);
    ASSERT_EQ(other.width, 32);
    EXPECT_EQ(other.At(5, 5) & 0xFFFFFF, 0x00FF00u);
    second->Release();
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Frame().At(5, 5) & 0xFFFFFF, 0x0000FFu);
    SDL_DestroyWindow(window);
}

// The state cache: draws whose states did not change cost no call of their own, and those in a
// row are made together by one; a state set to the value it has changes nothing, and a changed
// one costs its call and parts the draws on either side. The scene's end hands the draws over.
TEST_F(GlDeviceTest, UnchangedDrawsCostOneGlCallTogether) {
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(sizeof(ColorVertex) * 6, 0, 0, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ColorVertex quad[6];
    QuadVertices(-0.5f, 0.5f, 0.5f, -0.5f, 0xFFFFFFFF, quad);
    void* data = nullptr;
    vb->Lock(0, 0, &data, 0);
    std::memcpy(data, quad, sizeof quad);
    vb->Unlock();
    auto draw = [&] { ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK); };
    auto callsOf = [&](const std::function<void()>& commands) {
        const uint64_t before = platform::d3d9::GetDeviceStats(device_)->glCalls;
        EXPECT_EQ(device_->BeginScene(), D3D_OK);
        commands();
        EXPECT_EQ(device_->EndScene(), D3D_OK);
        return platform::d3d9::GetDeviceStats(device_)->glCalls - before;
    };
    UseClipSpace();
    device_->SetStreamSource(0, vb, 0, sizeof(ColorVertex));
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    callsOf(draw);
    EXPECT_EQ(callsOf([&] {
                  draw();
                  draw();
                  draw();
              }),
              1u);
    EXPECT_EQ(callsOf([&] {
                  draw();
                  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
                  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
                  draw();
              }),
              1u);
    EXPECT_EQ(callsOf([&] {
                  draw();
                  device_->SetRenderState(D3DRS_ALPHAREF, 0x40);
                  draw();
              }),
              3u);
    // With the alpha test off its reference is not handed over; back on, the one set meanwhile
    // comes with it.
    EXPECT_EQ(callsOf([&] {
                  device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
                  draw();
                  device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
                  draw();
              }),
              2u);
    EXPECT_EQ(callsOf([&] {
                  device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
                  draw();
              }),
              3u);
    device_->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

// Draws from the application's memory: where the driver keeps the stream buffer mapped, those in
// a row cost one call together, as draws from buffers do. A draw larger than what is left of the
// stream buffer gives it new storage while the draws before it still wait to be made: each still
// reads its own vertices.
TEST_F(GlDeviceTest, DrawsFromMemoryReadTheirOwnVerticesAcrossNewStreamStorage) {
    UseClipSpace();
    DiffuseOnly(device_);
    ColorVertex left[6], right[6];
    QuadVertices(-1.0f, 1.0f, 0.0f, -1.0f, 0xFFFF0000, left);
    QuadVertices(0.0f, 1.0f, 1.0f, -1.0f, 0xFF00FF00, right);
    // Zero-area triangles, more bytes than one stream buffer holds.
    std::vector<ColorVertex> filler(3 * 20000, ColorVertex{0.0f, 0.0f, 0.0f, 0xFF0000FF, 0.0f, 0.0f});
    auto fromMemory = [&](const ColorVertex* vertices, UINT triangles) {
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, vertices, sizeof(ColorVertex)),
                  D3D_OK);
    };
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    fromMemory(left, 2);
    fromMemory(filler.data(), static_cast<UINT>(filler.size() / 3));
    fromMemory(right, 2);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    EXPECT_EQ(frame.At(8, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.At(56, 20) & 0xFFFFFF, 0x00FF00u);

    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "GL_ARB_buffer_storage")) return;
    const uint64_t before = platform::d3d9::GetDeviceStats(device_)->glCalls;
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    for (int i = 0; i < 3; ++i) fromMemory(i % 2 ? right : left, 2);
    device_->EndScene();
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->glCalls - before, 1u);
}

// The stream buffer comes round to its start when full: the draws gathered before still read the
// vertices they were given, not those written over them, frame after frame.
TEST_F(GlDeviceTest, DrawsFromMemoryReadTheirOwnVerticesAsTheStreamComesRound) {
    UseClipSpace();
    DiffuseOnly(device_);
    ColorVertex left[6], right[6];
    QuadVertices(-1.0f, 1.0f, 0.0f, -1.0f, 0xFFFF0000, left);
    QuadVertices(0.0f, 1.0f, 1.0f, -1.0f, 0xFF00FF00, right);
    // Zero-area triangles, each run over half of what the stream buffer holds: the second goes
    // in over the first quad's vertices.
    std::vector<ColorVertex> filler(3 * 8000, ColorVertex{0.0f, 0.0f, 0.0f, 0xFF0000FF, 0.0f, 0.0f});
    auto fromMemory = [&](const ColorVertex* vertices, UINT triangles) {
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, vertices, sizeof(ColorVertex)),
                  D3D_OK);
    };
    for (int frame = 0; frame < 3; ++frame) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        fromMemory(left, 2);
        fromMemory(filler.data(), static_cast<UINT>(filler.size() / 3));
        fromMemory(filler.data(), static_cast<UINT>(filler.size() / 3));
        fromMemory(right, 2);
        device_->EndScene();
        const testsupport::Image image = Frame();
        EXPECT_EQ(image.At(8, 20) & 0xFFFFFF, 0xFF0000u) << frame;
        EXPECT_EQ(image.At(56, 20) & 0xFFFFFF, 0x00FF00u) << frame;
    }
}

// What is written through a lock reaches the next draw, also through a lock of the rest of the
// buffer from an offset (size 0).
TEST_F(GlDeviceTest, LockedWritesReachTheNextDraw) {
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(sizeof(ColorVertex) * 12, 0, 0, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ColorVertex quad[6];
    QuadVertices(-1.0f, 1.0f, 1.0f, -1.0f, 0xFFFFFFFF, quad);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(static_cast<uint8_t*>(data) + sizeof quad, quad, sizeof quad);
    vb->Unlock();
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    device_->SetStreamSource(0, vb, 0, sizeof(ColorVertex));
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 6, 2), D3D_OK);
    EXPECT_EQ(Frame().At(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    for (ColorVertex& v : quad) v.color = 0xFFFF0000;
    ASSERT_EQ(vb->Lock(sizeof quad, 0, &data, 0), D3D_OK);
    std::memcpy(data, quad, sizeof quad);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 6, 2), D3DERR_INVALIDCALL) << "still locked";
    vb->Unlock();
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 6, 2), D3D_OK);
    device_->EndScene();
    EXPECT_EQ(Frame().At(5, 5) & 0xFFFFFF, 0xFF0000u);
    device_->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

// The scissor rectangle keeps draws and clears inside it while its test is on.
TEST_F(GlDeviceTest, ScissorRectangleCutsDrawsAndClears) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    const RECT scissor{10, 20, 30, 40};
    ASSERT_EQ(device_->SetScissorRect(&scissor), D3D_OK);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    DrawQuad(device_, 20, 0, kWidth, kHeight, 0xFFFFFFFF);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    DrawQuad(device_, 60, 0, kWidth, 10, 0xFF00FF00);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    EXPECT_EQ(frame.At(10, 20) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(frame.At(29, 39) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(frame.At(20, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(frame.At(19, 20) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(frame.At(30, 20) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(frame.At(20, 40) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(frame.At(9, 25) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(frame.At(70, 5) & 0xFFFFFF, 0x00FF00u) << "test off again";
}

// Screen-space vertices land on the pixels they name, wherever the viewport sits.
TEST_F(GlDeviceTest, PreTransformedQuadCoversItsPixels) {
    struct ScreenVertex {
        float x, y, z, rhw;
        D3DCOLOR color;
    };
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000080, 1.0f, 0);
    const D3DVIEWPORT9 viewport{16, 8, 48, 32, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    DiffuseOnly(device_);
    ASSERT_EQ(device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
    // Pixels [20, 30) x [10, 20): centres sit on whole numbers, edges half a pixel before them.
    const ScreenVertex quad[4] = {{19.5f, 9.5f, 0.5f, 1.0f, 0xFFFF0000},
                                  {29.5f, 9.5f, 0.5f, 1.0f, 0xFFFF0000},
                                  {19.5f, 19.5f, 0.5f, 1.0f, 0xFFFF0000},
                                  {29.5f, 19.5f, 0.5f, 1.0f, 0xFFFF0000}};
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    EXPECT_EQ(frame.At(20, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.At(29, 19) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame.At(19, 10) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(frame.At(20, 9) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(frame.At(30, 19) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(frame.At(29, 20) & 0xFFFFFF, 0x000080u);

    // A transformed draw after it takes its own matrices again.
    UseClipSpace();
    device_->SetViewport(&viewport);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    DrawQuad(device_, 40, 30, 44, 34, 0xFF00FF00);
    device_->EndScene();
    const D3DVIEWPORT9 whole{0, 0, kWidth, kHeight, 0.0f, 1.0f};
    device_->SetViewport(&whole);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    DrawQuad(device_, 40, 30, 44, 34, 0xFF00FF00);
    device_->EndScene();
    EXPECT_EQ(Frame().At(40, 30) & 0xFFFFFF, 0x00FF00u);
}

// The checks compare the state cache with OpenGL after each draw: a state changed behind the
// cache's back is found at the next draw.
TEST_F(GlDeviceTest, StateChangedBehindTheCacheIsFound) {
    const struct {
        const char* name;
        void (*change)();
    } changes[] = {
        {"blend function", [] { glBlendFunc(GL_ONE, GL_ONE); }},
        {"combiner",
         [] {
             GLint active = 0;
             glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
             glActiveTexture(GL_TEXTURE0);
             glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
             glActiveTexture(static_cast<GLenum>(active));
         }},
        {"model-view matrix",
         [] {
             glMatrixMode(GL_MODELVIEW);
             glTranslatef(1.0f, 0.0f, 0.0f);
         }},
        {"draw framebuffer",
         [] {
             // Another than the device's, be that the window's (0) or one of its own.
             GLuint other = 0;
             glGenFramebuffers(1, &other);
             glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other);
         }},
        {"client array", [] { glEnableClientState(GL_NORMAL_ARRAY); }},
        {"clear colour", [] { glClearColor(0.5f, 0.5f, 0.5f, 0.5f); }},
    };
    UseClipSpace();
    DiffuseOnly(device_);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    for (const auto& change : changes) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        DrawQuad(device_, 0, 0, 8, 8, 0xFFFFFFFF);
        ASSERT_EQ(platform::d3d9::GlChecks().cacheMismatches, 0u) << change.name;
        change.change();
        DrawQuad(device_, 0, 0, 8, 8, 0xFFFFFFFF);
        device_->EndScene();
        EXPECT_GT(platform::d3d9::GlChecks().cacheMismatches, 0u) << change.name;
        // Put back what this test broke on purpose: a new device starts from what OpenGL has.
        device_->Release();
        device_ = nullptr;
        platform::d3d9::GlChecks() = {};
        ASSERT_EQ(MakeDevice(), D3D_OK);
        UseClipSpace();
        DiffuseOnly(device_);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }
}

}  // namespace
