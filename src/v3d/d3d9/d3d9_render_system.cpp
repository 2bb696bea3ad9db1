/*
 * Runs the Direct3D 9 device: it lists the adapters, takes the device over from the first render
 * window, and then sets targets, clears, draws and resets. The first window has to exist before
 * the rendering calls do anything, and a frame goes through set_viewport(), begin_render(),
 * render() and end_render(). Device results are kept in last_result_, which many methods also
 * return. The skinning shader is loaded from a file, and its constants are set through handles
 * that live and die with its constant table. A reset must drop the device's resources first and
 * build them again afterwards.
 */
#include "v3d/d3d9/d3d9_render_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/d3dx9/texture_helpers.h"
#include "v3d/core/color.h"
#include "v3d/core/exceptor.h"
#include "v3d/core/matrix4.h"
#include "v3d/core/render_target.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_driver.h"
#include "v3d/d3d9/d3d9_index_buffer.h"
#include "v3d/d3d9/d3d9_render_system_capability.h"
#include "v3d/d3d9/d3d9_render_window.h"
#include "v3d/d3d9/d3d9_vertex_buffer.h"
#include "v3d/d3d9/d3d9_vertex_declaration.h"
#include "v3d/d3d9/render_parameter.h"

namespace v3d {

namespace {

constexpr const char* kShaderFile = "./gpu_vs_sm.code";
// The off-size colour texture and its depth surface both use these dimensions, since a depth
// surface may not be smaller than the colour target it is used with.
constexpr int32_t kOffSizeWidth = 1024;
constexpr int32_t kOffSizeHeight = 768;

D3DPRIMITIVETYPE ToD3DPrimitive(int32_t type) {
    switch (type) {
        case 1:
            return D3DPT_LINELIST;
        case 2:
            return D3DPT_LINESTRIP;
        case 3:
            return D3DPT_TRIANGLELIST;
        case 4:
            return D3DPT_TRIANGLESTRIP;
        case 5:
            return D3DPT_TRIANGLEFAN;
        // Zero and unknown values are drawn as points.
        default:
            return D3DPT_POINTLIST;
    }
}

template <class T>
void SafeRelease(T*& object) {
    // The pointer is taken by reference and cleared, so cleanup paths that overlap can call this
    // again without a second Release.
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

D3D9RenderSystem::D3D9RenderSystem(void* instance, uint32_t adapter_index)
    : instance_(instance), adapter_index_(adapter_index) {
    // The wait is a replaceable function; reset() sleeps through it.
    sleep_ = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    // Without Direct3D there are no drivers, and create_render_window() later reports the failure.
    if (direct3d_ == nullptr) {
        return;
    }
    // Drivers are added in adapter order, so the position in the list equals the adapter number
    // that is looked up below.
    for (UINT adapter = 0; adapter < direct3d_->GetAdapterCount(); ++adapter) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        D3DDISPLAYMODE mode{};
        direct3d_->GetAdapterIdentifier(adapter, 0, &identifier);
        direct3d_->GetAdapterDisplayMode(adapter, &mode);
        drivers_.push_back(new D3D9Driver(direct3d_, adapter, identifier, mode));
    }
    // An index past the end selects no driver: with two adapters, 0 and 1 are valid and 2 is not.
    if (adapter_index_ < drivers_.size()) {
        driver_ = drivers_[adapter_index_];
    }
}

D3D9RenderSystem::~D3D9RenderSystem() {
    // Everything made on the device goes before the device itself, and the Direct3D object goes
    // last because the drivers still point to it.
    release_vertex_shader();
    SafeRelease(blur_texture_);
    SafeRelease(off_size_depth_);
    SafeRelease(off_size_texture_);
    if (primary_window_ != nullptr) {
        // The window leaves the target list before it is deleted, so no dead pointer stays behind
        // there.
        targets_.erase(primary_window_->get_name());
        delete primary_window_;
        primary_window_ = nullptr;
    }
    delete capabilities_;
    SafeRelease(state_block_);
    SafeRelease(sprite_);
    // The device goes with the last of its users; the drivers only carry it.
    SafeRelease(device_);
    for (D3D9Driver* driver : drivers_) {
        delete driver;
    }
    SafeRelease(direct3d_);
}

// The first successful window becomes the primary one and brings the device; later ones are
// created as secondary windows. Failure gives null and registers nothing.
RenderWindow* D3D9RenderSystem::create_render_window(const std::string& name, int32_t width, int32_t height,
                                                     bool fullscreen, HWND window, int32_t multisample) {
    const char* function = "D3D9RenderSystem::create_render_window";
    // Once a primary window exists, a request for another fullscreen window is refused.
    if (primary_window_ != nullptr && fullscreen) {
        Exceptor(0, "Cannot create secondary windows when the primary is full screen", function, __FILE__,
                 __LINE__, true);
        return nullptr;
    }
    if (get_render_target(name) != nullptr) {
        Exceptor(0, "A render target of the same name", function, __FILE__, __LINE__, true);
        return nullptr;
    }
    auto* render_window = new D3D9RenderWindow(instance_, driver_, direct3d_, window);
    // The null test comes first, so create() is not called without a driver.
    if (driver_ == nullptr ||
        !render_window->create(name, width, height, primary_window_ != nullptr, fullscreen, multisample)) {
        Exceptor(0, "Create render windows failed!", function, __FILE__, __LINE__, true);
        delete render_window;
        return nullptr;
    }
    if (primary_window_ == nullptr) {
        primary_window_ = render_window;
        // The window's create() left the device in the driver. From here on the render system is
        // the one that releases it.
        device_ = driver_->get_device();
        if (!init_d3d()) {
            Exceptor(0, "init_d3d() failed!", function, __FILE__, __LINE__, true);
            delete render_window;
            primary_window_ = nullptr;
            // Leave no half-made device behind: a later window starts from nothing.
            release_vertex_shader();
            SafeRelease(state_block_);
            SafeRelease(sprite_);
            delete capabilities_;
            capabilities_ = nullptr;
            SafeRelease(device_);
            // The driver holds a bare pointer to the device just released, so it has to be cleared
            // as well.
            driver_->set_device(nullptr);
            return nullptr;
        }
    }
    targets_[name] = render_window;
    return render_window;
}

RenderWindow* D3D9RenderSystem::get_render_window() { return primary_window_; }

// Builds what the render system needs on a fresh device. A false result makes
// create_render_window() undo everything.
bool D3D9RenderSystem::init_d3d() {
    const char* function = "D3D9RenderSystem::init_d3d";
    delete capabilities_;
    capabilities_ =
        new D3D9RenderSystemCapability(direct3d_, device_, primary_window_->get_present_parameters());
    // The capabilities must be read before the shader is loaded, because load_vertex_shader()
    // takes the number of shader constants from them.
    device_->GetDeviceCaps(&device_caps_);

    SafeRelease(sprite_);
    HRESULT hr = D3DXCreateSprite(device_, &sprite_);
    if (FAILED(hr)) {
        sprite_ = nullptr;
        Exceptor(hr, "D3DXCreateSprite() is failed!", function, __FILE__, __LINE__, true);
        return false;
    }
    SafeRelease(state_block_);
    hr = device_->CreateStateBlock(D3DSBT_ALL, &state_block_);
    if (FAILED(hr)) {
        state_block_ = nullptr;
        Exceptor(hr, "CreateStateBlock() is failed!", function, __FILE__, __LINE__, true);
        return false;
    }
    // A missing or broken shader file therefore also makes the creation of the primary window
    // fail.
    return SUCCEEDED(load_vertex_shader("D3D9RenderSystem::init_d3d()"));
}

// Reads compiled shader code from the file, creates the shader and looks up its constants. The old
// shader is released first, so after a failure no shader is set at all.
HRESULT D3D9RenderSystem::load_vertex_shader(const char* function) {
    release_vertex_shader();
    FILE* file = std::fopen(kShaderFile, "rb");
    if (file == nullptr) {
        Exceptor(-1, "Load gpu code failed.", "D3D9RenderSystem::init_d3d()", __FILE__, __LINE__, true);
        return -1;
    }
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // ftell() returns -1 on failure, which must be caught before it is converted to an unsigned
    // size.
    if (size < 0) {
        std::fclose(file);
        Exceptor(-1, "Load gpu code failed.", "D3D9RenderSystem::init_d3d()", __FILE__, __LINE__, true);
        return -1;
    }
    // The code ends at a terminating zero, which stands for the end token of compiled code.
    std::vector<DWORD> code(static_cast<size_t>(size) / sizeof(DWORD) + 1, 0);
    // The extra element also makes room for a size that is not a multiple of 4: 402 bytes give 100
    // + 1 elements, or 404 bytes. Reading in units of one byte makes the result comparable with
    // the file size.
    size_t read = std::fread(code.data(), 1, static_cast<size_t>(size), file);
    std::fclose(file);
    if (read != static_cast<size_t>(size)) {
        Exceptor(-1, "Load gpu code failed.", "D3D9RenderSystem::init_d3d()", __FILE__, __LINE__, true);
        return -1;
    }
    HRESULT hr = device_->CreateVertexShader(code.data(), &vertex_shader_);
    if (FAILED(hr)) {
        vertex_shader_ = nullptr;
        Exceptor(hr, "CreateVertexShader() is failed", function, __FILE__, __LINE__, true);
        return hr;
    }
    // Without a constant table the skinning constants cannot be set: that is a failure too.
    hr = D3DXGetShaderConstantTable(code.data(), &constant_table_);
    if (FAILED(hr) || constant_table_ == nullptr) {
        constant_table_ = nullptr;
        // The shader is dropped together with the missing table, because render() tests only
        // vertex_shader_ to decide whether skinned geometry can be drawn.
        release_vertex_shader();
        Exceptor(hr, "D3DXGetShaderConstantTable() is failed", function, __FILE__, __LINE__, true);
        // A success code with a null table would look like success to the caller, so it is turned
        // into -1.
        return FAILED(hr) ? hr : -1;
    }
    view_projection_handle_ = constant_table_->GetConstantByName(nullptr, "mViewProj");
    influence_count_handle_ = constant_table_->GetConstantByName(nullptr, "mInflNum");
    world_matrix_array_handle_ = constant_table_->GetConstantByName(nullptr, "mWorldMatrixArray");
    // The palette size is the element count of the shader's matrix array. It stays 0 when the
    // array or its description cannot be found, and then no bone matrices are uploaded.
    palette_size_ = 0;
    if (world_matrix_array_handle_ != nullptr) {
        D3DXCONSTANT_DESC desc{};
        UINT count = 1;
        if (SUCCEEDED(constant_table_->GetConstantDesc(world_matrix_array_handle_, &desc, &count))) {
            palette_size_ = desc.Elements;
        }
    }
    // True from 256 constants upwards. With fewer, render() switches the device to software vertex
    // processing.
    many_constants_ = device_caps_.MaxVertexShaderConst > 255;
    return hr;
}

void D3D9RenderSystem::release_vertex_shader() {
    SafeRelease(constant_table_);
    SafeRelease(vertex_shader_);
    // The handles belong to the constant table and mean nothing once it is released.
    view_projection_handle_ = nullptr;
    influence_count_handle_ = nullptr;
    world_matrix_array_handle_ = nullptr;
    palette_size_ = 0;
}

// Binds the colour target, then the depth surface, then the viewport rectangle. The surfaces come
// from the viewport's target or, in off-size mode, from a texture of fixed size.
int32_t D3D9RenderSystem::set_viewport(Viewport* viewport) {
    if (viewport == nullptr) {
        return -1;
    }
    // The viewport is remembered before the device is checked, so it stays set even when this call
    // returns -1.
    viewport_ = viewport;
    if (device_ == nullptr) {
        return -1;
    }
    IDirect3DSurface9* colour = nullptr;
    IDirect3DSurface9* depth = nullptr;
    bool colour_reference = false;
    if (!off_size_rendering_) {
        RenderTarget* target = viewport->get_target();
        // Both surfaces must be found before the device is touched. They are used as borrowed
        // pointers and not released here.
        if (target == nullptr || !target->get_custom_attribute("DDBACKBUFFER", &colour) ||
            !target->get_custom_attribute("D3DZBUFFER", &depth)) {
            return -1;
        }
    } else {
        // The off-size surfaces are made on first use and kept for later frames, until a changed
        // render size, a reset or the destructor releases them.
        if (off_size_texture_ == nullptr) {
            last_result_ = D3DXCreateTexture(device_, kOffSizeWidth, kOffSizeHeight, 1, D3DUSAGE_RENDERTARGET,
                                             D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &off_size_texture_);
            if (FAILED(last_result_)) {
                off_size_texture_ = nullptr;
                return last_result_;
            }
        }
        if (off_size_depth_ == nullptr) {
            last_result_ =
                device_->CreateDepthStencilSurface(kOffSizeWidth, kOffSizeHeight, D3DFMT_D16,
                                                   D3DMULTISAMPLE_NONE, 0, FALSE, &off_size_depth_, nullptr);
            if (FAILED(last_result_)) {
                off_size_depth_ = nullptr;
                return last_result_;
            }
        }
        last_result_ = off_size_texture_->GetSurfaceLevel(0, &colour);
        if (FAILED(last_result_)) {
            return last_result_;
        }
        // GetSurfaceLevel added a reference, which is given back right after SetRenderTarget,
        // since the device holds its own. The depth surface is a member and keeps its reference.
        colour_reference = true;
        depth = off_size_depth_;
    }
    last_result_ = device_->SetRenderTarget(0, colour);
    if (colour_reference) {
        colour->Release();
    }
    if (FAILED(last_result_)) {
        return last_result_;
    }
    last_result_ = device_->SetDepthStencilSurface(depth);
    if (FAILED(last_result_)) {
        return last_result_;
    }
    D3DVIEWPORT9 area{static_cast<DWORD>(viewport->get_left()),
                      static_cast<DWORD>(viewport->get_top()),
                      static_cast<DWORD>(viewport->get_width()),
                      static_cast<DWORD>(viewport->get_height()),
                      0.0f,
                      1.0f};
    // This has to follow SetRenderTarget, which resets the device's viewport to the full size of
    // the new target.
    last_result_ = device_->SetViewport(&area);
    return last_result_;
}

int32_t D3D9RenderSystem::begin_render() {
    if (viewport_ == nullptr) {
        Exceptor(0, "The viewport has not been set to Render System.", "D3D9RenderSystem::begin_render()",
                 __FILE__, __LINE__, true);
        return -1;
    }
    if (device_ == nullptr) {
        return -1;
    }
    // An inactive viewport keeps the earlier contents of its target. The clear covers colour and
    // depth, not stencil.
    if (viewport_->is_active()) {
        clear_frame_buffer(FBT_COLOUR | FBT_DEPTH, viewport_->get_background_colour(), 1.0f, 0);
    }
    last_result_ = device_->BeginScene();
    if (FAILED(last_result_)) {
        Exceptor(last_result_, "Failed to begin_render()", "D3D9RenderSystem::begin_render()", __FILE__,
                 __LINE__, true);
        return last_result_;
    }
    first_overlay_ = true;
    return last_result_;
}

// Closes the overlays, shows the off-size picture if that mode is on, and puts back the captured
// device state, all while the scene is still open.
int32_t D3D9RenderSystem::end_render() {
    if (device_ == nullptr) {
        return -1;
    }
    end_overlay();
    set_render_state(D3DRS_SCISSORTESTENABLE, FALSE);
    if (off_size_rendering_) {
        present_scaled();
    }
    // The state block is applied once per capture; clearing the flag keeps a later frame from
    // restoring stale state.
    if (state_captured_ && state_block_ != nullptr) {
        state_block_->Apply();
        state_captured_ = false;
    }
    last_result_ = device_->EndScene();
    if (FAILED(last_result_)) {
        Exceptor(last_result_, "Failed to end_render()", "D3D9RenderSystem::end_render", __FILE__, __LINE__,
                 true);
    }
    return last_result_;
}

int32_t D3D9RenderSystem::clear_frame_buffer(uint32_t flags, const Color& colour, float depth,
                                             uint32_t stencil) {
    if (device_ == nullptr) {
        return -1;
    }
    DWORD d3d_flags = 0;
    if (flags & FBT_COLOUR) d3d_flags |= D3DCLEAR_TARGET;
    if (flags & FBT_DEPTH) d3d_flags |= D3DCLEAR_ZBUFFER;
    // Direct3D rejects the whole clear when stencil is asked for and there is no stencil buffer.
    // Dropping the flag lets colour and depth still be cleared.
    if ((flags & FBT_STENCIL) && capabilities_ != nullptr && capabilities_->is_stencil_supported()) {
        d3d_flags |= D3DCLEAR_STENCIL;
    }
    last_result_ = device_->Clear(0, nullptr, d3d_flags, colour.argb, depth, stencil);
    if (FAILED(last_result_)) {
        Exceptor(last_result_, "Failed to clear frame buffer.", "D3D9RenderSystem::clear_frame_buffer",
                 __FILE__, __LINE__, true);
    }
    return last_result_;
}

HRESULT D3D9RenderSystem::set_vertex_buffers(RenderParameter* parameter) {
    // The result starts as a failure, so a parameter with no streams is rejected by render().
    last_result_ = -1;
    uint32_t count = std::min(parameter->stream_count, RenderParameter::kMaxStreams);
    for (uint32_t stream = 0; stream < count; ++stream) {
        auto* buffer = dynamic_cast<D3D9VertexBuffer*>(parameter->vertex_buffers[stream]);
        last_result_ =
            buffer != nullptr && buffer->get_d3d_buffer() != nullptr
                ? device_->SetStreamSource(stream, buffer->get_d3d_buffer(), 0, buffer->get_vertex_size())
                : D3DERR_INVALIDCALL;
        if (FAILED(last_result_)) {
            Exceptor(last_result_, "Failed to set_vertex_buffer()", "D3D9RenderSystem::set_vertex_buffer",
                     __FILE__, __LINE__, true);
            break;
        }
    }
    // Keeps the highest number of streams used since the last reset: a draw with 3 streams
    // followed by one with 1 leaves 3. reset() needs it to unbind them all.
    bound_streams_ = std::max(bound_streams_, count);
    return last_result_;
}

// Sets the declaration, the streams and, if used, the indices, then draws. It returns -1 without a
// parameter or device, 1 when there is nothing to draw, and otherwise a device result.
int32_t D3D9RenderSystem::render(RenderParameter* parameter) {
    const char* function = "D3D9RenderSystem::render";
    if (parameter == nullptr || device_ == nullptr) {
        return -1;
    }
    // This is tested before any device state changes. It could repeat for each mesh in each frame,
    // so it is reported just once.
    if (parameter->skinned_in_shader != 0 && vertex_shader_ == nullptr) {
        report_once(-1, "The skinning shader is missing: skinned geometry is not drawn.", function, __LINE__);
        return -1;
    }
    set_render_state(D3DRS_LIGHTING, FALSE);
    if (!many_constants_) {
        device_->SetSoftwareVertexProcessing(TRUE);
    }

    auto* declaration = dynamic_cast<D3D9VertexDeclaration*>(parameter->vertex_declaration);
    IDirect3DVertexDeclaration9* d3d_declaration =
        declaration != nullptr ? declaration->get_d3d_declaration() : nullptr;
    last_result_ =
        d3d_declaration != nullptr ? device_->SetVertexDeclaration(d3d_declaration) : D3DERR_INVALIDCALL;
    if (FAILED(last_result_)) {
        Exceptor(last_result_, "Failed to set vertex declaration.", function, __FILE__, __LINE__, true);
        return last_result_;
    }

    if (FAILED(set_vertex_buffers(parameter))) {
        Exceptor(last_result_, "Failed to set vertex buffer.", function, __FILE__, __LINE__, true);
        return last_result_;
    }

    // This count only decides whether there is anything to draw; the draw calls below use
    // primitive_count.
    uint32_t draw_count = parameter->indexed != 0 ? parameter->index_count : parameter->vertex_count;
    if (draw_count == 0) {
        return 1;
    }

    D3DPRIMITIVETYPE type = ToD3DPrimitive(parameter->primitive_type);
    if (parameter->indexed != 0) {
        auto* indices = dynamic_cast<D3D9IndexBuffer*>(parameter->index_buffer);
        last_result_ = indices != nullptr && indices->get_d3d_buffer() != nullptr
                           ? device_->SetIndices(indices->get_d3d_buffer())
                           : D3DERR_INVALIDCALL;
        if (SUCCEEDED(last_result_)) {
            // For indexed drawing base_vertex is added to each index read from the buffer. In the
            // unindexed call below it is the first vertex.
            last_result_ = device_->DrawIndexedPrimitive(type, static_cast<INT>(parameter->base_vertex), 0,
                                                         parameter->vertex_count, parameter->start_index,
                                                         parameter->primitive_count);
        }
    } else {
        last_result_ = device_->DrawPrimitive(type, parameter->base_vertex, parameter->primitive_count);
    }
    if (FAILED(last_result_)) {
        Exceptor(last_result_, "draw_primitive() failed", function, __FILE__, __LINE__, true);
        return last_result_;
    }

    if (parameter->software_vertex_processing != 0) {
        HRESULT hr = device_->SetSoftwareVertexProcessing(FALSE);
        if (FAILED(hr)) {
            last_result_ = hr;
            Exceptor(hr, "Failed to disable soft vertex processing.", function, __FILE__, __LINE__, true);
        }
    }
    return last_result_;
}

// Direct3D refuses to reset while resources in the default pool are alive, so everything is
// unbound and released first. After a successful reset the sprite, the state block, the window
// surfaces and the shader are made again.
int32_t D3D9RenderSystem::reset() {
    if (device_ == nullptr || primary_window_ == nullptr) {
        return -1;
    }
    for (uint32_t unit = 0; unit < kTextureUnits; ++unit) {
        disable_texture_unit(unit);
    }
    for (uint32_t stream = 0; stream < bound_streams_; ++stream) {
        device_->SetStreamSource(stream, nullptr, 0, 0);
    }
    device_->SetIndices(nullptr);
    bound_streams_ = 0;
    device_->SetVertexShader(nullptr);
    // The value -1 matches neither on nor off, so the next enable_vertex_shader() call reaches the
    // device whatever it asks for.
    vertex_shader_enabled_ = -1;

    release_vertex_shader();
    SafeRelease(sprite_);
    SafeRelease(state_block_);
    SafeRelease(blur_texture_);
    SafeRelease(off_size_depth_);
    SafeRelease(off_size_texture_);
    batch_open_ = false;
    state_captured_ = false;

    sleep_(1000);
    D3DPRESENT_PARAMETERS& parameters = primary_window_->get_present_parameters();
    HRESULT hr = device_->Reset(&parameters);
    // Blocks the calling thread until a reset succeeds. While the device is still lost, another
    // attempt would fail, so Reset is tried again only once the device reports that it can be
    // reset.
    while (FAILED(hr)) {
        sleep_(1000);
        if (device_->TestCooperativeLevel() == D3DERR_DEVICENOTRESET) {
            hr = device_->Reset(&parameters);
        }
    }

    hr = D3DXCreateSprite(device_, &sprite_);
    if (FAILED(hr)) {
        sprite_ = nullptr;
        Exceptor(hr, "D3DXCreateSprite() is failed!", "long D3D9RenderSystem::reset()", __FILE__, __LINE__,
                 true);
        return hr;
    }
    hr = device_->CreateStateBlock(D3DSBT_ALL, &state_block_);
    if (FAILED(hr)) {
        state_block_ = nullptr;
        Exceptor(hr, "CreateStateBlock() is failed!", "long D3D9RenderSystem::reset()", __FILE__, __LINE__,
                 true);
        return hr;
    }
    state_captured_ = false;
    driver_->set_device(device_);
    // The reset replaced the back buffer and depth surfaces, so the window must fetch the new ones
    // before set_viewport() asks for them.
    primary_window_->fetch_surfaces();
    // Without the skinning shader the reset is not complete: the caller learns it from the result.
    last_result_ = load_vertex_shader("long D3D9RenderSystem::reset()");
    return last_result_;
}

void D3D9RenderSystem::set_render_size(bool enable, int32_t width, int32_t height) {
    if (!enable) {
        // Switching the mode off keeps the surfaces, so switching it on again with the same size
        // costs nothing.
        off_size_rendering_ = false;
        return;
    }
    off_size_rendering_ = true;
    if (width != window_width_ || height != window_height_) {
        SafeRelease(off_size_texture_);
        SafeRelease(off_size_depth_);
        window_width_ = width;
        window_height_ = height;
    }
}

RenderSystemCapability* D3D9RenderSystem::get_capabilities() { return capabilities_; }

// Remembers the last setting and skips the device call when nothing changes. Passing null returns
// the device to fixed-function vertex processing.
void D3D9RenderSystem::enable_vertex_shader(bool enabled) {
    int32_t wanted = enabled ? 1 : 0;
    if (device_ == nullptr || vertex_shader_enabled_ == wanted) {
        return;
    }
    last_result_ = device_->SetVertexShader(enabled ? vertex_shader_ : nullptr);
    vertex_shader_enabled_ = wanted;
}

// True means that a constant table was there, not that the upload worked; that result is in
// last_result_. The cast needs Matrix4 to have the layout of D3DXMATRIX, 16 floats.
bool D3D9RenderSystem::set_view_projection(const Matrix4& matrix) {
    if (constant_table_ == nullptr) {
        return false;
    }
    last_result_ = constant_table_->SetMatrix(device_, view_projection_handle_,
                                              reinterpret_cast<const D3DXMATRIX*>(&matrix));
    return true;
}

bool D3D9RenderSystem::set_influence_count(int32_t count) {
    if (constant_table_ == nullptr) {
        return false;
    }
    last_result_ = constant_table_->SetInt(device_, influence_count_handle_, count);
    return true;
}

bool D3D9RenderSystem::set_world_matrix_array(const Matrix4* matrices, uint32_t count) {
    if (constant_table_ == nullptr || matrices == nullptr) {
        return false;
    }
    // A bone count from a mesh file must not write past the shader's palette.
    count = std::min(count, palette_size_);
    last_result_ = constant_table_->SetMatrixArray(device_, world_matrix_array_handle_,
                                                   reinterpret_cast<const D3DXMATRIX*>(matrices), count);
    return true;
}

void D3D9RenderSystem::report_once(HRESULT code, const std::string& description, const std::string& function,
                                   int32_t line) {
    // insert() tells whether the text is new. The line number is not part of the key, so the same
    // message from two places in one function is reported once.
    if (!reported_.insert(function + '\n' + description).second) {
        return;
    }
    Exceptor(code, description, function, __FILE__, line, true);
}

}  // namespace v3d
