/*
 * Digests each clear or draw together with the state it depends on, and offers the digest to
 * hold_. An accepted command is stored with copies of its caller's data and a shared snapshot of
 * the drawing state, and the caller gets a recorded result at once. On a refusal the held commands
 * run first, then the new one, whose result goes to hold_ through Ran, so the order of commands is
 * kept. BeforeChildWrite runs held commands before an object they read changes.
 */
#include <algorithm>

#include "platform/d3d9/device/buffer_object.h"
#include "platform/d3d9/device/surface_object.h"
#include "platform/d3d9/device/texture_object.h"
#include "platform/d3d9/device/vertex_declaration_object.h"
#include "platform/d3d9/device/vertex_shader_object.h"
#include "platform/d3d9/gl/gl_conventions.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3d9/vertex_format.h"

// The gl backend's commands pass through here: a frame that draws what the window already shows
// is held back and, when it ends the same, never reaches OpenGL (see FrameHold).
namespace platform::d3d9 {

namespace {

// First word of each digest, so that a clear and a draw differ from the start.
enum : uint64_t { kClearCommand = 1, kDrawCommand = 2 };

// Adds two words in every case, zeros for null, so an empty slot still takes its place and the
// same texture in slot 0 or slot 1 gives different input. Without withVersion the second word is 0
// and a change of contents goes unnoticed.
void AddObject(DigestBuilder& builder, const DeviceChild* object, bool withVersion) {
    builder.Add(object ? object->serial : 0);
    builder.Add(object && withVersion ? object->contentVersion : 0);
}

// Packs two 32-bit values without loss: Pair(1, 2) is 0x100000002, while Pair(2, 1) is
// 0x200000001.
uint64_t Pair(uint32_t high, uint32_t low) { return (uint64_t(high) << 32) | low; }

// The bytes a draw from memory reads: its vertices up to the end of the last one's elements.
size_t UserVertexBytes(const DrawRequest& draw, const VertexDeclarationObject& declaration) {
    size_t extent = 0;
    for (const D3DVERTEXELEMENT9& element : declaration.Elements())
        if (element.Stream == 0)
            extent = std::max<size_t>(extent, size_t(element.Offset) + D3DXGetDeclTypeSize(element.Type));
    // The last vertex counts only up to its furthest stream 0 element, as the caller's memory may
    // end there: 3 vertices of stride 24 whose elements end at byte 20 give 2 * 24 + 20 = 68
    // bytes, not 72. Needs at least one vertex.
    return size_t(draw.vertexCount - 1) * draw.userStride + extent;
}

}  // namespace

// Adds what a draw reads beyond its own arguments. Textures and buffers go in with their content
// version, so the same object with new contents gives a different digest.
void GlDevice::AddDrawingState(DigestBuilder& builder) {
    // Only the sections marked since the last call are digested again; a state change that doesn't
    // mark its section would leave an old digest in use.
    stateDigest_.Refresh(state_, staleSections_);
    staleSections_ = 0;
    stateDigest_.AddTo(builder);
    for (IDirect3DBaseTexture9* texture : state_.textures)
        AddObject(builder, static_cast<TextureObject*>(texture), true);
    for (const StreamBinding& stream : state_.streams)
        AddObject(builder, static_cast<VertexBufferObject*>(stream.buffer), true);
    AddObject(builder, static_cast<IndexBufferObject*>(state_.indices), true);
    // Declarations are made afresh whenever the FVF changes: what one says is its identity.
    if (const auto* declaration = static_cast<VertexDeclarationObject*>(state_.declaration))
        builder.Add(declaration->Elements().data(),
                    declaration->Elements().size() * sizeof(D3DVERTEXELEMENT9));
    else
        builder.Add(0);
    AddObject(builder, static_cast<VertexShaderObject*>(state_.vertexShader), false);
    // A target holds what the commands make of it: which one it is says enough.
    AddObject(builder, CurrentRenderTarget(), false);
    AddObject(builder, CurrentDepthStencil(), false);
}

// True only when nothing of the earlier target, depth or stencil contents can survive the clear.
// It errs towards false: any rectangle list fails, even one that covers everything.
bool GlDevice::ClearsWholeTarget(DWORD count, DWORD flags) const {
    const SurfaceObject* target = CurrentRenderTarget();
    const SurfaceObject* depth = CurrentDepthStencil();
    if (count != 0 || !(flags & D3DCLEAR_TARGET) || !target) return false;
    if (depth && (!(flags & D3DCLEAR_ZBUFFER) ||
                  (gl::HasStencil(depth->Desc().Format) && !(flags & D3DCLEAR_STENCIL))))
        return false;
    const D3DSURFACE_DESC& desc = target->Desc();
    const D3DVIEWPORT9& vp = state_.viewport;
    if (vp.X != 0 || vp.Y != 0 || vp.Width != desc.Width || vp.Height != desc.Height) return false;
    if (!state_.renderStates[D3DRS_SCISSORTESTENABLE]) return true;
    const RECT& r = state_.scissor;
    // The scissor may reach past the target but not fall short: for 640x480, a right edge of 640
    // or 700 passes and 639 fails.
    return r.left <= 0 && r.top <= 0 && r.right >= static_cast<int32_t>(desc.Width) &&
           r.bottom >= static_cast<int32_t>(desc.Height);
}

// On true the caller must store the command with heldState_ and not run it; on false it must run
// the command now and report the result with Ran.
bool GlDevice::HoldCommand(DigestBuilder& builder, bool clearsWholeTarget) {
    if (hold_.Offer(builder.Result(), CurrentRenderTarget() == BackBuffer(), clearsWholeTarget)) {
        // Commands held under the same state epoch share one snapshot; a new one is made only when
        // the epoch has moved on.
        if (!heldState_ || heldStateEpoch_ != stateEpoch_) {
            heldState_ = std::make_shared<HeldState>(state_, CurrentRenderTarget(), CurrentDepthStencil());
            heldStateEpoch_ = stateEpoch_;
        }
        return true;
    }
    // Earlier commands must reach OpenGL before the one the caller is about to run.
    RunHeld();
    heldState_.reset();
    return false;
}

// Runs the held commands in order, each under the state it was given with, and leaves the device's
// own state in place at the end.
void GlDevice::RunHeld() {
    if (!hold_.HasHeld()) return;
    std::vector<HeldCommand> held = hold_.TakeHeld();
    // The commands own their snapshots too, so dropping this reference doesn't end them.
    heldState_.reset();
    HeldState* applied = nullptr;
    auto exchange = [this](HeldState& given) {
        ExchangeDrawingState(given.state, given.target, given.depth);
    };
    for (HeldCommand& command : held) {
        // Exchanging a snapshot a second time puts the device's state back, so the old one goes
        // out before the next comes in. Commands with snapshots A, A, B take four exchanges: A in,
        // A out, B in, B out.
        if (command.state.get() != applied) {
            if (applied) exchange(*applied);
            applied = command.state.get();
            exchange(*applied);
        }
        // Their results were given when they were held: the same as the shown frame's.
        if (command.clear) {
            RunClear(static_cast<DWORD>(command.rects.size()),
                     command.rects.empty() ? nullptr : command.rects.data(), command.flags, command.color,
                     command.z, command.stencil);
        } else {
            // Points the draw at the command's own copy; the pointer was cleared when the draw was
            // held.
            if (!command.vertices.empty()) command.draw.userData = command.vertices.data();
            RunDraw(command.draw);
        }
    }
    if (applied) exchange(*applied);
}

void GlDevice::TargetDrawn() {
    SurfaceObject* target = CurrentRenderTarget();
    if (target && target != BackBuffer()) target->MarkChanged();
}

HRESULT GlDevice::DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) {
    DigestBuilder builder;
    builder.Add(kClearCommand);
    builder.Add(Pair(flags, color));
    // The depth goes in by its bits, so only an identical float matches.
    builder.Add(Pair(FloatBits(z), stencil));
    builder.Add(count);
    if (count) builder.Add(rects, sizeof(D3DRECT) * count);
    // A clear reads the viewport, the scissor test and its targets, nothing else of the state.
    builder.Add(&state_.viewport, sizeof state_.viewport);
    builder.Add(state_.renderStates[D3DRS_SCISSORTESTENABLE]);
    builder.Add(&state_.scissor, sizeof state_.scissor);
    AddObject(builder, CurrentRenderTarget(), false);
    AddObject(builder, CurrentDepthStencil(), false);
    if (HoldCommand(builder, ClearsWholeTarget(count, flags))) {
        HeldCommand command;
        command.state = heldState_;
        command.clear = true;
        // Copied because the caller's array need only last for this call.
        command.rects.assign(rects, rects + count);
        command.flags = flags;
        command.color = color;
        command.z = z;
        command.stencil = stencil;
        hold_.Hold(std::move(command));
        return hold_.LastResult();
    }
    const HRESULT hr = RunClear(count, rects, flags, color, z, stencil);
    TargetDrawn();
    hold_.Ran(hr);
    return hr;
}

HRESULT GlDevice::DoDraw(const DrawRequest& draw) {
    DigestBuilder builder;
    builder.Add(kDrawCommand);
    builder.Add(Pair(draw.type, draw.primitiveCount));
    builder.Add(Pair(draw.vertexCount, draw.indexed));
    builder.Add(Pair(static_cast<uint32_t>(draw.baseVertex), draw.minIndex));
    builder.Add(Pair(draw.numVertices, draw.start));
    builder.Add(draw.userStride);
    // A draw from memory needs a declaration set, as its elements tell how many bytes to digest
    // and copy.
    const size_t userBytes =
        draw.userData ? UserVertexBytes(draw, *static_cast<VertexDeclarationObject*>(state_.declaration)) : 0;
    // The bytes count, not their address: equal vertices from another buffer match.
    if (draw.userData) builder.Add(draw.userData, userBytes);
    AddDrawingState(builder);
    if (HoldCommand(builder, false)) {
        HeldCommand command;
        command.state = heldState_;
        command.draw = draw;
        command.draw.userData = nullptr;
        if (draw.userData) {
            const auto* bytes = static_cast<const uint8_t*>(draw.userData);
            command.vertices.assign(bytes, bytes + userBytes);
        }
        hold_.Hold(std::move(command));
        return hold_.LastResult();
    }
    const HRESULT hr = RunDraw(draw);
    TargetDrawn();
    hold_.Ran(hr);
    return hr;
}

// To be called before the contents change: a held draw that reads the object must still see the
// old ones.
void GlDevice::BeforeChildWrite(const DeviceChild& child) {
    if (hold_.Reads(child)) RunHeld();
}

int GlDevice::WatchWindowEvents(void* device, SDL_Event* event) {
    auto* self = static_cast<GlDevice*>(device);
    // Has the form of an SDL event callback, with the device as user data; events of other windows
    // are passed over.
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != self->windowId_) return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            self->mustPresent_ = true;
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace platform::d3d9
