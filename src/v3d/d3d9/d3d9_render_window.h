#pragma once
#include <string>

#include "platform/d3d9/d3d9.h"
#include "v3d/core/render_window.h"

namespace v3d {

class D3D9Driver;

// Posted to the game window, without parameters, when presenting finds the device lost or the
// driver failed.
constexpr uint32_t WM_V3D_DEVICE_LOST = 3030;
constexpr uint32_t WM_V3D_DRIVER_ERROR = 3031;

// The render target that draws into the game's own window. It never makes a window: it attaches
// to the client's, takes its client area as its size and makes the device on it (or, for a
// secondary window, a swap chain on the existing device).
class D3D9RenderWindow : public RenderWindow {
public:
    D3D9RenderWindow(void* instance, D3D9Driver* driver, IDirect3D9* direct3d, HWND external_window);
    ~D3D9RenderWindow() override;

    const std::string& get_name() const override { return name_; }
    // Destroys the window it holds; the engine never calls it.
    bool destroy() override;
    // "HWND", "D3DZBUFFER", "DDBACKBUFFER" and "DDFRONTBUFFER" write a pointer through out
    // (out points at the pointer); "Is_Texture" answers true and writes nothing.
    bool get_custom_attribute(const std::string& name, void* out) override;
    bool create(const std::string& name, int32_t width, int32_t height, bool secondary, bool fullscreen,
                int32_t multisample) override;
    void set_user_flag(bool flag) override { user_flag_ = flag ? 1 : 0; }
    void swap_buffer() override;

    HRESULT create_d3d_components();
    D3DPRESENT_PARAMETERS& get_present_parameters() { return present_parameters_; }
    // Takes the device's back-buffer and depth surfaces again, after a reset.
    void fetch_surfaces();

private:
    HWND window_ = nullptr;
    HWND external_window_;
    std::string name_;
    D3D9Driver* driver_;
    bool secondary_ = false;
    bool synchronised_ = true;
    D3DPRESENT_PARAMETERS present_parameters_{};
    IDirect3DSwapChain9* swap_chain_ = nullptr;
    int32_t multisample_ = 0;
    // The primary window's surfaces belong to the device: their references are given back at once.
    IDirect3DSurface9* back_buffer_ = nullptr;
    IDirect3DSurface9* depth_surface_ = nullptr;
    IDirect3D9* direct3d_;
};

}  // namespace v3d
