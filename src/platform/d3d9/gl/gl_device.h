#pragma once
#include <SDL.h>

#include <atomic>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/device/device_base.h"
#include "platform/d3d9/device/frame_hold.h"
#include "platform/d3d9/gl/gl_buffer_arena.h"
#include "platform/d3d9/gl/gl_buffer_writes.h"
#include "platform/d3d9/gl/gl_conventions.h"
#include "platform/d3d9/gl/gl_program_cache.h"
#include "platform/d3d9/gl/gl_state_cache.h"
#include "platform/d3d9/gl/gl_stream_buffer.h"
#include "platform/d3d9/gl/gl_texture_stages.h"
#include "platform/d3d9/gl/gl_vertex_arrays.h"

namespace platform::d3d9 {

class BufferStorage;
class TextureObject;

// The device on OpenGL 2.1 (compatibility profile) in the SDL window's context, which it creates
// and owns. Every Direct3D state lives in DeviceBase's copy; at each draw the changed parts are
// translated and handed to OpenGL through a cache of what OpenGL already has, so a draw whose
// states did not change costs no call of its own: it joins the draws before it in one multi-draw
// (see GlCalls).
class GlDevice : public DeviceBase {
public:
    GlDevice(IDirect3D9* direct3d, const D3DCAPS9& caps, const D3DDEVICE_CREATION_PARAMETERS& creation,
             const D3DPRESENT_PARAMETERS& parameters);

    HRESULT Initialize() override;
    bool KeepsMemory(const D3DSURFACE_DESC& desc) const override;
    bool ImitatesAdapter() const override { return false; }
    bool SamplesFormat(D3DFORMAT format) const override;
    void GenerateMips(TextureObject& texture) override;
    void BeforeChildWrite(const DeviceChild& child) override;
    void Preload(TextureObject& texture) override;

    // What the gl backend offers, before a context exists.
    static D3DCAPS9 AdapterCaps();

protected:
    void Shutdown() override;
    HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                    DWORD stencil) override;
    HRESULT DoDraw(const DrawRequest& draw) override;
    HRESULT DoPresent() override;
    HRESULT DoReset() override;
    HRESULT DoStretchRect(SurfaceObject& source, const RECT& sourceRect, SurfaceObject& dest,
                          const RECT& destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT DoReadRenderTarget(SurfaceObject& source, SurfaceObject& dest) override;
    void OnChildDestroyed(DeviceChild* child) override;
    void SceneEnded() override;

private:
    struct Framebuffer {
        GLuint colorTexture;
        GLint level;
        GLuint depthBuffer;
        GLuint name;
    };

    // One device call that reaches OpenGL: the context made current for it and, with the checks
    // on, the GL errors it left taken when it ends.
    class ContextScope {
    public:
        ContextScope(GlDevice& device, const char* where)
            : where_(where), current_(device.MakeCurrent(where)) {}
        ~ContextScope();
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;
        explicit operator bool() const { return current_; }

    private:
        const char* where_;
        bool current_;
    };

    // Another device's context may have become current since (tests make several devices).
    // False, as a finding, when the window is gone or the context cannot be made current.
    bool MakeCurrent(const char* where);
    bool WindowAlive() const;
    // The texture units and largest texture of the driver, into the caps.
    void ReadDriverLimits();

    // What the backend keeps of one of the device's objects that has a GL object.
    struct Record {
        GLuint name = 0;
        uint64_t uploadedVersion = 0;  // the object's content version the GL object holds
        DWORD appliedSampler[6] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u};  // textures: the sampler states it has
        gl::BufferPlace place;  // buffers: their range of a shared GL buffer (name is its buffer)
    };
    Record& RecordOf(const DeviceChild& child) { return records_[&child]; }
    // The GL object of a device object; 0 before it has one.
    GLuint NameOf(const DeviceChild& child) const;

    // ---- Objects (gl_device.cpp).
    GLuint ColorTextureOf(SurfaceObject& surface);
    GLuint DepthBufferOf(SurfaceObject& surface);
    GLuint FramebufferFor(SurfaceObject* color, SurfaceObject* depth);
    // Creates and uploads as needed, binding it on the given unit.
    void EnsureTexture(TextureObject& texture, unsigned unit);
    void DeleteFramebuffersUsing(GLuint colorTexture, GLuint depthBuffer);
    bool FlushTargets();
    // Whether the back buffer can be the window's own framebuffer: the sizes match and the
    // window's pixels hold what the back buffer's and the automatic depth surface's formats do.
    bool WindowFits();
    // From here on the back buffer is a framebuffer object of its own, which Present copies onto
    // the window; what the window's framebuffer holds comes along.
    void LeaveWindow();
    void SwapAndFlush();
    // The framebuffer that holds a surface's pixels for copies and read-back, and how it stores
    // its rows; 0 with `rows` BottomFirst is the window.
    bool CopyFramebufferOf(SurfaceObject& surface, GLuint* framebuffer, gl::Rows* rows);
    gl::Rows BoundRows() const { return windowBound_ ? gl::Rows::BottomFirst : gl::Rows::TopFirst; }
    // The OpenGL y of a rectangle of the bound target, given from the image's top.
    int BoundY(int top, int height) const;

    // ---- Frames held back while they equal the one shown (gl_device_frame.cpp).
    // Everything that decides a command's pixels besides its own arguments: the state's values,
    // and which objects (by serial, never by address) in which version it reads and draws into.
    void AddDrawingState(DigestBuilder& builder);
    bool ClearsWholeTarget(DWORD count, DWORD flags) const;
    // True when the command, all that decides its pixels digested in `builder`, is to be held
    // with heldState_ its state; otherwise the held ones ran and the caller runs it.
    bool HoldCommand(DigestBuilder& builder, bool clearsWholeTarget);
    // Runs the held commands, each with the state it was given with; from then on the back
    // buffer holds what they draw.
    void RunHeld();
    // A drawing on another target than the back buffer changes what reads it.
    void TargetDrawn();
    // SDL event watch: a window that was exposed or changed size must be drawn again.
    static int WatchWindowEvents(void* device, SDL_Event* event);

    // ---- Running commands (gl_device.cpp, gl_device_draw.cpp).
    HRESULT RunClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    HRESULT RunDraw(const DrawRequest& draw);

    // ---- Draw-time translation (gl_device_draw.cpp).
    void FlushViewport();
    void FlushScissor();
    void FlushRenderStates();
    void FlushStages();
    void FlushSamplers(UINT unit, TextureObject& texture);
    bool FlushProgram();
    // Pre-transformed vertices take the orthographic projection of their screen positions.
    void FlushTransforms(bool pretransformed);
    bool Pretransformed() const;
    void FlushConstants();
    // Binds the vertex array the draw reads; `firstVertex` is the vertex of the arrays' buffers
    // that the draw's vertex 0 is, `indexOffset` the byte offset of its first index.
    bool FlushVertexInput(const DrawRequest& draw, GLint* firstVertex, uintptr_t* indexOffset);
    // The layout of the arrays (rebuilt only when the vertex input changed) and firstVertex.
    bool BuildLayout(const DrawRequest& draw, GLint* firstVertex);
    // Gives a buffer its place on its first use, aligned as asked.
    const gl::BufferPlace& PlaceBuffer(DeviceChild& buffer, size_t size, size_t alignment,
                                       gl::BufferKind kind);
    // Writes what changed of a placed buffer: ahead of the gathered draws, unless they read it.
    void WriteBuffer(DeviceChild& buffer, BufferStorage& storage);
    // The vertex and index buffers the draw reads: written before it is gathered, and noted once
    // it is, for WriteBuffer.
    void WriteDrawnBuffers(const DrawRequest& draw);
    void NoteDrawnBuffers(const DrawRequest& draw);

    SDL_Window* window_ = nullptr;
    uint32_t windowId_ = 0;
    UINT units_ = kMaxTextureStages;  // texture stages the driver's fixed function has
    SDL_GLContext context_ = nullptr;
    gl::GlCalls calls_;
    gl::GlCalls* glCalls_ = &calls_;  // for GL_CALL
    gl::StateCache cache_;
    gl::ProgramCache programs_;
    GLuint whiteTexture_ = 0;
    bool anisotropy_ = false;
    bool compressedTextures_ = false;
    std::vector<Framebuffer> framebuffers_;
    std::unordered_map<const DeviceChild*, Record> records_;

    // The translated state: OpenGL's own copy is in cache_, program uniforms excepted.
    gl::StageSetup stages_;
    bool stagesBuilt_ = false;
    DWORD appliedTextureFactor_ = 0;
    bool textureFactorKnown_ = false;
    std::string fragmentText_;
    bool programDirty_ = true;
    const gl::LinkedProgram* program_ = nullptr;
    bool programKnown_ = false;
    float appliedClipFix_[16] = {};
    bool appliedPretransformed_ = false;
    gl::BufferArenas arenas_;
    gl::BufferWrites writes_;
    std::vector<const DeviceChild*> drawnBuffers_;  // read by the gathered draws
    gl::VertexArrays vertexArrays_;
    gl::StreamBuffer stream_;
    // The layout last drawn, valid while the vertex input, the base vertex and the buffers'
    // places stay, and the first vertex it was drawn with.
    gl::VertexLayout layout_;
    bool layoutValid_ = false;
    INT layoutBaseVertex_ = 0;
    GLint layoutFirstVertex_ = 0;
    // A draw with a colour array leaves OpenGL's current colour undefined; a draw without one
    // must then set it again.
    bool colorUndefined_ = false;
    bool secondaryColorUndefined_ = false;
    GLuint boundFramebuffer_ = 0;
    bool targetReady_ = false;  // boundFramebuffer_ is what the current targets draw into
    // The back buffer is the window's framebuffer (drawn unflipped, presented without a copy).
    bool windowBacked_ = false;
    // The window is SDL's off-screen one, whose swap paces nothing.
    bool offscreenSurface_ = false;
    bool windowBound_ = false;       // draws go to the window's framebuffer
    bool windowDepthBound_ = false;  // ... with the window's depth buffer as the depth surface
    const gl::LinkedProgram* clipFixProgram_ = nullptr;  // the program whose clip fix was last set
    bool uploadAllConstants_ = true;

    // Frame holding.
    FrameHold hold_;
    StateDigest stateDigest_;
    std::shared_ptr<HeldState> heldState_;  // the state the latest held command was given with
    uint64_t heldStateEpoch_ = 0;           // stateEpoch_ when heldState_ was taken
    std::atomic<bool> mustPresent_{true};   // the window needs drawing whatever the frame holds
    int shownWidth_ = 0, shownHeight_ = 0;  // the window's size at the last swap
};

}  // namespace platform::d3d9
