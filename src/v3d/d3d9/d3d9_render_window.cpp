/*
 * Attaches a render target to a window supplied by the caller, builds the Direct3D objects for it
 * and presents its frames. create takes over the window's size and calls create_d3d_components,
 * which makes the device and hands it to the driver for a primary window, or adds a swap chain to
 * the driver's device for a secondary one. The primary must therefore be created first. A primary
 * window only borrows its surfaces from the device, while a secondary one owns its swap chain and
 * depth surface. A lost device or driver error found by swap_buffer is posted to the window as a
 * message.
 */
#include "v3d/d3d9/d3d9_render_window.h"

#include <SDL_video.h>

#include "platform/win/game_window.h"
#include "platform/win/message_loop.h"
#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_driver.h"

namespace v3d {

// The program's instance handle has no use where windows are SDL's.
D3D9RenderWindow::D3D9RenderWindow(void*, D3D9Driver* driver, IDirect3D9* direct3d, HWND external_window)
    : external_window_(external_window), driver_(driver), direct3d_(direct3d) {
    // A placeholder size that holds until create reads the real one.
    width_ = 640;
    height_ = 480;
}

D3D9RenderWindow::~D3D9RenderWindow() {
    // Only a secondary window still holds a reference on its depth surface. Releasing a primary's
    // here would take away a reference that belongs to the device.
    if (secondary_ && depth_surface_ != nullptr) {
        depth_surface_->Release();
    }
    if (swap_chain_ != nullptr) {
        swap_chain_->Release();
    }
}

bool D3D9RenderWindow::destroy() {
    // A handle that matches no game window is skipped, and the call still counts as a success.
    if (platform::GameWindow* window = platform::GameWindow::FromHandle(window_)) {
        window->Destroy();
    }
    window_ = nullptr;
    return true;
}

// The surface pointers are lent without an AddRef, so the receiver must not release them and must
// ask again after a reset. The front-buffer name yields the back buffer, and an unknown name
// leaves out untouched.
bool D3D9RenderWindow::get_custom_attribute(const std::string& name, void* out) {
    void** pointer = static_cast<void**>(out);
    if (name == "HWND") {
        *pointer = window_;
    } else if (name == "Is_Texture") {
        return true;
    } else if (name == "D3DZBUFFER") {
        *pointer = depth_surface_;
    } else if (name == "DDBACKBUFFER" || name == "DDFRONTBUFFER") {
        *pointer = back_buffer_;
    } else {
        return false;
    }
    return true;
}

bool D3D9RenderWindow::create(const std::string& name, int32_t, int32_t, bool secondary, bool fullscreen,
                              int32_t multisample) {
    if (external_window_ == nullptr) {
        Exceptor(0, "External windows is not specified!", "D3D9RenderWindow::create", __FILE__, __LINE__,
                 true);
        return false;
    }
    // The client area decides the size, whatever the caller asked for.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(external_window_, &width, &height);
    width_ = width;
    height_ = height;
    name_ = name;
    fullscreen_ = fullscreen ? 1 : 0;
    window_ = external_window_;
    secondary_ = secondary;
    // Direct3D's multisample types count samples, so 4 is kept as it is, while 16 falls outside
    // the range and becomes 0, no multisampling.
    multisample_ = multisample >= 1 && multisample <= 8 ? multisample : 0;
    return SUCCEEDED(create_d3d_components());
}

// Works from the fields that create has filled in, and starts from zeroed parameters so that
// nothing from an earlier call survives.
HRESULT D3D9RenderWindow::create_d3d_components() {
    present_parameters_ = D3DPRESENT_PARAMETERS{};
    present_parameters_.Windowed = fullscreen_ == 0;
    // Multisampling requires the discard effect. It leaves the back buffer undefined after a
    // present, so each frame must be drawn in full.
    present_parameters_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present_parameters_.BackBufferCount = 1;
    present_parameters_.EnableAutoDepthStencil = depth_buffer_;
    present_parameters_.hDeviceWindow = window_;
    present_parameters_.BackBufferWidth = static_cast<UINT>(width_);
    present_parameters_.BackBufferHeight = static_cast<UINT>(height_);
    present_parameters_.PresentationInterval =
        synchronised_ ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_DEFAULT;

    D3DDISPLAYMODE mode{};
    HRESULT hr = direct3d_->GetAdapterDisplayMode(driver_->get_adapter_number(), &mode);
    if (FAILED(hr)) {
        Exceptor(hr, "GetAdapterDisplayMode() failed!", "D3D9RenderWindow::create_d3d_components", __FILE__,
                 __LINE__, true);
        return hr;
    }
    present_parameters_.BackBufferFormat = D3DFMT_A8R8G8B8;
    present_parameters_.AutoDepthStencilFormat = D3DFMT_D16;

    present_parameters_.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(multisample_);
    // An unsupported sample count drops to none instead of making the creation fail.
    if (FAILED(direct3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, FALSE,
                                                     present_parameters_.MultiSampleType, nullptr))) {
        present_parameters_.MultiSampleType = D3DMULTISAMPLE_NONE;
    }
    present_parameters_.MultiSampleQuality = 0;

    if (!secondary_) {
        D3DCAPS9 caps{};
        direct3d_->GetDeviceCaps(driver_->get_adapter_number(), D3DDEVTYPE_HAL, &caps);
        bool hardware_tl = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
        DWORD processing = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        if (hardware_tl) {
            // Hardware processing is chosen only with shader version 2.0 or above. A card with
            // hardware transform but version 1.1 gets mixed processing, so that newer vertex
            // shaders can run in software.
            processing = caps.VertexShaderVersion >= D3DVS_VERSION(2, 0) ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                                         : D3DCREATE_MIXED_VERTEXPROCESSING;
        }
        IDirect3DDevice9* device = nullptr;
        // The preferred mode is tried first, then the less demanding ones. The loop ends at the
        // first success; if all fail, hr is the last attempt's error.
        for (DWORD attempt :
             {processing, D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
            hr = direct3d_->CreateDevice(driver_->get_adapter_number(), D3DDEVTYPE_HAL, window_, attempt,
                                         &present_parameters_, &device);
            if (SUCCEEDED(hr)) {
                break;
            }
        }
        if (FAILED(hr)) {
            Exceptor(hr, "CreateDevice() failed!", "D3D9RenderWindow::create_d3d_components", __FILE__,
                     __LINE__, true);
            return hr;
        }
        // The device must reach the driver before fetch_surfaces, which asks the driver for it.
        driver_->set_device(device);
        fetch_surfaces();
        return hr;
    }

    IDirect3DDevice9* device = driver_->get_device();
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    hr = device->CreateAdditionalSwapChain(&present_parameters_, &swap_chain_);
    if (FAILED(hr)) {
        // Null tells swap_buffer and the destructor that there is no swap chain.
        swap_chain_ = nullptr;
        return hr;
    }
    // The swap chain keeps its back buffer alive.
    hr = swap_chain_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back_buffer_);
    if (SUCCEEDED(hr)) {
        back_buffer_->Release();
    }
    if (depth_buffer_ != 0) {
        bool discard = (present_parameters_.Flags & D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL) != 0;
        // An additional swap chain brings no depth buffer, so one is made here with the same size
        // and multisample type as the back buffer; the two must match to be used together. This
        // reference is kept until the destructor.
        hr = device->CreateDepthStencilSurface(static_cast<UINT>(width_), static_cast<UINT>(height_),
                                               D3DFMT_D16, present_parameters_.MultiSampleType,
                                               present_parameters_.MultiSampleQuality, discard,
                                               &depth_surface_, nullptr);
        if (FAILED(hr)) {
            depth_surface_ = nullptr;
            return hr;
        }
    }
    return hr;
}

void D3D9RenderWindow::fetch_surfaces() {
    IDirect3DDevice9* device = driver_->get_device();
    if (device == nullptr || secondary_) {
        return;
    }
    // Clearing first means that a failed query leaves null and not a pointer from before the
    // reset.
    back_buffer_ = nullptr;
    depth_surface_ = nullptr;
    // This returns whatever target is bound, so call it while the back buffer is bound, as it is
    // right after creation or a reset. The query adds a reference, and keeping it would make a
    // later device reset fail.
    if (SUCCEEDED(device->GetRenderTarget(0, &back_buffer_)) && back_buffer_ != nullptr) {
        back_buffer_->Release();
    }
    if (SUCCEEDED(device->GetDepthStencilSurface(&depth_surface_)) && depth_surface_ != nullptr) {
        depth_surface_->Release();
    }
}

void D3D9RenderWindow::swap_buffer() {
    IDirect3DDevice9* device = driver_->get_device();
    if (device == nullptr) {
        return;
    }
    // A secondary window without a swap chain yields an error code, so it takes the general
    // failure path below.
    HRESULT hr = secondary_
                     ? (swap_chain_ != nullptr ? swap_chain_->Present(nullptr, nullptr, nullptr, nullptr, 0)
                                               : D3DERR_INVALIDCALL)
                     : device->Present(nullptr, nullptr, nullptr, nullptr);
    // The reset runs later, from the client's message loop, never inside the present.
    if (hr == D3DERR_DRIVERINTERNALERROR) {
        platform::PostMessage(window_, WM_V3D_DRIVER_ERROR, 0, 0);
    } else if (hr == D3DERR_DEVICELOST) {
        platform::PostMessage(window_, WM_V3D_DEVICE_LOST, 0, 0);
    } else if (FAILED(hr)) {
        Exceptor(hr, "swap_buffer() failed.", "D3D9RenderWindow::swap_buffer", __FILE__, __LINE__, true);
    }
}

}  // namespace v3d
