#pragma once
#include <gtest/gtest.h>

#include "platform/d3d9/d3d9.h"

// A null-backend device of 640 x 480 with a 16-bit depth buffer, hardware vertex processing.
class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HRESULT CreateDevice(DWORD behavior, IDirect3DDevice9** device);

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS parameters_{};
};
