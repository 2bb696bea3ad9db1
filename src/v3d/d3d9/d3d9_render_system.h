#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/constant_table.h"
#include "platform/d3dx9/sprite.h"
#include "v3d/d3d9/render_system.h"

namespace v3d {

class D3D9Driver;
class D3D9RenderSystemCapability;
class D3D9RenderWindow;

// The render system on the Direct3D 9 device: the device, the objects that live on it (sprite,
// state block, skinning shader) and the state caches every render state goes through.
class D3D9RenderSystem : public RenderSystem {
public:
    static constexpr uint32_t kTextureUnits = 8;

    // Makes the Direct3D object and one driver per adapter.
    D3D9RenderSystem(void* instance, uint32_t adapter_index);
    ~D3D9RenderSystem() override;

    RenderWindow* create_render_window(const std::string& name, int32_t width, int32_t height,
                                       bool fullscreen, HWND window, int32_t multisample) override;
    RenderWindow* get_render_window() override;

    int32_t set_ambient_light(float r, float g, float b) override;
    int32_t set_polygon_mode(int32_t mode) override;
    int32_t set_scene_blending(int32_t source, int32_t destination) override;
    int32_t set_blend_factor(float a, float r, float g, float b) override;
    int32_t set_alpha_test(int32_t function, uint8_t reference) override;
    int32_t set_fog(int32_t mode, const Color& colour, float density, float start, float end) override;
    int32_t set_viewport(Viewport* viewport) override;
    int32_t set_zbuffer_enabled(bool enabled) override;
    int32_t set_zwrite_enalbed(bool enabled) override;
    int32_t set_zcompare_func(int32_t function) override;
    int32_t set_culling_mode(int32_t mode) override;
    int32_t set_texture(uint32_t unit, bool enabled, const std::string& name) override;
    int32_t set_texture(uint32_t unit, bool enabled, Texture* texture) override;
    int32_t set_texture_blend_mode(uint32_t unit, const TextureBlend& blend) override;
    int32_t set_texture_coordset(uint32_t unit, uint32_t index) override;
    int32_t set_texture_matrix(uint32_t unit, const Matrix4& matrix) override;
    int32_t set_texture_addressing_mode(uint32_t unit, int32_t u, int32_t v, int32_t w) override;
    int32_t set_texture_filtering(uint32_t unit, int32_t min, int32_t mag, int32_t mip) override;
    uint32_t get_texture_anisotropy(uint32_t unit) override;
    int32_t set_texture_anisotropy(uint32_t unit, uint32_t value) override;
    int32_t set_world_matrix(const Matrix4& matrix) override;
    int32_t set_world_matrices(uint32_t count, const Matrix4* matrices) override;
    int32_t set_view_matrix(const Matrix4& matrix) override;
    int32_t set_projection_matrix(const Matrix4& matrix) override;
    RenderSystemCapability* get_capabilities() override;
    int32_t begin_render() override;
    int32_t end_render() override;
    int32_t render(RenderParameter* parameter) override;
    int32_t draw_overlay(const OverlayEntry& entry) override;
    int32_t draw_text(const TextEntry& entry) override;
    void draw_screen_blur(uint32_t colour) override;
    int32_t clear_frame_buffer(uint32_t flags, const Color& colour, float depth, uint32_t stencil) override;
    int32_t reset() override;
    void set_render_size(bool enable, int32_t width, int32_t height) override;

    virtual IDirect3D9* get_direct3d() { return direct3d_; }

    bool init_d3d();
    D3D9Driver* get_driver() const { return driver_; }
    IDirect3DDevice9* get_device() const { return device_; }
    HRESULT get_last_result() const { return last_result_; }

    // Read-compare-write caches: the device is read first and an unchanged value is not written.
    HRESULT set_render_state(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT set_texture_stage_state(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);
    HRESULT set_sampler_state(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value);

    // Sprite overlays and the screen passes that draw through the sprite.
    int32_t render_overlay();
    int32_t end_overlay();
    void present_scaled();

    // The skinning shader. An unchanged enable request does nothing; the constant setters answer
    // false while there is no shader constant table.
    void enable_vertex_shader(bool enabled);
    bool set_view_projection(const Matrix4& matrix);
    bool set_influence_count(int32_t count);
    // Writes at most as many matrices as the shader's palette holds.
    bool set_world_matrix_array(const Matrix4* matrices, uint32_t count);
    bool has_vertex_shader() const { return vertex_shader_ != nullptr; }
    uint32_t get_palette_size() const { return palette_size_; }

    // The waits of reset (one second each) go through this; tests replace it.
    void set_sleep_function(std::function<void(uint32_t)> sleep) { sleep_ = std::move(sleep); }

private:
    struct TextureUnit {
        IDirect3DTexture9* texture = nullptr;
        uint32_t coordinate_set = 0;
        int32_t texture_type = 0;
    };

    // Shows a report the first time its text comes up and stays silent after: these failures
    // repeat every frame, and a box per frame would stop the game.
    void report_once(HRESULT code, const std::string& description, const std::string& function, int32_t line);
    // Reads "./gpu_vs_sm.code", makes the shader and its constant table; the failing result.
    HRESULT load_vertex_shader(const char* function);
    void release_vertex_shader();
    HRESULT set_vertex_buffers(RenderParameter* parameter);

    void* instance_;
    uint32_t bound_streams_ = 0;
    bool batch_open_ = false;
    bool state_captured_ = false;
    ID3DXSprite* sprite_ = nullptr;
    IDirect3DStateBlock9* state_block_ = nullptr;
    bool scissor_enabled_ = false;
    int32_t scissor_left_ = 0;
    int32_t scissor_top_ = 0;
    int32_t scissor_right_ = 0;
    int32_t scissor_bottom_ = 0;
    Texture* last_overlay_texture_ = nullptr;
    bool first_overlay_ = false;
    IDirect3D9* direct3d_ = nullptr;
    std::vector<D3D9Driver*> drivers_;
    uint32_t adapter_index_;
    D3D9Driver* driver_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    HRESULT last_result_ = D3D_OK;
    D3D9RenderWindow* primary_window_ = nullptr;
    IDirect3DVertexShader9* vertex_shader_ = nullptr;
    ID3DXConstantTable* constant_table_ = nullptr;
    D3DXHANDLE view_projection_handle_ = nullptr;
    D3DXHANDLE influence_count_handle_ = nullptr;
    D3DXHANDLE world_matrix_array_handle_ = nullptr;
    uint32_t palette_size_ = 0;
    bool many_constants_ = false;
    // -1: never set since start or reset; else the last enable request.
    int32_t vertex_shader_enabled_ = -1;
    D3D9RenderSystemCapability* capabilities_ = nullptr;
    TextureUnit texture_units_[kTextureUnits];
    D3DCAPS9 device_caps_{};
    IDirect3DTexture9* blur_texture_ = nullptr;
    IDirect3DTexture9* off_size_texture_ = nullptr;
    IDirect3DSurface9* off_size_depth_ = nullptr;
    bool off_size_rendering_ = false;
    int32_t window_width_ = 1024;
    int32_t window_height_ = 768;
    // The render window the screen passes draw into, taken at their first use.
    RenderTarget* screen_pass_window_ = nullptr;
    std::set<std::string> reported_;
    std::function<void(uint32_t)> sleep_;
};

}  // namespace v3d
