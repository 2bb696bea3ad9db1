// A frame equal to the one the window shows reaches neither OpenGL nor the window, yet reads back
// whole; any change that reaches the pixels is drawn and shown.
#include <cstring>
#include <functional>
#include <string>

#include "gl_device_fixture.h"

namespace {

using platform::d3d9::GetDeviceStats;

const char kTintShader[] =
    "#version 120\n"
    "uniform vec4 tint;\n"
    "void main() {\n"
    "    gl_Position = gl_Vertex;\n"
    "    gl_FrontColor = tint;\n"
    "}\n";

// What one frame of the scene draws; each case of the table changes one thing of it.
struct Scene {
    IDirect3DTexture9* texture = nullptr;
    IDirect3DVertexShader9* shader = nullptr;
    float tint[4] = {0.0f, 0.5f, 1.0f, 1.0f};
    DWORD colorWrite = 0xF;
    D3DVIEWPORT9 viewport{0, 0, GlDeviceTest::kWidth, GlDeviceTest::kHeight, 0.0f, 1.0f};
    int quadLeft = 40;
    int quads = 2;  // plain quads after the textured one
};

class FrameHoldTest : public GlDeviceTest {
public:
    using GlDeviceTest::device_;
    using GlDeviceTest::MakeTexture;

protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        scene_.texture = MakeTexture(4, 4, kChecker);
        const auto* function = reinterpret_cast<const DWORD*>(kTintShader);
        ASSERT_EQ(device_->CreateVertexShader(function, &scene_.shader), D3D_OK);
    }
    void TearDown() override {
        if (scene_.texture) scene_.texture->Release();
        if (scene_.shader) scene_.shader->Release();
        GlDeviceTest::TearDown();
    }

public:
    void Draw(const Scene& scene) {
        UseClipSpace();
        // The clear covers the viewport: the whole target, so that the frame is its commands alone.
        const D3DVIEWPORT9 whole{0, 0, kWidth, kHeight, 0.0f, 1.0f};
        device_->SetViewport(&whole);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF203040, 1.0f,
                       0);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->SetViewport(&scene.viewport);
        device_->SetTexture(0, scene.texture);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        DrawQuad(device_, 4, 4, 36, 36, 0xFFFFFFFF);
        DiffuseOnly(device_);
        device_->SetRenderState(D3DRS_COLORWRITEENABLE, scene.colorWrite);
        for (int i = 0; i < scene.quads; ++i)
            DrawQuad(device_, scene.quadLeft + i * 12, 8 + i * 4, scene.quadLeft + i * 12 + 10, 40 + i * 4,
                     0xFFFFC080);
        device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        device_->SetVertexShader(scene.shader);
        device_->SetVertexShaderConstantF(0, scene.tint, 1);
        DrawQuad(device_, 70, 44, 90, 60, 0xFFFFFFFF);
        device_->SetVertexShader(nullptr);
        device_->EndScene();
    }
    // Draws and presents the scene; answers whether the present drew and swapped it. The first
    // frame of a test starts from the device's defaults, the next from what a frame leaves: only
    // from the second on are two frames of one scene alike.
    bool Shown(const Scene& scene) {
        const uint64_t before = GetDeviceStats(device_)->presentsUnchanged;
        Draw(scene);
        EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        return GetDeviceStats(device_)->presentsUnchanged == before;
    }
    uint64_t GlCalls() const { return GetDeviceStats(device_)->glCalls; }
    static uint32_t At(const testsupport::Image& image, int x, int y) {
        return image.pixels[size_t(y) * kWidth + x] & 0xFFFFFF;
    }
    static void WriteTexels(IDirect3DTexture9* texture, uint32_t argb) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &argb, 4);
        texture->UnlockRect(0);
    }

protected:
    Scene scene_;
};

TEST_F(FrameHoldTest, AnUnchangedFrameIsNotDrawnYetReadsBackWhole) {
    ASSERT_TRUE(Shown(scene_));
    Shown(scene_);
    const testsupport::Image first = Frame();
    ASSERT_EQ(first.pixels.size(), size_t(kWidth) * kHeight);

    const uint64_t calls = GlCalls();
    EXPECT_FALSE(Shown(scene_));
    EXPECT_EQ(GlCalls(), calls) << "an unchanged frame reached OpenGL";
    const testsupport::Image skipped = Frame();
    EXPECT_EQ(skipped.pixels, first.pixels);

    // Read before Present: the held commands run first; the frame is still not shown again.
    Draw(scene_);
    const testsupport::Image held = Frame();
    EXPECT_EQ(held.pixels, first.pixels);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(GetDeviceStats(device_)->presentsUnchanged, 2u);
}

TEST_F(FrameHoldTest, EveryChangeThatReachesThePixelsIsShown) {
    const struct {
        const char* name;
        std::function<void(FrameHoldTest&, Scene&)> change;
    } cases[] = {
        {"a render state (red only written)", [](FrameHoldTest&, Scene& s) { s.colorWrite = 0x1; }},
        {"new texels through a lock",
         [](FrameHoldTest& t, Scene& s) { t.WriteTexels(s.texture, 0xFF00FF00); }},
        {"a shader constant", [](FrameHoldTest&, Scene& s) { s.tint[0] = 1.0f; }},
        {"a vertex drawn from memory", [](FrameHoldTest&, Scene& s) { s.quadLeft += 2; }},
        {"the viewport", [](FrameHoldTest&, Scene& s) { s.viewport.Width -= 16; }},
        {"one draw more", [](FrameHoldTest&, Scene& s) { s.quads = 3; }},
        {"one draw fewer", [](FrameHoldTest&, Scene& s) { s.quads = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene = scene_;
        scene.texture = MakeTexture(4, 4, kChecker);
        Shown(scene);
        Shown(scene);
        const testsupport::Image before = Frame();
        ASSERT_FALSE(Shown(scene));
        c.change(*this, scene);
        EXPECT_TRUE(Shown(scene));
        EXPECT_NE(Frame().pixels, before.pixels) << "the change does not reach the pixels";
        // Once a frame has started from what the changed one leaves, the changed frame is the one
        // shown.
        Shown(scene);
        EXPECT_FALSE(Shown(scene));
        scene.texture->Release();
    }
}

// Writing a texture that held commands read runs them first: they draw with the old texels.
TEST_F(FrameHoldTest, AHeldCommandDrawsWithTheContentItWasGiven) {
    WriteTexels(scene_.texture, 0xFFFF0000);
    auto frame = [&](bool rewrite) {
        UseClipSpace();
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f,
                       0);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->SetTexture(0, scene_.texture);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        DrawQuad(device_, 0, 0, 40, 40, 0xFFFFFFFF);
        if (rewrite) WriteTexels(scene_.texture, 0xFF0000FF);
        DrawQuad(device_, 50, 0, 90, 40, 0xFFFFFFFF);
        device_->EndScene();
        EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    };
    frame(false);
    frame(false);
    const uint64_t unchanged = GetDeviceStats(device_)->presentsUnchanged;
    frame(false);
    ASSERT_EQ(GetDeviceStats(device_)->presentsUnchanged, unchanged + 1);
    frame(true);
    EXPECT_EQ(GetDeviceStats(device_)->presentsUnchanged, unchanged + 1);
    const testsupport::Image image = Frame();
    EXPECT_EQ(At(image, 20, 20), 0xFF0000u);
    EXPECT_EQ(At(image, 70, 20), 0x0000FFu);
}

// A texture made after one the shown frame drew with was released, possibly at its address and
// written as often, is another texture: its texels are drawn.
TEST_F(FrameHoldTest, ATextureMadeInPlaceOfAReleasedOneIsAnotherTexture) {
    const uint32_t white[16] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    auto frame = [&](bool replace) {
        UseClipSpace();
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f,
                       0);
        // The clear let go of what the previous frame held: the release below is the last one.
        if (replace) {
            scene_.texture->Release();
            scene_.texture = MakeTexture(4, 4, white);
        }
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->SetTexture(0, scene_.texture);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        DrawQuad(device_, 0, 0, 40, 40, 0xFFFFFFFF);
        device_->EndScene();
        EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    };
    frame(false);
    frame(false);
    const uint64_t unchanged = GetDeviceStats(device_)->presentsUnchanged;
    frame(false);
    ASSERT_EQ(GetDeviceStats(device_)->presentsUnchanged, unchanged + 1);
    frame(true);
    EXPECT_EQ(GetDeviceStats(device_)->presentsUnchanged, unchanged + 1);
    EXPECT_EQ(At(Frame(), 20, 20), 0xFFFFFFu);
}

// Frames whose pixels may depend on something besides their own commands are always drawn.
TEST_F(FrameHoldTest, FramesNotMadeOfTheirCommandsAloneAreAlwaysShown) {
    const struct {
        const char* name;
        std::function<void(FrameHoldTest&)> frame;
    } cases[] = {
        {"no clear first",
         [](FrameHoldTest& t) {
             ASSERT_EQ(t.device_->BeginScene(), D3D_OK);
             DrawQuad(t.device_, 0, 0, 20, 20, 0x80FFFFFF);
             t.device_->EndScene();
         }},
        {"a clear that leaves the depth",
         [](FrameHoldTest& t) {
             t.device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
             ASSERT_EQ(t.device_->BeginScene(), D3D_OK);
             DrawQuad(t.device_, 0, 0, 20, 20, 0xFFFFFFFF);
             t.device_->EndScene();
         }},
        {"a copy into the back buffer",
         [](FrameHoldTest& t) {
             t.device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000,
                              1.0f, 0);
             IDirect3DSurface9* back = nullptr;
             IDirect3DSurface9* level = nullptr;
             IDirect3DTexture9* target = nullptr;
             ASSERT_EQ(t.device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                D3DPOOL_DEFAULT, &target, nullptr),
                       D3D_OK);
             target->GetSurfaceLevel(0, &level);
             t.device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
             EXPECT_EQ(t.device_->StretchRect(level, nullptr, back, nullptr, D3DTEXF_POINT), D3D_OK);
             back->Release();
             level->Release();
             target->Release();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t unchanged = GetDeviceStats(device_)->presentsUnchanged;
        for (int i = 0; i < 3; ++i) {
            UseClipSpace();
            DiffuseOnly(device_);
            ASSERT_NO_FATAL_FAILURE(c.frame(*this));
            EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        }
        EXPECT_EQ(GetDeviceStats(device_)->presentsUnchanged, unchanged);
    }
}

TEST_F(FrameHoldTest, AnExposedWindowIsDrawnAgain) {
    Shown(scene_);
    Shown(scene_);
    ASSERT_FALSE(Shown(scene_));
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window_);
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&event);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const uint64_t calls = GlCalls();
    EXPECT_TRUE(Shown(scene_));
    EXPECT_GT(GlCalls(), calls);
    EXPECT_FALSE(Shown(scene_));
}

}  // namespace
