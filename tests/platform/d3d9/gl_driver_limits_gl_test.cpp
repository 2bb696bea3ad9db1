#include <cstring>
#include <string>

#include "gl_device_fixture.h"
#include "platform/d3d9/gl/gl_driver.h"

namespace gl = platform::d3d9::gl;

namespace {

// The device made on a driver whose answers the test chooses; the real driver answers the rest.
class GlDriverTest : public GlDeviceTest {
protected:
    void SetUp() override {
        makeDevice_ = false;
        GlDeviceTest::SetUp();
    }
    void TearDown() override {
        GlDeviceTest::TearDown();
        gl::SetDriverQuery({});
    }
};

TEST_F(GlDriverTest, CapsFollowADriverWithFourUnitsAndSmallTextures) {
    gl::SetDriverQuery({[](GLenum name) -> GLint {
                            if (name == GL_MAX_TEXTURE_UNITS) return 4;
                            if (name == GL_MAX_TEXTURE_SIZE) return 1024;
                            GLint value = 0;
                            glGetIntegerv(name, &value);
                            return value;
                        },
                        nullptr});
    ASSERT_EQ(MakeDevice(), D3D_OK);
    D3DCAPS9 caps{};
    ASSERT_EQ(device_->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.MaxTextureBlendStages, 4u);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 4u);
    EXPECT_EQ(caps.MaxTextureWidth, 1024u);
    EXPECT_EQ(caps.MaxTextureHeight, 1024u);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(2048, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_INVALIDCALL);

    // Stages past the driver's units reach no unit: OpenGL would refuse them.
    const uint32_t white = 0xFFFFFFFF;
    IDirect3DTexture9* plain = MakeTexture(1, 1, &white);
    ASSERT_NE(plain, nullptr);
    UseClipSpace();
    for (DWORD stage = 0; stage < 8; ++stage) {
        device_->SetTexture(stage, plain);
        device_->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    }
    device_->BeginScene();
    DrawQuad(device_, 0, 0, kWidth, kHeight, 0xFF20C040);
    device_->EndScene();
    for (GLint unit = 0; unit < 8; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), unit < 4 ? GL_TRUE : GL_FALSE) << unit;
    }
    EXPECT_EQ(Frame().At(kWidth / 2, kHeight / 2), 0xFF20C040u);
    plain->Release();
}

TEST_F(GlDriverTest, TheWholeVersionNumberDecidesWhetherTheDriverWillDo) {
    const struct {
        const char* version;
        HRESULT expected;
    } cases[] = {
        {"2.1 Mesa 22.3.6", D3D_OK},
        {"10.2", D3D_OK},
        {"3.0", D3D_OK},
        {"2.0", D3DERR_NOTAVAILABLE},
        {"1.5.8", D3DERR_NOTAVAILABLE},
        {"OpenGL", D3DERR_NOTAVAILABLE},
    };
    for (const auto& c : cases) {
        static std::string version;
        version = c.version;
        gl::SetDriverQuery({nullptr, [](GLenum name) -> const char* {
                                if (name == GL_VERSION) return version.c_str();
                                return reinterpret_cast<const char*>(glGetString(name));
                            }});
        EXPECT_EQ(MakeDevice(), c.expected) << c.version;
        if (device_) device_->Release(), device_ = nullptr;
    }
}

}  // namespace
