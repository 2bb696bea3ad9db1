/*
 * Gives device tests a device without a window, a recorder in place of the message box service and
 * a small skinning shader. The backend choice and the message box service are shared state set
 * through free functions. An ErrorBoxes puts the service back to none when it dies, so lifetimes
 * must not overlap: the first to end would silence the other.
 */
#include "null_device_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "v3d/core/exceptor.h"

namespace v3dtest {

NullDevice::NullDevice() {
    // The backend is chosen first because Direct3DCreate9 takes only a version and has to find the
    // choice already made.
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    platform::d3d9::ResetNullAdapter();
    direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.Windowed = TRUE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    if (direct3d_ == nullptr ||
        FAILED(direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       &parameters, &device_))) {
        // This marks the test as failed but does not stop it; get() then returns null.
        ADD_FAILURE() << "no null device";
        device_ = nullptr;
    }
}

NullDevice::~NullDevice() {
    if (device_ != nullptr) device_->Release();
    if (direct3d_ != nullptr) direct3d_->Release();
}

// Any handle will do as the box owner: the recorder never opens a window.
ErrorBoxes::ErrorBoxes() {
    platform::SetMessageBoxService(&recorder_);
    v3d::set_error_box_window(reinterpret_cast<SDL_Window*>(&recorder_));
}

// Both settings point into recorder_, so they are withdrawn before that member is destroyed.
ErrorBoxes::~ErrorBoxes() {
    v3d::set_error_box_window(nullptr);
    platform::SetMessageBoxService(nullptr);
}

std::string ErrorBoxes::last() const { return recorder_.boxes.empty() ? "" : recorder_.boxes.back().text; }

bool ErrorBoxes::any_contains(const std::string& text) const {
    for (const auto& box : recorder_.boxes) {
        if (box.text.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string SkinningShaderText(int palette) {
    return "#version 120\n"
           "uniform mat4 mViewProj;\n"
           "uniform int mInflNum;\n"
           "uniform mat4 mWorldMatrixArray[" +
           std::to_string(palette) +
           "];\n"
           "attribute vec4 position;\n"
           "void main() {\n"
           "    gl_Position = mViewProj * mWorldMatrixArray[0] * position * float(mInflNum);\n"
           "}\n";
}

}  // namespace v3dtest
