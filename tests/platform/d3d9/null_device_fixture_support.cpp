/*
 * Gives each test a fresh device on the null backend, resetting the shared adapter settings before
 * and after so that one test's changes do not reach the next.
 */
#include "null_device_fixture.h"

void NullDeviceTest::SetUp() {
    platform::d3d9::ResetNullAdapter();
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    parameters_ = {};
    parameters_.BackBufferWidth = 640;
    parameters_.BackBufferHeight = 480;
    parameters_.BackBufferFormat = D3DFMT_A8R8G8B8;
    parameters_.BackBufferCount = 1;
    parameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters_.Windowed = TRUE;
    parameters_.EnableAutoDepthStencil = TRUE;
    parameters_.AutoDepthStencilFormat = D3DFMT_D16;
    parameters_.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    ASSERT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, &device_), D3D_OK);
}

void NullDeviceTest::TearDown() {
    platform::d3d9::RegainDevices();
    if (device_) {
        // Zero means that no test object still holds the device.
        EXPECT_EQ(device_->Release(), 0u);
    }
    if (d3d_) d3d_->Release();
    platform::d3d9::ResetNullAdapter();
}

HRESULT NullDeviceTest::CreateDevice(DWORD behavior, IDirect3DDevice9** device) {
    // CreateDevice may fill in fields of the structure it gets, so a copy keeps parameters_ as the
    // test set it.
    D3DPRESENT_PARAMETERS parameters = parameters_;
    return d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, behavior, &parameters, device);
}
