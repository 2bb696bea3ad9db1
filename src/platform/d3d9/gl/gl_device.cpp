#include "platform/d3d9/gl/gl_device.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/d3d9/device/buffer_object.h"
#include "platform/d3d9/device/surface_object.h"
#include "platform/d3d9/device/texture_object.h"
#include "platform/d3d9/device/vertex_shader_object.h"
#include "platform/d3d9/format_info.h"
#include "platform/d3d9/gl/gl_checks.h"
#include "platform/d3d9/gl/gl_context_keeper.h"
#include "platform/d3d9/gl/gl_conventions.h"
#include "platform/d3d9/gl/gl_driver.h"
#include "platform/win/debug_output.h"

namespace platform::d3d9 {

D3DCAPS9 GlDevice::AdapterCaps() {
    D3DCAPS9 caps = DefaultCaps();
    // No fixed-function lighting or vertex blending here: the engine lights nothing and skins
    // through its vertex shader.
    caps.MaxActiveLights = 0;
    caps.MaxVertexBlendMatrices = 0;
    caps.MaxVertexBlendMatrixIndex = 0;
    for (D3DTEXTUREOP op : {D3DTOP_BLENDTEXTUREALPHAPM, D3DTOP_MULTIPLYADD, D3DTOP_LERP})
        caps.TextureOpCaps |= D3DTEXOPCAPS_BIT(op);
    return caps;
}

GlDevice::GlDevice(IDirect3D9* direct3d, const D3DCAPS9& caps, const D3DDEVICE_CREATION_PARAMETERS& creation,
                   const D3DPRESENT_PARAMETERS& parameters)
    : DeviceBase(direct3d, caps, creation, parameters),
      calls_(&stats_.glCalls),
      cache_(&calls_),
      programs_(&calls_, &cache_),
      arenas_(&calls_, &cache_),
      writes_(&calls_, &cache_),
      vertexArrays_(&calls_, &cache_),
      stream_(&calls_, &cache_, &vertexArrays_) {
    calls_.SetBeforeDraws([this] {
        writes_.Make();
        drawnBuffers_.clear();
    });
}

HRESULT GlDevice::Initialize() {
    window_ = PresentParameters().hDeviceWindow;
    if (!window_) return D3DERR_NOTAVAILABLE;
    windowId_ = SDL_GetWindowID(window_);
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    offscreenSurface_ = videoDriver != nullptr && std::strcmp(videoDriver, "offscreen") == 0;
    context_ = TakeKeptContext(window_);
    if (!context_) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            platform::OutputDebugText((std::string("GL context: ") + SDL_GetError()).c_str());
            return D3DERR_NOTAVAILABLE;
        }
        SDL_GL_MakeCurrent(window_, context_);
    }
    SDL_AddEventWatch(&GlDevice::WatchWindowEvents, this);
    // SDL asks a new context for GL_MAJOR_VERSION, which a 2.1 context refuses: that error is
    // SDL's, not ours to report.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (PresentParameters().PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE) {
        SDL_GL_SetSwapInterval(0);
    } else {
        // Interval one on every driver: where the driver refuses it, or its swap turns out not to
        // wait, Present paces itself to the display's refresh.
        const bool accepted = SDL_GL_SetSwapInterval(1) == 0;
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        const int refresh =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        StartPacing(refresh, accepted);
    }
    const char* extensions = gl::QueryString(GL_EXTENSIONS);
    int major = 0, minor = 0;
    if (!gl::ParseVersion(gl::QueryString(GL_VERSION), &major, &minor) || major < 2 ||
        (major == 2 && minor < 1) || !extensions || !std::strstr(extensions, "GL_ARB_framebuffer_object") ||
        !std::strstr(extensions, "_vertex_array_bgra") ||
        !std::strstr(extensions, "GL_ARB_vertex_array_object") ||
        !std::strstr(extensions, "GL_ARB_draw_elements_base_vertex")) {
        platform::OutputDebugText(
            "GL 2.1 with framebuffer objects, vertex array objects, base vertices and BGRA vertex colours is "
            "needed\n");
        return D3DERR_NOTAVAILABLE;
    }
    ReadDriverLimits();
    anisotropy_ = std::strstr(extensions, "_texture_filter_anisotropic") != nullptr;
    compressedTextures_ = std::strstr(extensions, "GL_EXT_texture_compression_s3tc") != nullptr;
    stream_.KeepMapped(std::strstr(extensions, "GL_ARB_buffer_storage") != nullptr &&
                       std::strstr(extensions, "GL_ARB_sync") != nullptr);
    cache_.PixelStore(GL_UNPACK_ALIGNMENT, 1);
    cache_.PixelStore(GL_PACK_ALIGNMENT, 1);
    cache_.FogHint(GL_NICEST);
    GL_CALL(glGenTextures(1, &whiteTexture_));
    cache_.BindTexture(0, whiteTexture_);
    const uint32_t white = 0xFFFFFFFF;
    GL_CALL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    gl::TakeErrors("device creation");
    const HRESULT hr = DeviceBase::Initialize();
    if (FAILED(hr)) return hr;
    windowBacked_ = WindowFits();
    gl::TakeErrors("device creation");
    return hr;
}

namespace {

// What a depth format holds, in bits.
void DepthBits(D3DFORMAT format, GLint* depth, GLint* stencil) {
    *stencil = format == D3DFMT_D15S1 ? 1 : format == D3DFMT_D24X4S4 ? 4 : gl::HasStencil(format) ? 8 : 0;
    switch (gl::DepthFormatFor(format)) {
        case GL_DEPTH_COMPONENT16:
            *depth = format == D3DFMT_D15S1 ? 15 : 16;
            break;
        default:
            *depth = format == D3DFMT_D32 ? 32 : 24;
            break;
    }
}

}  // namespace

bool GlDevice::WindowFits() {
    const SurfaceObject* back = BackBuffer();
    if (!back || PresentParameters().MultiSampleType != D3DMULTISAMPLE_NONE) return false;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    const D3DSURFACE_DESC& desc = back->Desc();
    if (static_cast<int>(desc.Width) != width || static_cast<int>(desc.Height) != height) return false;
    // The colour must be stored as the back buffer's format stores it (an alpha channel that
    // blending reads included); a deeper depth buffer than asked is fine, a shallower one not;
    // and the clip control origin must turn for the window to be drawn as a framebuffer object.
    GLint wantedAlpha = 0;
    if (desc.Format == D3DFMT_A8R8G8B8)
        wantedAlpha = 8;
    else if (desc.Format != D3DFMT_X8R8G8B8)
        return false;
    GLint wantedDepth = 0, wantedStencil = 0;
    if (const SurfaceObject* depth = AutoDepthStencil())
        DepthBits(depth->Desc().Format, &wantedDepth, &wantedStencil);
    cache_.BindFramebuffer(0);
    dirty_.targets = true;
    const GLint red = gl::QueryInteger(GL_RED_BITS), green = gl::QueryInteger(GL_GREEN_BITS),
                blue = gl::QueryInteger(GL_BLUE_BITS), alpha = gl::QueryInteger(GL_ALPHA_BITS);
    const char* extensions = gl::QueryString(GL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "GL_ARB_clip_control")) return false;
    return red == 8 && green == 8 && blue == 8 && alpha == wantedAlpha &&
           gl::QueryInteger(GL_DEPTH_BITS) >= wantedDepth &&
           gl::QueryInteger(GL_STENCIL_BITS) >= wantedStencil && gl::QueryInteger(GL_SAMPLE_BUFFERS) == 0;
}

void GlDevice::LeaveWindow() {
    windowBacked_ = false;
    dirty_.targets = true;
    SurfaceObject* back = BackBuffer();
    const GLuint own = FramebufferFor(back, nullptr);
    if (!own) return;
    const GLint width = static_cast<GLint>(back->Desc().Width),
                height = static_cast<GLint>(back->Desc().Height);
    cache_.Enable(GL_SCISSOR_TEST, false);
    QueueRenderState(D3DRS_SCISSORTESTENABLE);
    cache_.BindReadFramebuffer(0);
    cache_.BindDrawFramebuffer(own);
    GL_CALL(glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST));
}

bool GlDevice::CopyFramebufferOf(SurfaceObject& surface, GLuint* framebuffer, gl::Rows* rows) {
    if (windowBacked_ && &surface == BackBuffer()) {
        *framebuffer = 0;
        *rows = gl::Rows::BottomFirst;
        return true;
    }
    *framebuffer = FramebufferFor(&surface, nullptr);
    *rows = gl::Rows::TopFirst;
    return *framebuffer != 0;
}

GlDevice::ContextScope::~ContextScope() {
    if (current_) gl::TakeErrors(where_);
}

void GlDevice::ReadDriverLimits() {
    // A stage is a fixed-function unit with its own set of coordinates: both limits bound it.
    const GLint units =
        std::min(gl::QueryInteger(GL_MAX_TEXTURE_UNITS), gl::QueryInteger(GL_MAX_TEXTURE_COORDS));
    units_ = static_cast<UINT>(std::clamp<GLint>(units, 1, kMaxTextureStages));
    const UINT size = static_cast<UINT>(std::max<GLint>(gl::QueryInteger(GL_MAX_TEXTURE_SIZE), 64));
    D3DCAPS9 caps = Caps();
    caps.MaxTextureBlendStages = units_;
    caps.MaxSimultaneousTextures = units_;
    caps.MaxTextureWidth = size;
    caps.MaxTextureHeight = size;
    SetCaps(caps);
}

GLuint GlDevice::NameOf(const DeviceChild& child) const {
    const auto found = records_.find(&child);
    return found == records_.end() ? 0 : found->second.name;
}

bool GlDevice::WindowAlive() const { return SDL_GetWindowFromID(windowId_) == window_; }

bool GlDevice::MakeCurrent(const char* where) {
    if (!context_) return false;
    if (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == window_) return true;
    // The window is looked up by its id: a destroyed one must not be touched through its pointer.
    if (!WindowAlive()) {
        gl::ReportError(std::string(where) + ": the device's window was destroyed before the device");
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        gl::ReportError(std::string(where) + ": context not made current: " + SDL_GetError());
        return false;
    }
    return true;
}

void GlDevice::Shutdown() {
    if (context_ && !MakeCurrent("device release")) {
        // Nothing can be deleted without the context; its objects go with it.
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    SDL_DelEventWatch(&GlDevice::WatchWindowEvents, this);
    // What held commands kept goes first, while its objects can still reach the device.
    hold_.Forget();
    heldState_.reset();
    // Objects still held are detached here, their GL objects deleted while the context lives.
    DeviceBase::Shutdown();
    if (!context_) return;
    programs_.Clear();
    vertexArrays_.Clear();
    arenas_.Clear();
    stream_.Clear();
    for (const Framebuffer& framebuffer : framebuffers_) GL_CALL(glDeleteFramebuffers(1, &framebuffer.name));
    framebuffers_.clear();
    if (whiteTexture_) GL_CALL(glDeleteTextures(1, &whiteTexture_));
    gl::TakeErrors("device release");
    SDL_GL_MakeCurrent(window_, nullptr);
    ReleaseContext(context_);
    context_ = nullptr;
}

bool GlDevice::KeepsMemory(const D3DSURFACE_DESC& desc) const {
    if (IsDepthFormat(desc.Format) || (desc.Usage & D3DUSAGE_RENDERTARGET)) return false;
    return desc.Pool != D3DPOOL_DEFAULT || (desc.Usage & D3DUSAGE_DYNAMIC);
}

bool GlDevice::SamplesFormat(D3DFORMAT format) const {
    gl::TextureFormat sampled;
    return gl::TextureFormatFor(format, &sampled) && (!sampled.compressed || compressedTextures_);
}

void GlDevice::OnChildDestroyed(DeviceChild* child) {
    if (!context_) return;
    if (child->Kind() == ChildKind::VertexShader) {
        // Its programs go with it; a shader made later at the same address must not find them.
        const ContextScope scope(*this, "shader release");
        if (!scope) return;
        programs_.ForgetVertexShader(static_cast<VertexShaderObject*>(child));
        program_ = nullptr;
        programKnown_ = false;
        programDirty_ = true;
        return;
    }
    const auto found = records_.find(child);
    if (found == records_.end()) return;
    GLuint name = found->second.name;
    const gl::BufferPlace place = found->second.place;
    records_.erase(found);
    if (name == 0) return;
    const ContextScope scope(*this, "resource release");
    if (!scope) return;
    switch (child->Kind()) {
        case ChildKind::Surface:
            if (IsDepthFormat(static_cast<SurfaceObject*>(child)->Desc().Format)) {
                DeleteFramebuffersUsing(0, name);
                cache_.ForgetRenderbuffer(name);
                GL_CALL(glDeleteRenderbuffers(1, &name));
                break;
            }
            [[fallthrough]];
        case ChildKind::Texture:
            DeleteFramebuffersUsing(name, 0);
            cache_.ForgetTexture(name);
            GL_CALL(glDeleteTextures(1, &name));
            break;
        case ChildKind::VertexBuffer:
        case ChildKind::IndexBuffer:
            // Gathered draws may read it, and a buffer made next may take its range and write
            // there ahead of them.
            calls_.MakeWaiting();
            // Its range goes back to the shared buffer; a GL buffer of its own goes, with the
            // vertex arrays that read it.
            if (const GLuint deleted = arenas_.Free(place)) vertexArrays_.ForgetBuffer(deleted);
            layoutValid_ = false;
            break;
        default:
            break;
    }
}

// ---- Textures and surfaces.

void GlDevice::EnsureTexture(TextureObject& texture, unsigned unit) {
    gl::TextureFormat format;
    if (!gl::TextureFormatFor(texture.Format(), &format)) return;
    Record& record = RecordOf(texture);
    const bool fresh = record.name == 0;
    if (fresh) GL_CALL(glGenTextures(1, &record.name));
    if (!fresh && record.uploadedVersion == texture.contentVersion) return;
    // Already bound there, the binding leaves the active unit as it was: the upload must not
    // reach another unit's texture.
    cache_.BindTexture(unit, record.name);
    cache_.ActiveTexture(unit);
    if (fresh) GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.GetLevelCount() - 1));
    for (UINT level = 0; level < texture.GetLevelCount(); ++level) {
        SurfaceObject& surface = *texture.Level(level);
        const D3DSURFACE_DESC& desc = surface.Desc();
        const void* pixels = surface.HasMemory() ? surface.Bits().data() : nullptr;
        if (!fresh && !pixels) continue;
        if (format.compressed) {
            if (!pixels) continue;
            GL_CALL(glCompressedTexImage2D(GL_TEXTURE_2D, level, format.internalFormat, desc.Width,
                                           desc.Height, 0, static_cast<GLsizei>(surface.Bits().size()),
                                           pixels));
        } else if (fresh) {
            GL_CALL(glTexImage2D(GL_TEXTURE_2D, level, format.internalFormat, desc.Width, desc.Height, 0,
                                 format.format, format.type, pixels));
        } else {
            GL_CALL(glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, desc.Width, desc.Height, format.format,
                                    format.type, pixels));
        }
    }
    record.uploadedVersion = texture.contentVersion;
}

void GlDevice::Preload(TextureObject& texture) {
    // A render target's content is drawn into it on the GL side, never uploaded.
    if (texture.IsRenderTarget() || !context_) return;
    const ContextScope scope(*this, "PreLoad");
    if (!scope) return;
    // Held commands read the GL texture as it is; the upload must come after them.
    if (hold_.Reads(texture)) RunHeld();
    EnsureTexture(texture, 0);
}

void GlDevice::GenerateMips(TextureObject& texture) {
    if (hold_.Reads(texture)) RunHeld();
    if (texture.IsRenderTarget() && NameOf(texture) && context_) {
        const ContextScope scope(*this, "GenerateMipSubLevels");
        if (!scope) return;
        cache_.BindTexture(0, NameOf(texture));
        cache_.ActiveTexture(0);
        GL_CALL(glGenerateMipmap(GL_TEXTURE_2D));
        ++texture.contentVersion;
        return;
    }
    FilterMipLevels(texture);
}

GLuint GlDevice::ColorTextureOf(SurfaceObject& surface) {
    if (TextureObject* container = surface.Container()) {
        EnsureTexture(*container, 0);
        return NameOf(*container);
    }
    // A plain surface keeps its pixels in memory: they reach its texture when they changed.
    gl::TextureFormat format{GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    const bool fromMemory = surface.HasMemory();
    if (fromMemory && (!gl::TextureFormatFor(surface.Desc().Format, &format) || format.compressed)) return 0;
    Record& record = RecordOf(surface);
    const bool fresh = record.name == 0;
    if (fresh) {
        GL_CALL(glGenTextures(1, &record.name));
        cache_.BindTexture(0, record.name);
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
        GL_CALL(glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, surface.Desc().Width,
                             surface.Desc().Height, 0, format.format, format.type, nullptr));
    }
    if (fromMemory && record.uploadedVersion != surface.contentVersion) {
        cache_.BindTexture(0, record.name);
        cache_.ActiveTexture(0);
        GL_CALL(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, surface.Desc().Width, surface.Desc().Height,
                                format.format, format.type, surface.Bits().data()));
        record.uploadedVersion = surface.contentVersion;
    }
    return record.name;
}

GLuint GlDevice::DepthBufferOf(SurfaceObject& surface) {
    Record& record = RecordOf(surface);
    if (record.name == 0) {
        GL_CALL(glGenRenderbuffers(1, &record.name));
        cache_.BindRenderbuffer(record.name);
        GL_CALL(glRenderbufferStorage(GL_RENDERBUFFER, gl::DepthFormatFor(surface.Desc().Format),
                                      surface.Desc().Width, surface.Desc().Height));
    }
    return record.name;
}

GLuint GlDevice::FramebufferFor(SurfaceObject* color, SurfaceObject* depth) {
    const GLuint colorTexture = color ? ColorTextureOf(*color) : 0;
    const GLint level = color ? static_cast<GLint>(color->Level()) : 0;
    const GLuint depthBuffer = depth ? DepthBufferOf(*depth) : 0;
    for (const Framebuffer& framebuffer : framebuffers_)
        if (framebuffer.colorTexture == colorTexture && framebuffer.level == level &&
            framebuffer.depthBuffer == depthBuffer)
            return framebuffer.name;
    Framebuffer made{colorTexture, level, depthBuffer, 0};
    GL_CALL(glGenFramebuffers(1, &made.name));
    cache_.BindFramebuffer(made.name);
    if (colorTexture)
        GL_CALL(
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, level));
    if (depthBuffer) {
        GL_CALL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer));
        if (gl::HasStencil(depth->Desc().Format))
            GL_CALL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                              depthBuffer));
    }
    const GLenum status = GL_CALL(glCheckFramebufferStatus(GL_FRAMEBUFFER));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        platform::OutputDebugText("render target combination not drawable");
        cache_.BindFramebuffer(0);
        GL_CALL(glDeleteFramebuffers(1, &made.name));
        cache_.ForgetFramebuffer(made.name);
        return 0;
    }
    framebuffers_.push_back(made);
    return made.name;
}

void GlDevice::DeleteFramebuffersUsing(GLuint colorTexture, GLuint depthBuffer) {
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        if ((colorTexture && it->colorTexture == colorTexture) ||
            (depthBuffer && it->depthBuffer == depthBuffer)) {
            GL_CALL(glDeleteFramebuffers(1, &it->name));
            cache_.ForgetFramebuffer(it->name);
            if (boundFramebuffer_ == it->name) dirty_.targets = true;
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool GlDevice::FlushTargets() {
    if (dirty_.targets || !targetReady_ || cache_.BoundFramebuffer() != boundFramebuffer_) {
        SurfaceObject* color = CurrentRenderTarget();
        SurfaceObject* depth = CurrentDepthStencil();
        // The window's framebuffer has its own depth buffer and no other: the back buffer drawn
        // with another depth surface must become a framebuffer object.
        if (windowBacked_ && color == BackBuffer() && depth && depth != AutoDepthStencil()) LeaveWindow();
        const bool window = windowBacked_ && color == BackBuffer();
        boundFramebuffer_ = window ? 0 : FramebufferFor(color, depth);
        targetReady_ = window || boundFramebuffer_ != 0;
        windowDepthBound_ = window && depth;
        if (window != windowBound_) {
            windowBound_ = window;
            dirty_.viewport = dirty_.scissor = true;
            GL_CALL(glClipControl(window ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE));
        }
        // Depth testing follows the depth surface's presence.
        QueueRenderState(D3DRS_ZENABLE);
        dirty_.targets = false;
    }
    if (!targetReady_) return false;
    cache_.BindFramebuffer(boundFramebuffer_);
    return true;
}

// ---- Frame.

HRESULT GlDevice::RunClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                           DWORD stencil) {
    const ContextScope scope(*this, "Clear");
    if (!scope) return D3DERR_INVALIDCALL;
    if (!FlushTargets()) return D3DERR_INVALIDCALL;
    FlushViewport();
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        bits |= GL_COLOR_BUFFER_BIT;
        cache_.ColorMask(0xF);
        QueueRenderState(D3DRS_COLORWRITEENABLE);
        cache_.ClearColor(color);
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        bits |= GL_DEPTH_BUFFER_BIT;
        cache_.DepthMask(true);
        QueueRenderState(D3DRS_ZWRITEENABLE);
        cache_.ClearDepth(z);
    }
    if (flags & D3DCLEAR_STENCIL) {
        bits |= GL_STENCIL_BUFFER_BIT;
        cache_.ClearStencil(static_cast<int>(stencil & 0xFF));
    }
    // The clear covers the viewport, cut by the scissor rectangle when that test is on.
    const D3DVIEWPORT9& vp = state_.viewport;
    RECT area{static_cast<int32_t>(vp.X), static_cast<int32_t>(vp.Y), static_cast<int32_t>(vp.X + vp.Width),
              static_cast<int32_t>(vp.Y + vp.Height)};
    if (state_.renderStates[D3DRS_SCISSORTESTENABLE]) {
        area.left = std::max(area.left, state_.scissor.left);
        area.top = std::max(area.top, state_.scissor.top);
        area.right = std::min(area.right, state_.scissor.right);
        area.bottom = std::min(area.bottom, state_.scissor.bottom);
    }
    cache_.Enable(GL_SCISSOR_TEST, true);
    QueueRenderState(D3DRS_SCISSORTESTENABLE);
    dirty_.scissor = true;
    auto clearRect = [&](RECT r) {
        r.left = std::max(r.left, area.left);
        r.top = std::max(r.top, area.top);
        r.right = std::min(r.right, area.right);
        r.bottom = std::min(r.bottom, area.bottom);
        if (r.left >= r.right || r.top >= r.bottom) return;
        cache_.Scissor(r.left, BoundY(r.top, r.bottom - r.top), r.right - r.left, r.bottom - r.top);
        GL_CALL(glClear(bits));
    };
    if (count == 0) {
        clearRect(area);
    } else {
        for (DWORD i = 0; i < count; ++i) clearRect({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
    }
    return D3D_OK;
}

HRESULT GlDevice::DoPresent() {
    const ContextScope scope(*this, "Present");
    if (!scope) return D3DERR_DEVICELOST;
    SurfaceObject* back = BackBuffer();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // The window already shows this frame: drawing and swapping it again would change nothing.
    const bool unchanged = hold_.Unchanged() && width == shownWidth_ && height == shownHeight_;
    if (unchanged && !mustPresent_.exchange(false)) {
        hold_.Skipped();
        ++stats_.presentsUnchanged;
        return D3D_OK;
    }
    mustPresent_ = false;
    RunHeld();
    hold_.Shown();
    shownWidth_ = width;
    shownHeight_ = height;
    const int bw = static_cast<int>(back->Desc().Width), bh = static_cast<int>(back->Desc().Height);
    // A window that changed size no longer holds the back buffer as it is: it is stretched onto
    // the window from here on, as any back buffer of another size.
    if (windowBacked_ && (bw != width || bh != height)) LeaveWindow();
    if (windowBacked_) {
        SwapAndFlush();
        return D3D_OK;
    }
    const GLuint source = FramebufferFor(back, nullptr);
    if (!source) {
        hold_.Forget();
        return D3DERR_DRIVERINTERNALERROR;
    }
    cache_.Enable(GL_SCISSOR_TEST, false);
    QueueRenderState(D3DRS_SCISSORTESTENABLE);
    cache_.BindReadFramebuffer(source);
    cache_.BindDrawFramebuffer(0);
    // The back buffer's row 0 is the top of the image: flip it onto the window, stretched to it.
    GL_CALL(glBlitFramebuffer(0, 0, bw, bh, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                              bw == width && bh == height ? GL_NEAREST : GL_LINEAR));
    dirty_.targets = true;
    ++stats_.presentCopies;
    SwapAndFlush();
    return D3D_OK;
}

void GlDevice::SceneEnded() {
    if (!calls_.Waiting()) return;
    const ContextScope scope(*this, "EndScene");
    if (scope) calls_.MakeWaiting();
}

void GlDevice::SwapAndFlush() {
    calls_.MakeWaiting();
    SDL_GL_SwapWindow(window_);
    // A swap of an off-screen surface (a pbuffer, as SDL's offscreen driver makes) neither
    // submits nor waits: a software driver then gathers frame after frame of draws, gigabytes in
    // a long run, and stalls for seconds when something finally renders them. A window's swap
    // paces the frames itself.
    if (offscreenSurface_) GL_CALL(glFinish());
}

HRESULT GlDevice::DoReset() {
    // The back buffer those commands drew into is gone, and the window shows nothing known.
    hold_.Forget();
    heldState_.reset();
    mustPresent_ = true;
    // The new back buffer may fit the window where the old one did not, or the other way round.
    {
        const ContextScope scope(*this, "Reset");
        if (!scope) return D3DERR_DEVICELOST;
        windowBacked_ = WindowFits();
    }
    // OpenGL keeps its state over a reset and the cache knows it; the device's state went back to
    // its defaults, so everything is translated again at the next draw.
    stagesBuilt_ = false;
    textureFactorKnown_ = false;
    programDirty_ = true;
    programKnown_ = false;
    layoutValid_ = false;
    return D3D_OK;
}

HRESULT GlDevice::DoStretchRect(SurfaceObject& source, const RECT& a, SurfaceObject& dest, const RECT& b,
                                D3DTEXTUREFILTERTYPE filter) {
    const ContextScope scope(*this, "StretchRect");
    if (!scope) return D3DERR_INVALIDCALL;
    RunHeld();
    // A copy into the back buffer is no command of the frame: the frame must be shown.
    if (&dest == BackBuffer())
        hold_.Diverge();
    else
        dest.MarkChanged();
    GLuint from = 0, to = 0;
    gl::Rows fromRows, toRows;
    if (!CopyFramebufferOf(source, &from, &fromRows) || !CopyFramebufferOf(dest, &to, &toRows))
        return D3DERR_INVALIDCALL;
    // Rectangles count rows from the image's top; in the window that is from its last row.
    auto rowEdge = [](int32_t edge, const SurfaceObject& surface, gl::Rows rows) {
        return rows == gl::Rows::TopFirst ? edge : static_cast<int32_t>(surface.Desc().Height) - edge;
    };
    cache_.Enable(GL_SCISSOR_TEST, false);
    QueueRenderState(D3DRS_SCISSORTESTENABLE);
    cache_.BindReadFramebuffer(from);
    cache_.BindDrawFramebuffer(to);
    GL_CALL(glBlitFramebuffer(a.left, rowEdge(a.top, source, fromRows), a.right,
                              rowEdge(a.bottom, source, fromRows), b.left, rowEdge(b.top, dest, toRows),
                              b.right, rowEdge(b.bottom, dest, toRows), GL_COLOR_BUFFER_BIT,
                              filter == D3DTEXF_POINT || filter == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR));
    dirty_.targets = true;
    return D3D_OK;
}

HRESULT GlDevice::DoReadRenderTarget(SurfaceObject& source, SurfaceObject& dest) {
    const ContextScope scope(*this, "GetRenderTargetData");
    if (!scope) return D3DERR_INVALIDCALL;
    RunHeld();
    GLuint from = 0;
    gl::Rows rows;
    if (FormatUnitBytes(source.Desc().Format) != 4 || !CopyFramebufferOf(source, &from, &rows))
        return D3DERR_INVALIDCALL;
    cache_.BindFramebuffer(from);
    dirty_.targets = true;
    // Rows come back from row 0: the image's top row, or the window's bottom row.
    const UINT width = source.Desc().Width, height = source.Desc().Height;
    GL_CALL(glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, dest.Bits().data()));
    if (rows == gl::Rows::BottomFirst) {
        const size_t pitch = size_t(width) * 4;
        uint8_t* bits = dest.Bits().data();
        for (UINT top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(bits + top * pitch, bits + (top + 1) * pitch, bits + bottom * pitch);
    }
    dest.MarkChanged();
    return D3D_OK;
}

}  // namespace platform::d3d9
