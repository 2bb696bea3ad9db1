// A process that starts the client many times keeps one GL context for all of its devices: the
// next device must draw as on a context of its own, whatever state the last one left set.
#include "gl_device_fixture.h"
#include "platform/d3d9/gl/gl_context_keeper.h"

namespace {

using platform::d3d9::KeepContextsBetweenDevices;

// A clear to blue and a white quad over the left half, on a device just made.
testsupport::Image ClearAndHalfQuad(IDirect3DDevice9* device) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    DiffuseOnly(device);
    DrawQuad(device, 0, 0, GlDeviceTest::kWidth / 2, GlDeviceTest::kHeight, 0xFFFFFFFF);
    device->EndScene();
    return testsupport::ReadRenderTarget(device);
}

class GlContextKeepingTest : public GlDeviceTest {
protected:
    void TearDown() override {
        KeepContextsBetweenDevices(false);
        GlDeviceTest::TearDown();
    }
    // The device released and a new one made on a new window, as a restarted client does.
    void Restart() {
        device_->Release();
        device_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ =
            SDL_CreateWindow("device test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_EQ(MakeDevice(), D3D_OK);
        UseClipSpace();
    }
};

TEST_F(GlContextKeepingTest, TheNextDeviceDrawsOnTheKeptContextAsOnAFreshOne) {
    UseClipSpace();
    const testsupport::Image fresh = ClearAndHalfQuad(device_);
    ASSERT_EQ(fresh.At(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    ASSERT_EQ(fresh.At(kWidth - 2, 2) & 0xFFFFFF, 0x0000FFu);
    KeepContextsBetweenDevices(true);
    const SDL_GLContext first = SDL_GL_GetCurrentContext();
    // State no new device starts with: a small scissor, red writes only (bit 1), a depth test that
    // never passes, blending that keeps the target.
    const RECT scissor{1, 1, 4, 4};
    device_->SetScissorRect(&scissor);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_COLORWRITEENABLE, 1);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_NEVER);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    DrawQuad(device_, 0, 0, kWidth, kHeight, 0xFFFF0000);
    device_->EndScene();

    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), first) << "the kept context was not reused";
    EXPECT_EQ(ClearAndHalfQuad(device_).pixels, fresh.pixels);
}

TEST_F(GlContextKeepingTest, WithoutKeepingEachDeviceHasAContextOfItsOwn) {
    UseClipSpace();
    const testsupport::Image fresh = ClearAndHalfQuad(device_);
    const SDL_GLContext first = SDL_GL_GetCurrentContext();
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_NE(SDL_GL_GetCurrentContext(), first);
    EXPECT_EQ(ClearAndHalfQuad(device_).pixels, fresh.pixels);
}

}  // namespace
