#pragma once
#include <memory>
#include <set>
#include <vector>

#include "platform/d3d9/device/device_control.h"
#include "platform/d3d9/device/device_state.h"
#include "platform/d3d9/device/present_pacer.h"
#include "platform/d3d9/device/ref_counted.h"
#include "platform/d3d9/device/state_digest.h"
#include "platform/d3d9/direct3d9.h"

namespace platform::d3d9 {

class SurfaceObject;
class TextureObject;

// One draw as the backend receives it, checked against the bound buffers.
struct DrawRequest {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    UINT vertexCount;  // vertices (non-indexed) or indices (indexed) read
    bool indexed;
    INT baseVertex;                  // indexed
    UINT minIndex;                   // indexed
    UINT numVertices;                // indexed: vertices the indices may reach
    UINT start;                      // first vertex, or first index
    const void* userData = nullptr;  // DrawPrimitiveUP
    UINT userStride = 0;
};

// Which parts of the state changed since the backend last looked; the backend clears them.
struct DirtyState {
    std::vector<uint16_t> renderStates;  // each changed render state once
    bool renderStateQueued[D3DRS_COUNT] = {};
    bool allRenderStates = true;  // every render state must be looked at again
    bool stages = true;           // texture stage states or textures
    bool samplers = true;         // sampler states
    bool transforms = true;
    bool viewport = true;
    bool scissor = true;
    bool targets = true;      // render target or depth surface
    bool vertexInput = true;  // declaration, streams, indices
    bool shader = true;
    UINT constantsLow = 0;  // changed constant registers [low, high)
    UINT constantsHigh = kMaxShaderConstants;
};

// The device logic both backends share: argument checks, the state with its queries and
// defaults, resources, state blocks, the lost-device cycle and the counters. What reaches the
// pixels is the backend's alone, through the hooks every backend must give.
class DeviceBase : public IDirect3DDevice9 {
public:
    DeviceBase(IDirect3D9* direct3d, const D3DCAPS9& caps, const D3DDEVICE_CREATION_PARAMETERS& creation,
               const D3DPRESENT_PARAMETERS& parameters);

    // Makes the back buffer and depth surface; called once after construction.
    virtual HRESULT Initialize();

    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND overrideWindow,
                    const void* dirtyRegion) override;
    HRESULT GetDirect3D(IDirect3D9** direct3d) override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override;
    HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters,
                                      IDirect3DSwapChain9** swapChain) override;
    HRESULT SetSoftwareVertexProcessing(BOOL software) override;
    BOOL GetSoftwareVertexProcessing() override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard,
                                      IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** stateBlock) override;

    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD* value) override;

    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                            UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShaderConstantF(UINT startRegister, const float* data, UINT vector4fCount) override;
    HRESULT GetVertexShaderConstantF(UINT startRegister, float* data, UINT vector4fCount) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                 UINT numVertices, UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                            UINT vertexStride) override;

    // ---- For our own objects, the control functions and the tests.
    DeviceStats& Stats() { return stats_; }
    void BecomeLost(uint32_t lostChecks);
    void Regain();
    void RegisterChild(DeviceChild* child) { children_.insert(child); }
    void ForgetChild(DeviceChild* child);
    const DeviceState& State() const { return state_; }
    // Writes a captured state back without counting it as calls (state blocks).
    void ApplyState(const DeviceState& captured);
    // Whether surfaces of this description keep a memory image (lockable, or the null backend).
    virtual bool KeepsMemory(const D3DSURFACE_DESC& desc) const = 0;
    // Whether textures of this format can be made (the null backend stores any it knows the size of).
    virtual bool SamplesFormat(D3DFORMAT format) const = 0;
    // True for the null backend, whose creation failures NullAdapter() can force.
    virtual bool ImitatesAdapter() const = 0;
    // Called by a texture when its levels must be regenerated.
    virtual void GenerateMips(TextureObject& texture) = 0;
    // Called before an object's content is written (a lock for writing), while it still holds
    // what earlier commands read.
    virtual void BeforeChildWrite(const DeviceChild& child) = 0;
    // The texture's content goes to the backend's own copy now (PreloadTexture); by default
    // there is none.
    virtual void Preload(TextureObject&) {}
    static DeviceBase* FromInterface(IDirect3DDevice9* device);

protected:
    enum class Cooperation { Ok, Lost, NotReset };

    ~DeviceBase() override;
    // Called by the final Release before members go; backends free their GL objects here.
    virtual void Shutdown();

    // ---- Backend hooks.
    virtual HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                            DWORD stencil) = 0;
    virtual HRESULT DoDraw(const DrawRequest& draw) = 0;
    virtual HRESULT DoPresent() = 0;
    // The back buffer and depth surface were made again (Reset); the state is at its defaults.
    virtual HRESULT DoReset() = 0;
    virtual HRESULT DoStretchRect(SurfaceObject& source, const RECT& sourceRect, SurfaceObject& dest,
                                  const RECT& destRect, D3DTEXTUREFILTERTYPE filter) = 0;
    // Copies a render target's pixels into a memory surface of the same size and format.
    virtual HRESULT DoReadRenderTarget(SurfaceObject& source, SurfaceObject& dest) = 0;
    // An object of this device is being destroyed.
    virtual void OnChildDestroyed(DeviceChild* child) = 0;
    // The scene's commands are all given: a backend that gathers draws hands them over.
    virtual void SceneEnded() {}

    const D3DPRESENT_PARAMETERS& PresentParameters() const { return parameters_; }
    const D3DCAPS9& Caps() const { return caps_; }
    // What the backend found its driver can do, once it can ask.
    void SetCaps(const D3DCAPS9& caps) { caps_ = caps; }
    SurfaceObject* CurrentRenderTarget() const { return renderTarget_; }
    SurfaceObject* CurrentDepthStencil() const { return depthStencil_; }
    SurfaceObject* BackBuffer() const { return backBuffer_; }
    SurfaceObject* AutoDepthStencil() const { return autoDepthStencil_; }
    bool IsLost() const { return cooperation_ != Cooperation::Ok; }
    // Makes the next draw look at this render state again.
    void QueueRenderState(UINT state);
    // Records that state changed: `sections` (StateSection bits) name the value parts, and any
    // call bumps stateEpoch_, bound objects included.
    void StateChanged(uint32_t sections) {
        staleSections_ |= sections;
        ++stateEpoch_;
    }
    // Swaps the state that draws, render target and depth surface with those given (references
    // travel with the pointers); everything is translated again at the next command.
    void ExchangeDrawingState(DeviceState& state, SurfaceObject*& target, SurfaceObject*& depth);
    // Paces Present to the display's refresh when the swap does not wait for it (see
    // PresentPacer); nothing is paced when presentation is immediate.
    void StartPacing(int refreshHz, bool swapIntervalAccepted);

    DeviceState state_;
    DirtyState dirty_;
    DeviceStats stats_;
    uint32_t staleSections_ = 0;  // StateSection bits changed since a backend last looked
    uint64_t stateEpoch_ = 0;     // counts state changes of every kind

private:
    // Counts the draw in drawChanges when what it draws with differs from the previous draw.
    void CountDrawChange();

    HRESULT CreateSwapChainSurfaces();
    void ReleaseSwapChainSurfaces();
    HRESULT CheckDraw(const DrawRequest& draw) const;
    void SetRenderStateValue(UINT state, DWORD value);
    void BindTexture(DWORD stage, IDirect3DBaseTexture9* texture);
    void BindSurface(SurfaceObject*& slot, IDirect3DSurface9* surface);

    ULONG references_ = 1;
    IDirect3D9* direct3d_;
    D3DCAPS9 caps_;
    D3DDEVICE_CREATION_PARAMETERS creation_;
    D3DPRESENT_PARAMETERS parameters_;
    Cooperation cooperation_ = Cooperation::Ok;
    uint32_t lostChecksLeft_ = 0;
    bool lostUntilRegained_ = false;
    bool inScene_ = false;
    SurfaceObject* backBuffer_ = nullptr;
    SurfaceObject* autoDepthStencil_ = nullptr;
    SurfaceObject* renderTarget_ = nullptr;  // referenced
    SurfaceObject* depthStencil_ = nullptr;  // referenced
    std::set<DeviceChild*> children_;
    PresentPacer pacer_;
    // What the frame's previous draw drew with, for drawChanges.
    bool frameDrawn_ = false;
    IDirect3DBaseTexture9* lastDrawTexture_ = nullptr;
    bool lastDrawScissorOn_ = false;
    RECT lastDrawScissor_{};
};

// Counts the primitive type's vertices for a primitive count (0 for an unknown type).
UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT primitiveCount);

}  // namespace platform::d3d9
