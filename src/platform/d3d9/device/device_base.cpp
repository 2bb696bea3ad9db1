/*
 * Implements the part of the device that does not depend on how drawing is done: it checks
 * arguments, holds the bound objects and state values, and hands valid work to the Do methods.
 * Setters store into state_, mark what changed in dirty_ and report it through StateChanged. Draws
 * pass CheckDraw, are counted in stats_, and reach DoDraw unless the device is lost. Initialize
 * must run before drawing, since it makes the back buffer and the default state, and draws are
 * accepted only between BeginScene and EndScene. Each bound object carries a reference that is
 * given back on rebinding, Reset or Shutdown.
 */
#include "platform/d3d9/device/device_base.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/d3d9/device/buffer_object.h"
#include "platform/d3d9/device/device_registry.h"
#include "platform/d3d9/device/state_block_object.h"
#include "platform/d3d9/device/surface_object.h"
#include "platform/d3d9/device/texture_object.h"
#include "platform/d3d9/device/vertex_declaration_object.h"
#include "platform/d3d9/device/vertex_shader_object.h"
#include "platform/d3d9/format_info.h"
#include "platform/d3d9/vertex_format.h"

namespace platform::d3d9 {

namespace {

// Holds a new reference in `slot`, releasing the one it replaces; false when nothing changed.
template <class Held, class Given>
bool Rebind(Held*& slot, Given* value) {
    // Setting the same object again leaves its reference count alone and lets the caller skip
    // marking state as changed.
    if (slot == value) return false;
    // The new reference is taken before the old one is given back, so that an object kept alive
    // only through the old one survives the exchange.
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
    return true;
}

// Hands a held object out with a reference of the caller's own, as every getter does.
template <class Held, class Out>
HRESULT HandOut(Held* held, Out** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = held;
    if (held) held->AddRef();
    return D3D_OK;
}

}  // namespace

// Gives the number of vertices, or of indices for an indexed draw, that the primitives use. Ten
// triangles take 30 as a list but 12 as a strip or fan, where each triangle after the first adds
// one. An unknown type gives 0, which CheckDraw refuses.
UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT primitiveCount) {
    switch (type) {
        case D3DPT_POINTLIST:
            return primitiveCount;
        case D3DPT_LINELIST:
            return primitiveCount * 2;
        case D3DPT_LINESTRIP:
            return primitiveCount + 1;
        case D3DPT_TRIANGLELIST:
            return primitiveCount * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return primitiveCount + 2;
    }
    return 0;
}

DeviceBase::DeviceBase(IDirect3D9* direct3d, const D3DCAPS9& caps,
                       const D3DDEVICE_CREATION_PARAMETERS& creation, const D3DPRESENT_PARAMETERS& parameters)
    : direct3d_(direct3d), caps_(caps), creation_(creation), parameters_(parameters) {
    // The device keeps the Direct3D object alive until its own destructor, so GetDirect3D can hand
    // it out at any time.
    direct3d_->AddRef();
    state_ = DeviceState{};
    DeviceRegistry::Add(this);
}

DeviceBase::~DeviceBase() {
    DeviceRegistry::Remove(this);
    direct3d_->Release();
}

// Looks the pointer up among the devices that entered themselves in their constructor, instead of
// casting it. A device leaves the registry as the first step of its destructor.
DeviceBase* DeviceBase::FromInterface(IDirect3DDevice9* device) { return DeviceRegistry::Find(device); }

HRESULT DeviceBase::Initialize() { return CreateSwapChainSurfaces(); }

ULONG DeviceBase::AddRef() { return ++references_; }

ULONG DeviceBase::Release() {
    // The count is kept in a local because the member is gone after the delete, while the caller
    // still gets the result.
    const ULONG left = --references_;
    if (left == 0) {
        // Shutdown runs before the delete, while the object is still whole: virtual calls made
        // from this class's destructor would no longer reach a derived class.
        Shutdown();
        delete this;
    }
    return left;
}

// Gives back what the device holds, then cuts the tie to the children that remain. The releases
// come first, so that objects held only by the device are destroyed in the ordinary way while they
// can still reach it.
void DeviceBase::Shutdown() {
    ReleaseStateReferences(state_);
    if (renderTarget_) renderTarget_->Release(), renderTarget_ = nullptr;
    if (depthStencil_) depthStencil_->Release(), depthStencil_ = nullptr;
    ReleaseSwapChainSurfaces();
    // Objects the caller still holds stop reaching the device.
    for (DeviceChild* child : children_) {
        // The device's bookkeeping for the child is dropped while the child is still attached.
        // Detach then clears its owner, so that its later destruction does not call back into a
        // deleted device.
        OnChildDestroyed(child);
        child->Detach();
    }
    children_.clear();
}

void DeviceBase::ForgetChild(DeviceChild* child) {
    // Only a child still in the set is reported, so one object cannot be reported as destroyed
    // twice.
    if (children_.erase(child)) OnChildDestroyed(child);
}

// Makes the back buffer and the optional depth surface, binds them as the current targets and sets
// the default state. Both Initialize and Reset come through here, so parameters_ must already hold
// the final sizes and formats.
HRESULT DeviceBase::CreateSwapChainSurfaces() {
    const D3DSURFACE_DESC color{parameters_.BackBufferFormat, D3DRTYPE_SURFACE,
                                D3DUSAGE_RENDERTARGET,        D3DPOOL_DEFAULT,
                                parameters_.MultiSampleType,  parameters_.MultiSampleQuality,
                                parameters_.BackBufferWidth,  parameters_.BackBufferHeight};
    backBuffer_ = new SurfaceObject(this, color, KeepsMemory(color), nullptr, 0);
    if (parameters_.EnableAutoDepthStencil) {
        const D3DSURFACE_DESC depth{parameters_.AutoDepthStencilFormat,
                                    D3DRTYPE_SURFACE,
                                    D3DUSAGE_DEPTHSTENCIL,
                                    D3DPOOL_DEFAULT,
                                    parameters_.MultiSampleType,
                                    parameters_.MultiSampleQuality,
                                    parameters_.BackBufferWidth,
                                    parameters_.BackBufferHeight};
        autoDepthStencil_ = new SurfaceObject(this, depth, KeepsMemory(depth), nullptr, 0);
    }
    renderTarget_ = backBuffer_;
    // The back buffer now carries two references, one for backBuffer_ and one for renderTarget_.
    // Binding another target gives back only the second, and the back buffer stays alive.
    renderTarget_->AddRef();
    depthStencil_ = autoDepthStencil_;
    if (depthStencil_) depthStencil_->AddRef();
    SetDefaultState(state_, parameters_.EnableAutoDepthStencil != 0, parameters_.BackBufferWidth,
                    parameters_.BackBufferHeight);
    dirty_ = DirtyState{};
    StateChanged(kAllStateSections);
    return D3D_OK;
}

void DeviceBase::ReleaseSwapChainSurfaces() {
    if (backBuffer_) backBuffer_->Release(), backBuffer_ = nullptr;
    if (autoDepthStencil_) autoDepthStencil_->Release(), autoDepthStencil_ = nullptr;
}

// ---- Lost device cycle.

void DeviceBase::BecomeLost(uint32_t lostChecks) {
    cooperation_ = Cooperation::Lost;
    lostChecksLeft_ = lostChecks;
    // A count of 0 means that no number of checks ends the loss; only Regain does. Any other count
    // is used up by TestCooperativeLevel.
    lostUntilRegained_ = lostChecks == 0;
}

void DeviceBase::Regain() {
    // Regaining does not make the device usable at once: it moves to NotReset, and a successful
    // Reset is still needed. In the other two states the call changes nothing.
    if (cooperation_ == Cooperation::Lost) cooperation_ = Cooperation::NotReset;
}

HRESULT DeviceBase::TestCooperativeLevel() {
    switch (cooperation_) {
        case Cooperation::Ok:
            return D3D_OK;
        case Cooperation::NotReset:
            return D3DERR_DEVICENOTRESET;
        case Cooperation::Lost:
            // The check that uses up the count still answers lost. After BecomeLost(3), three
            // calls answer D3DERR_DEVICELOST and the fourth answers D3DERR_DEVICENOTRESET. The
            // count is not touched when the loss lasts until Regain, since decrementing 0 would
            // wrap.
            if (!lostUntilRegained_ && --lostChecksLeft_ == 0) cooperation_ = Cooperation::NotReset;
            return D3DERR_DEVICELOST;
    }
    return D3D_OK;
}

// Replaces the swap chain surfaces and returns the state to its defaults. It is accepted when the
// device is working or waiting for a reset, but not while it is still lost. The caller's
// parameters are filled in with the values actually used.
HRESULT DeviceBase::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    if (cooperation_ == Cooperation::Lost) return D3DERR_DEVICELOST;
    D3DPRESENT_PARAMETERS next = *parameters;
    // Zero or unknown fields are completed before anything is released. A reset from 800x600 with
    // width 0 and height 720 therefore gives 800x720.
    if (next.BackBufferWidth == 0) next.BackBufferWidth = parameters_.BackBufferWidth;
    if (next.BackBufferHeight == 0) next.BackBufferHeight = parameters_.BackBufferHeight;
    if (next.BackBufferFormat == D3DFMT_UNKNOWN) next.BackBufferFormat = D3DFMT_A8R8G8B8;
    if (next.BackBufferCount == 0) next.BackBufferCount = 1;
    if (!next.hDeviceWindow) next.hDeviceWindow = parameters_.hDeviceWindow;
    *parameters = next;

    inScene_ = false;
    // References held by the state and the targets go before the surfaces themselves. They have to
    // be given back here because CreateSwapChainSurfaces overwrites the target pointers and the
    // state without releasing what they held.
    ReleaseStateReferences(state_);
    if (renderTarget_) renderTarget_->Release(), renderTarget_ = nullptr;
    if (depthStencil_) depthStencil_->Release(), depthStencil_ = nullptr;
    ReleaseSwapChainSurfaces();
    parameters_ = next;
    CreateSwapChainSurfaces();
    const HRESULT hr = DoReset();
    // On failure the cooperation state stays as it was, so a device that was waiting for a reset
    // goes on asking for one.
    if (FAILED(hr)) return hr;
    cooperation_ = Cooperation::Ok;
    ++stats_.resets;
    return D3D_OK;
}

HRESULT DeviceBase::Present(const RECT*, const RECT*, HWND, const void*) {
    // Both Lost and NotReset answer D3DERR_DEVICELOST here; only TestCooperativeLevel tells them
    // apart. A refused call is not counted and does not end the frame.
    if (cooperation_ != Cooperation::Ok) return D3DERR_DEVICELOST;
    ++stats_.presents;
    // Clearing this makes the first draw of the next frame count as a change, even with the same
    // texture and scissor as the last draw of this one.
    frameDrawn_ = false;
    const HRESULT hr = DoPresent();
    // The pacer is consulted only after a successful swap, and presentSleeps counts the times it
    // reports having slept.
    if (SUCCEEDED(hr) && pacer_.AfterSwap()) ++stats_.presentSleeps;
    return hr;
}

void DeviceBase::StartPacing(int refreshHz, bool swapIntervalAccepted) {
    // An immediate presentation interval asks for frames without waiting, so pacing is stopped.
    // The choice is read from parameters_, so a Reset that changes the interval takes effect only
    // when this is called afterwards.
    if (parameters_.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE)
        pacer_.Stop();
    else
        pacer_.Start(refreshHz, swapIntervalAccepted);
}

// ---- Device information.

HRESULT DeviceBase::GetDirect3D(IDirect3D9** direct3d) {
    if (!direct3d) return D3DERR_INVALIDCALL;
    *direct3d = direct3d_;
    direct3d_->AddRef();
    return D3D_OK;
}

HRESULT DeviceBase::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

HRESULT DeviceBase::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    *parameters = creation_;
    return D3D_OK;
}

HRESULT DeviceBase::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE,
                                  IDirect3DSurface9** surface) {
    // There is one swap chain with one reachable back buffer, so only index 0 of chain 0 is
    // answered, whatever BackBufferCount says.
    if (!surface || swapChain != 0 || index != 0 || !backBuffer_) return D3DERR_INVALIDCALL;
    *surface = backBuffer_;
    backBuffer_->AddRef();
    return D3D_OK;
}

HRESULT DeviceBase::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*, IDirect3DSwapChain9** swapChain) {
    // The game draws into one window; a second swap chain has nowhere to go.
    if (swapChain) *swapChain = nullptr;
    return D3DERR_NOTAVAILABLE;
}

HRESULT DeviceBase::SetSoftwareVertexProcessing(BOOL software) {
    const bool mixed = (creation_.BehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
    const bool softwareOnly = (creation_.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    // Only a mixed device may switch. A software-only device accepts TRUE, which changes nothing,
    // and refuses FALSE; a hardware device refuses both.
    if (!mixed && !(softwareOnly && software)) return D3DERR_INVALIDCALL;
    state_.softwareVertexProcessing = software ? TRUE : FALSE;
    return D3D_OK;
}

BOOL DeviceBase::GetSoftwareVertexProcessing() {
    // A software-only device answers TRUE even if the switch was not set, because it has no other
    // mode.
    if (creation_.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) return TRUE;
    return state_.softwareVertexProcessing;
}

// ---- Resources.

HRESULT DeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*) {
    // As in the other create methods, a missing out pointer is refused first and the result is set
    // to null next, so that a later failure leaves the caller with null and not an old pointer.
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || height == 0 || width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight ||
        FormatUnitBytes(format) == 0 || IsDepthFormat(format) || pool > D3DPOOL_SCRATCH)
        return D3DERR_INVALIDCALL;
    // A well-formed format that this device cannot sample answers not available, which a caller
    // can tell from a wrong argument and meet by trying another format.
    if (!SamplesFormat(format)) return D3DERR_NOTAVAILABLE;
    // Managed textures can be neither render targets nor dynamic. Render targets must also be in
    // the default pool and uncompressed.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) && pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && (pool != D3DPOOL_DEFAULT || IsCompressedFormat(format)))
        return D3DERR_INVALIDCALL;
    const UINT full = FullMipLevelCount(width, height);
    // A count of 0 asks for the full chain, and a larger count is cut to it. A 256x64 texture has
    // 9 levels, down to 1x1, so both 0 and 20 become 9.
    if (levels == 0 || levels > full) levels = full;
    // Generated mipmaps need the whole chain, so this overrides even a smaller count that the
    // caller gave.
    if (usage & D3DUSAGE_AUTOGENMIPMAP) levels = full;
    const HRESULT forced = NullAdapter().createTextureResult;
    // The configured failure is looked at after the arguments, so an invalid call still answers
    // D3DERR_INVALIDCALL. A device that does not imitate the adapter ignores it.
    if (ImitatesAdapter() && FAILED(forced)) return forced;
    const D3DSURFACE_DESC level0{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width,
                                 height};
    *texture = new TextureObject(this, width, height, levels, usage, format, pool, KeepsMemory(level0));
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, HANDLE*) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
    const HRESULT forced = NullAdapter().createBufferResult;
    if (ImitatesAdapter() && FAILED(forced)) return forced;
    *buffer =
        new VertexBufferObject(this, {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
    return D3D_OK;
}

HRESULT DeviceBase::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, HANDLE*) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // Other formats must be kept out here, because IndexBufferObject::IndexSize takes whatever is
    // not D3DFMT_INDEX32 to be two bytes wide.
    if (length == 0 || pool > D3DPOOL_SCRATCH || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    const HRESULT forced = NullAdapter().createBufferResult;
    if (ImitatesAdapter() && FAILED(forced)) return forced;
    *buffer = new IndexBufferObject(this, {format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    return D3D_OK;
}

HRESULT DeviceBase::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL,
                                              IDirect3DSurface9** surface, HANDLE*) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || !IsDepthFormat(format)) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC desc{
        format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multiSample, quality, width,
        height};
    *surface = new SurfaceObject(this, desc, KeepsMemory(desc), nullptr, 0);
    return D3D_OK;
}

HRESULT DeviceBase::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, HANDLE*) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Managed surfaces are refused, and depth formats have their own create method. Unlike the
    // other surfaces, this one is given memory without asking KeepsMemory, since a plain surface
    // exists to be locked or copied.
    if (width == 0 || height == 0 || FormatUnitBytes(format) == 0 || IsDepthFormat(format) ||
        pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE, 0, width, height};
    *surface = new SurfaceObject(this, desc, true, nullptr, 0);
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) {
    if (!declaration) return D3DERR_INVALIDCALL;
    *declaration = nullptr;
    const HRESULT forced = NullAdapter().createDeclarationResult;
    if (ImitatesAdapter() && FAILED(forced)) return forced;
    // Validate fills a list of the device's own, which is moved into the object, so the caller's
    // array is not needed after the call.
    std::vector<D3DVERTEXELEMENT9> checked;
    if (!VertexDeclarationObject::Validate(elements, &checked)) return D3DERR_INVALIDCALL;
    *declaration = new VertexDeclarationObject(this, std::move(checked));
    return D3D_OK;
}

HRESULT DeviceBase::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    if (!function) return D3DERR_INVALIDCALL;
    // The register file holds the 256 constants of shader model 2 whatever the caps say: fewer
    // only make the engine choose software vertex processing, which had more.
    std::string text(reinterpret_cast<const char*>(function));
    std::vector<ShaderUniform> uniforms;
    // The code pointer is read as terminated text, not as binary tokens. It must contain a main
    // function, and its uniforms must fit the constant registers; otherwise no shader is made.
    if (text.find("void main") == std::string::npos ||
        !ParseShaderUniforms(text, kMaxShaderConstants, &uniforms))
        return D3DERR_INVALIDCALL;
    *shader = new VertexShaderObject(this, std::move(text), std::move(uniforms));
    return D3D_OK;
}

HRESULT DeviceBase::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** stateBlock) {
    if (!stateBlock) return D3DERR_INVALIDCALL;
    *stateBlock = nullptr;
    if (type < D3DSBT_ALL || type > D3DSBT_VERTEXSTATE) return D3DERR_INVALIDCALL;
    *stateBlock = new StateBlockObject(this);
    return D3D_OK;
}

// Writes a captured state back over the current one. Render states and textures go through their
// usual helpers, which skip equal values; the rest is copied outright and marked as changed as a
// whole. The write counters in stats_ stay as they are, because the public setters are not used.
void DeviceBase::ApplyState(const DeviceState& captured) {
    for (UINT rs = 0; rs < D3DRS_COUNT; ++rs) SetRenderStateValue(rs, captured.renderStates[rs]);
    for (UINT stage = 0; stage < kMaxTextureStages; ++stage) {
        BindTexture(stage, captured.textures[stage]);
        std::memcpy(state_.stageStates[stage], captured.stageStates[stage], sizeof state_.stageStates[stage]);
    }
    std::memcpy(state_.samplerStates, captured.samplerStates, sizeof state_.samplerStates);
    state_.view = captured.view;
    state_.projection = captured.projection;
    std::memcpy(state_.textureMatrices, captured.textureMatrices, sizeof state_.textureMatrices);
    std::memcpy(state_.world, captured.world, sizeof state_.world);
    state_.viewport = captured.viewport;
    state_.scissor = captured.scissor;
    for (UINT stream = 0; stream < kMaxStreams; ++stream) {
        const StreamBinding& from = captured.streams[stream];
        // The captured reference is taken before the current one is given back. When both are the
        // same buffer, the other order could destroy it in between. The indices, declaration and
        // shader below follow the same order.
        if (from.buffer) from.buffer->AddRef();
        if (state_.streams[stream].buffer) state_.streams[stream].buffer->Release();
        state_.streams[stream] = from;
    }
    if (captured.indices) captured.indices->AddRef();
    if (state_.indices) state_.indices->Release();
    state_.indices = captured.indices;
    if (captured.declaration) captured.declaration->AddRef();
    if (state_.declaration) state_.declaration->Release();
    state_.declaration = captured.declaration;
    state_.fvf = captured.fvf;
    if (captured.vertexShader) captured.vertexShader->AddRef();
    if (state_.vertexShader) state_.vertexShader->Release();
    state_.vertexShader = captured.vertexShader;
    std::memcpy(state_.constants, captured.constants, sizeof state_.constants);
    dirty_.stages = dirty_.samplers = dirty_.transforms = dirty_.viewport = dirty_.scissor = true;
    dirty_.vertexInput = dirty_.shader = true;
    // The full register range is marked because the constants were copied without comparing them.
    dirty_.constantsLow = 0;
    dirty_.constantsHigh = kMaxShaderConstants;
    StateChanged(kAllStateSections);
}

// Swaps the whole drawing state and both targets with the caller's. References travel with the
// pointers, so no count changes, and a second call with the same variables puts the first state
// back.
void DeviceBase::ExchangeDrawingState(DeviceState& state, SurfaceObject*& target, SurfaceObject*& depth) {
    std::swap(state_, state);
    std::swap(renderTarget_, target);
    std::swap(depthStencil_, depth);
    // The pending marks described changes to the state that has just left, so they are replaced,
    // and all sections are reported as changed.
    dirty_ = DirtyState{};
    StateChanged(kAllStateSections);
}

// ---- Targets.

void DeviceBase::BindSurface(SurfaceObject*& slot, IDirect3DSurface9* surface) {
    Rebind(slot, static_cast<SurfaceObject*>(surface));
    dirty_.targets = true;
    StateChanged(0);
}

HRESULT DeviceBase::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    // There is a single render target and it cannot be unbound, so a null surface is refused here.
    // SetDepthStencilSurface does accept null.
    if (index != 0 || !surface) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& desc = static_cast<SurfaceObject*>(surface)->Desc();
    if ((desc.Usage & D3DUSAGE_RENDERTARGET) == 0) return D3DERR_INVALIDCALL;
    BindSurface(renderTarget_, surface);
    // As in the original, a new render target resets the viewport to cover it.
    state_.viewport = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
    // The scissor follows the target as well, so a rectangle meant for a larger or smaller target
    // does not carry over. This happens even when the same surface is set again.
    state_.scissor = {0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
    dirty_.viewport = dirty_.scissor = true;
    StateChanged(kSectionViewport);
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (!surface || index != 0) return D3DERR_INVALIDCALL;
    *surface = renderTarget_;
    // The out pointer has already been set to null at this point, so a caller that ignores the
    // result does not see an old surface.
    if (!renderTarget_) return D3DERR_NOTFOUND;
    renderTarget_->AddRef();
    return D3D_OK;
}

HRESULT DeviceBase::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    if (surface && (static_cast<SurfaceObject*>(surface)->Desc().Usage & D3DUSAGE_DEPTHSTENCIL) == 0)
        return D3DERR_INVALIDCALL;
    BindSurface(depthStencil_, surface);
    return D3D_OK;
}

HRESULT DeviceBase::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = depthStencil_;
    if (!depthStencil_) return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    return D3D_OK;
}

namespace {

// Fills in the whole surface for a missing rectangle and checks a given one. A rectangle that is
// empty, reversed or partly outside is refused and not clipped: on a surface 100 wide, 90 to 110
// fails.
bool ResolveRect(const RECT* given, const D3DSURFACE_DESC& desc, RECT* out) {
    const RECT whole{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
    *out = given ? *given : whole;
    return out->left >= 0 && out->top >= 0 && out->left < out->right && out->top < out->bottom &&
           out->right <= whole.right && out->bottom <= whole.bottom;
}

}  // namespace

HRESULT DeviceBase::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                const RECT* destRect, D3DTEXTUREFILTERTYPE filter) {
    if (!source || !dest || source == dest) return D3DERR_INVALIDCALL;
    auto* from = static_cast<SurfaceObject*>(source);
    auto* to = static_cast<SurfaceObject*>(dest);
    // The destination must be a render target and the source must lie in the default pool. Depth
    // formats are refused on both sides. The rectangles may differ in size, in which case the
    // filter matters.
    if ((to->Desc().Usage & D3DUSAGE_RENDERTARGET) == 0 || from->Desc().Pool != D3DPOOL_DEFAULT ||
        IsDepthFormat(from->Desc().Format) || IsDepthFormat(to->Desc().Format))
        return D3DERR_INVALIDCALL;
    RECT a, b;
    if (!ResolveRect(sourceRect, from->Desc(), &a) || !ResolveRect(destRect, to->Desc(), &b))
        return D3DERR_INVALIDCALL;
    return DoStretchRect(*from, a, *to, b, filter);
}

HRESULT DeviceBase::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) {
    if (!renderTarget || !dest) return D3DERR_INVALIDCALL;
    auto* from = static_cast<SurfaceObject*>(renderTarget);
    auto* to = static_cast<SurfaceObject*>(dest);
    const D3DSURFACE_DESC& a = from->Desc();
    const D3DSURFACE_DESC& b = to->Desc();
    // The copy neither scales nor converts, so size and format must match exactly. The destination
    // must be in system memory and really have memory to be filled.
    if ((a.Usage & D3DUSAGE_RENDERTARGET) == 0 || b.Pool != D3DPOOL_SYSTEMMEM || a.Width != b.Width ||
        a.Height != b.Height || a.Format != b.Format || !to->HasMemory())
        return D3DERR_INVALIDCALL;
    return DoReadRenderTarget(*from, *to);
}

// ---- Frame.

HRESULT DeviceBase::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT DeviceBase::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    // The flag is cleared before the hook runs, so SceneEnded already sees the scene as closed.
    inScene_ = false;
    SceneEnded();
    return D3D_OK;
}

HRESULT DeviceBase::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) {
    // Without rectangles the count must be 0. Unknown flags are refused, and so is a call that
    // asks for nothing to be cleared.
    if ((count > 0 && !rects) || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) ||
        flags == 0)
        return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_) return D3DERR_INVALIDCALL;
    // Stencil can be cleared only when the bound depth format has stencil bits. The check above
    // has already made sure that depthStencil_ is set.
    if ((flags & D3DCLEAR_STENCIL) && depthStencil_->Desc().Format != D3DFMT_D24S8 &&
        depthStencil_->Desc().Format != D3DFMT_D15S1 && depthStencil_->Desc().Format != D3DFMT_D24X4S4 &&
        depthStencil_->Desc().Format != D3DFMT_D24FS8)
        return D3DERR_INVALIDCALL;
    if (z < 0.0f || z > 1.0f) return D3DERR_INVALIDCALL;
    ++stats_.clears;
    // A lost device accepts the call and counts it but clears nothing. The draw methods do the
    // same, so a frame under way needs no error handling of its own.
    if (IsLost()) return D3D_OK;
    return DoClear(count, rects, flags, color, z, stencil);
}

HRESULT DeviceBase::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport || !renderTarget_) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& target = renderTarget_->Desc();
    // The extent is compared with the space left, so X + Width cannot overflow. On an 800 wide
    // target, X 700 with width 200 fails because only 100 remain; X 800 passes its own test but
    // leaves no room for any width.
    if (viewport->Width == 0 || viewport->Height == 0 || viewport->X > target.Width ||
        viewport->Width > target.Width - viewport->X || viewport->Y > target.Height ||
        viewport->Height > target.Height - viewport->Y || viewport->MinZ < 0.0f || viewport->MaxZ > 1.0f ||
        viewport->MinZ > viewport->MaxZ)
        return D3DERR_INVALIDCALL;
    state_.viewport = *viewport;
    dirty_.viewport = true;
    StateChanged(kSectionViewport);
    return D3D_OK;
}

HRESULT DeviceBase::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = state_.viewport;
    return D3D_OK;
}

HRESULT DeviceBase::SetScissorRect(const RECT* rect) {
    // An empty rectangle is allowed and only a reversed one is refused. Unlike the viewport, the
    // scissor is not compared with the target's size.
    if (!rect || rect->left > rect->right || rect->top > rect->bottom) return D3DERR_INVALIDCALL;
    state_.scissor = *rect;
    dirty_.scissor = true;
    StateChanged(kSectionViewport);
    return D3D_OK;
}

HRESULT DeviceBase::GetScissorRect(RECT* rect) {
    if (!rect) return D3DERR_INVALIDCALL;
    *rect = state_.scissor;
    return D3D_OK;
}

// ---- States.

namespace {

// Maps a transform number to its place in the state, so that setting and getting agree on what
// exists. D3DTS_WORLD + 3 gives world[3], while numbers between the known ranges give null, which
// both callers refuse.
D3DMATRIX* TransformSlot(DeviceState& state, D3DTRANSFORMSTATETYPE which) {
    if (which == D3DTS_VIEW) return &state.view;
    if (which == D3DTS_PROJECTION) return &state.projection;
    if (which >= D3DTS_TEXTURE0 && which <= D3DTS_TEXTURE7)
        return &state.textureMatrices[which - D3DTS_TEXTURE0];
    if (which >= D3DTS_WORLD && which < D3DTS_WORLD + kMaxWorldMatrices)
        return &state.world[which - D3DTS_WORLD];
    return nullptr;
}

}  // namespace

HRESULT DeviceBase::SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX* matrix) {
    D3DMATRIX* slot = TransformSlot(state_, which);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    ++stats_.transformWrites;
    *slot = *matrix;
    dirty_.transforms = true;
    StateChanged(kSectionTransforms);
    return D3D_OK;
}

HRESULT DeviceBase::GetTransform(D3DTRANSFORMSTATETYPE which, D3DMATRIX* matrix) {
    D3DMATRIX* slot = TransformSlot(state_, which);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

void DeviceBase::QueueRenderState(UINT state) {
    // The flag keeps each state in the queue once. The queue holds state numbers and not values,
    // so changing one state five times still leaves one entry.
    if (!dirty_.renderStateQueued[state]) {
        dirty_.renderStateQueued[state] = true;
        dirty_.renderStates.push_back(static_cast<uint16_t>(state));
    }
}

// Stores a value without counting it as a call, for both SetRenderState and ApplyState. The caller
// must have checked that the number is below D3DRS_COUNT.
void DeviceBase::SetRenderStateValue(UINT state, DWORD value) {
    if (state_.renderStates[state] == value) return;
    state_.renderStates[state] = value;
    QueueRenderState(state);
    StateChanged(kSectionRenderStates);
    // The texture factor is an argument of the stage set up.
    if (state == D3DRS_TEXTUREFACTOR) dirty_.stages = true;
}

HRESULT DeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
    // The counter rises even for a value already set, so it measures calls and not changes. The
    // texture, stage and sampler setters count in the same way.
    ++stats_.renderStateWrites;
    SetRenderStateValue(state, value);
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= D3DRS_COUNT || !value) return D3DERR_INVALIDCALL;
    *value = state_.renderStates[state];
    return D3D_OK;
}

void DeviceBase::BindTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (Rebind(state_.textures[stage], texture)) {
        dirty_.stages = true;
        StateChanged(0);
    }
}

HRESULT DeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    // Textures are limited by the number of samplers, while stage states are limited by
    // kMaxTextureStages.
    if (stage >= kMaxSamplers) return D3DERR_INVALIDCALL;
    ++stats_.textureBinds;
    BindTexture(stage, texture);
    return D3D_OK;
}

HRESULT DeviceBase::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (stage >= kMaxSamplers) return D3DERR_INVALIDCALL;
    return HandOut(state_.textures[stage], texture);
}

HRESULT DeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    if (stage >= kMaxTextureStages || state >= D3DTSS_COUNT) return D3DERR_INVALIDCALL;
    ++stats_.textureStageStateWrites;
    if (state_.stageStates[stage][state] != value) {
        state_.stageStates[stage][state] = value;
        dirty_.stages = true;
        StateChanged(kSectionStages);
        // These two states also decide how texture coordinates are transformed. The coordinate
        // index further selects which vertex coordinates feed the stage, so the vertex input is
        // marked for it as well.
        if (state == D3DTSS_TEXTURETRANSFORMFLAGS || state == D3DTSS_TEXCOORDINDEX) dirty_.transforms = true;
        if (state == D3DTSS_TEXCOORDINDEX) dirty_.vertexInput = true;
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) {
    if (stage >= kMaxTextureStages || state >= D3DTSS_COUNT || !value) return D3DERR_INVALIDCALL;
    *value = state_.stageStates[stage][state];
    return D3D_OK;
}

HRESULT DeviceBase::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value) {
    if (sampler >= kMaxSamplers || state >= D3DSAMP_COUNT) return D3DERR_INVALIDCALL;
    ++stats_.samplerStateWrites;
    if (state_.samplerStates[sampler][state] != value) {
        state_.samplerStates[sampler][state] = value;
        dirty_.samplers = true;
        StateChanged(kSectionSamplers);
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD* value) {
    if (sampler >= kMaxSamplers || state >= D3DSAMP_COUNT || !value) return D3DERR_INVALIDCALL;
    *value = state_.samplerStates[sampler][state];
    return D3D_OK;
}

// ---- Geometry.

HRESULT DeviceBase::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    if (Rebind(state_.declaration, declaration)) dirty_.vertexInput = true;
    // A declaration set directly has no vertex format code, so GetFVF answers 0 afterwards. SetFVF
    // relies on this order and stores its code after calling here.
    state_.fvf = 0;
    StateChanged(kSectionStreams);
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    return HandOut(state_.declaration, declaration);
}

HRESULT DeviceBase::SetFVF(DWORD fvf) {
    // A code of 0 is accepted and leaves the current declaration in place.
    if (fvf == 0) return D3D_OK;
    // The code in state_.fvf belongs to the bound declaration, so a repeated code needs no new
    // object. Drawing code can then set the format before each draw at little cost.
    if (fvf == state_.fvf && state_.declaration) return D3D_OK;
    D3DVERTEXELEMENT9 elements[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(fvf, elements))) return D3DERR_INVALIDCALL;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    const HRESULT hr = CreateVertexDeclaration(elements, &declaration);
    if (FAILED(hr)) return hr;
    SetVertexDeclaration(declaration);
    // The state now holds its own reference. Giving back the one from creation leaves the state as
    // the only holder, so the declaration goes away once it is replaced.
    declaration->Release();
    state_.fvf = fvf;
    StateChanged(kSectionStreams);
    return D3D_OK;
}

HRESULT DeviceBase::GetFVF(DWORD* fvf) {
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = state_.fvf;
    return D3D_OK;
}

HRESULT DeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    if (stream >= kMaxStreams) return D3DERR_INVALIDCALL;
    StreamBinding& binding = state_.streams[stream];
    if (binding.buffer == buffer && binding.offset == offset && binding.stride == stride) return D3D_OK;
    // Only the offset or stride may have changed, with the same buffer on both sides. Taking the
    // reference first keeps that buffer from being destroyed when the old one is given back.
    if (buffer) buffer->AddRef();
    if (binding.buffer) binding.buffer->Release();
    binding = {buffer, offset, stride};
    dirty_.vertexInput = true;
    StateChanged(kSectionStreams);
    return D3D_OK;
}

HRESULT DeviceBase::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                                    UINT* stride) {
    if (stream >= kMaxStreams || !buffer || !offset || !stride) return D3DERR_INVALIDCALL;
    const StreamBinding& binding = state_.streams[stream];
    *buffer = binding.buffer;
    if (*buffer) (*buffer)->AddRef();
    *offset = binding.offset;
    *stride = binding.stride;
    return D3D_OK;
}

HRESULT DeviceBase::SetIndices(IDirect3DIndexBuffer9* buffer) {
    if (Rebind(state_.indices, buffer)) {
        dirty_.vertexInput = true;
        StateChanged(0);
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetIndices(IDirect3DIndexBuffer9** buffer) { return HandOut(state_.indices, buffer); }

HRESULT DeviceBase::SetVertexShader(IDirect3DVertexShader9* shader) {
    if (Rebind(state_.vertexShader, shader)) {
        dirty_.shader = dirty_.vertexInput = true;
        StateChanged(0);
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexShader(IDirect3DVertexShader9** shader) {
    return HandOut(state_.vertexShader, shader);
}

HRESULT DeviceBase::SetVertexShaderConstantF(UINT startRegister, const float* data, UINT vector4fCount) {
    const UINT limit = kMaxShaderConstants;
    // Subtracting from the limit avoids an overflow in the sum. With 256 registers, start 250 and
    // count 6 is accepted, while a count of 7 is refused.
    if (!data || startRegister > limit || vector4fCount > limit - startRegister) return D3DERR_INVALIDCALL;
    ++stats_.shaderConstantWrites;
    std::memcpy(state_.constants[startRegister], data, sizeof(float) * 4 * vector4fCount);
    StateChanged(kSectionConstants);
    // The changed registers are kept as one range with an exclusive end. Writing 4 registers at 10
    // and then 2 at 50 gives 10 to 52, so the untouched ones between them count as changed too.
    if (dirty_.constantsLow >= dirty_.constantsHigh) {
        dirty_.constantsLow = startRegister;
        dirty_.constantsHigh = startRegister + vector4fCount;
    } else {
        dirty_.constantsLow = std::min(dirty_.constantsLow, startRegister);
        dirty_.constantsHigh = std::max(dirty_.constantsHigh, startRegister + vector4fCount);
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexShaderConstantF(UINT startRegister, float* data, UINT vector4fCount) {
    const UINT limit = kMaxShaderConstants;
    if (!data || startRegister > limit || vector4fCount > limit - startRegister) return D3DERR_INVALIDCALL;
    std::memcpy(data, state_.constants[startRegister], sizeof(float) * 4 * vector4fCount);
    return D3D_OK;
}

// ---- Draws.

HRESULT DeviceBase::CheckDraw(const DrawRequest& draw) const {
    if (!inScene_ || draw.primitiveCount == 0 || draw.vertexCount == 0) return D3DERR_INVALIDCALL;
    auto* declaration = static_cast<VertexDeclarationObject*>(state_.declaration);
    if (!declaration) return D3DERR_INVALIDCALL;
    // Memory passed by the caller comes without a size, so there is nothing to measure the draw
    // against. The bound streams are not used by such a draw and are not checked.
    if (draw.userData) return D3D_OK;
    // The highest vertex the draw may reach, per stream.
    uint64_t lastVertex;
    if (draw.indexed) {
        auto* indices = static_cast<IndexBufferObject*>(state_.indices);
        if (!indices || indices->Storage().Locked()) return D3DERR_INVALIDCALL;
        // The sum is made in 64 bits so that large arguments cannot wrap and pass. Starting at
        // index 6 with 6 two-byte indices needs 24 bytes. This has to hold before IndicesBelow
        // reads the range.
        const uint64_t end = (uint64_t(draw.start) + draw.vertexCount) * indices->IndexSize();
        if (end > indices->Storage().Size()) return D3DERR_INVALIDCALL;
        if (draw.baseVertex < 0 || draw.numVertices == 0) return D3DERR_INVALIDCALL;
        // Indices outside the declared vertex range would read past the vertex buffers.
        if (!indices->IndicesBelow(draw.start, draw.vertexCount, uint64_t(draw.minIndex) + draw.numVertices))
            return D3DERR_INVALIDCALL;
        // This is one past the highest vertex, taken from the declared range and not from the
        // indices found. Base 100, minimum 0 and 4 vertices give 104, so vertex 103 is the last
        // one reached.
        lastVertex = uint64_t(draw.baseVertex) + draw.minIndex + draw.numVertices;
    } else {
        lastVertex = uint64_t(draw.start) + draw.vertexCount;
    }
    for (const D3DVERTEXELEMENT9& element : declaration->Elements()) {
        const StreamBinding& stream = state_.streams[element.Stream];
        if (!stream.buffer) return D3DERR_INVALIDCALL;
        const auto* buffer = static_cast<VertexBufferObject*>(stream.buffer);
        // As in Direct3D, a buffer still being written through a lock is not drawn from.
        if (buffer->Storage().Locked()) return D3DERR_INVALIDCALL;
        // The last vertex needs only its elements, not a full stride. For 3 vertices of stride 32,
        // an element of 12 bytes at offset 12 needs 2 * 32 + 12 + 12 = 88 bytes. Neither
        // lastVertex nor the vertex count can be 0 here, so the subtraction does not wrap.
        const uint64_t need = uint64_t(stream.offset) + (lastVertex - 1) * stream.stride + element.Offset +
                              D3DXGetDeclTypeSize(element.Type);
        if (need > buffer->Storage().Size()) return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

// Counts the draws that differ from the one before in their first texture or their scissor, the
// first draw of each frame included. It must run once per accepted draw, since it also records
// what the next draw is compared with.
void DeviceBase::CountDrawChange() {
    IDirect3DBaseTexture9* texture = state_.textures[0];
    const bool scissorOn = state_.renderStates[D3DRS_SCISSORTESTENABLE] != FALSE;
    const RECT& r = state_.scissor;
    const RECT& last = lastDrawScissor_;
    // The rectangle matters only while the test is on, so moving it while the test is off is not a
    // change.
    const bool scissorChanged =
        scissorOn != lastDrawScissorOn_ || (scissorOn && (r.left != last.left || r.top != last.top ||
                                                          r.right != last.right || r.bottom != last.bottom));
    if (!frameDrawn_ || texture != lastDrawTexture_ || scissorChanged) ++stats_.drawChanges;
    frameDrawn_ = true;
    // Only the pointer is remembered, without a reference. It may be compared but must not be
    // followed, because the texture can be gone by the next draw.
    lastDrawTexture_ = texture;
    lastDrawScissorOn_ = scissorOn;
    lastDrawScissor_ = r;
}

HRESULT DeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    // For a draw without indices, vertexCount counts vertices and start is the first vertex. The
    // base, minimum and range fields stay 0 because CheckDraw reads them only for indexed draws.
    DrawRequest draw{type, primitiveCount, VerticesForPrimitives(type, primitiveCount), false, 0, 0,
                     0,    startVertex};
    const HRESULT hr = CheckDraw(draw);
    if (FAILED(hr)) return hr;
    ++stats_.drawCalls;
    CountDrawChange();
    stats_.primitives += primitiveCount;
    if (IsLost()) return D3D_OK;
    return DoDraw(draw);
}

HRESULT DeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                         UINT numVertices, UINT startIndex, UINT primitiveCount) {
    // Here vertexCount is the number of indices to read, while numVertices is the size of the
    // vertex range they may point into. Two triangles sharing an edge as a list have 6 and 4.
    DrawRequest draw{type,        primitiveCount,  VerticesForPrimitives(type, primitiveCount),
                     true,        baseVertexIndex, minVertexIndex,
                     numVertices, startIndex};
    const HRESULT hr = CheckDraw(draw);
    if (FAILED(hr)) return hr;
    ++stats_.drawCalls;
    CountDrawChange();
    stats_.primitives += primitiveCount;
    if (IsLost()) return D3D_OK;
    return DoDraw(draw);
}

HRESULT DeviceBase::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                                    UINT vertexStride) {
    if (!vertexData || vertexStride == 0) return D3DERR_INVALIDCALL;
    DrawRequest draw{type, primitiveCount, VerticesForPrimitives(type, primitiveCount), false, 0, 0, 0, 0};
    draw.userData = vertexData;
    draw.userStride = vertexStride;
    HRESULT hr = CheckDraw(draw);
    if (SUCCEEDED(hr)) {
        ++stats_.drawCalls;
        CountDrawChange();
        stats_.primitives += primitiveCount;
        // A lost device leaves hr at the success of CheckDraw, so the call reports success without
        // drawing.
        if (!IsLost()) hr = DoDraw(draw);
    }
    // As in the original, drawing from user memory leaves stream 0 unbound.
    SetStreamSource(0, nullptr, 0, 0);
    return hr;
}

}  // namespace platform::d3d9
