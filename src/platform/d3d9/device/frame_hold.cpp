/*
 * Compares a frame's clears and draws with those of the shown frame and keeps them back while they
 * match. Offer records a digest per command and answers whether to hold it; a matching command
 * then goes to Hold, while at the first difference TakeHeld hands back the held ones to run first.
 * Shown makes the finished frame the new reference, and Forget drops the reference, so that the
 * next frame cannot be held.
 */
#include "platform/d3d9/device/frame_hold.h"

#include <algorithm>
#include <utility>

#include "platform/d3d9/device/buffer_object.h"
#include "platform/d3d9/device/surface_object.h"
#include "platform/d3d9/device/texture_object.h"

namespace platform::d3d9 {

HeldState::HeldState(const DeviceState& drawing, SurfaceObject* renderTarget, SurfaceObject* depthStencil)
    : state(drawing), target(renderTarget), depth(depthStencil) {
    AddStateReferences(state);
    if (target) target->AddRef();
    if (depth) depth->AddRef();
}

HeldState::~HeldState() {
    ReleaseStateReferences(state);
    if (target) target->Release();
    if (depth) depth->Release();
}

void FrameHold::Open() {
    if (open_) return;
    // The previous frame's held commands stop being the back buffer's content.
    open_ = true;
    frame_.clear();
    held_.clear();
    reads_.clear();
    holding_ = shownKnown_;
}

void FrameHold::Diverge() {
    Open();
    holding_ = false;
}

bool FrameHold::Offer(const Digest& digest, bool onBackBuffer, bool clearsWholeTarget) {
    Open();
    const size_t index = frame_.size();
    frame_.push_back({digest, D3D_OK});
    // Once false, holding_ stays false until the next frame opens, since it is and-ed with itself.
    // If the window shows A, B and this frame offers A, C, A is held and everything from C on
    // runs.
    holding_ = holding_ && onBackBuffer && (index > 0 || clearsWholeTarget) && index < shown_.size() &&
               shown_[index].digest == digest;
    if (holding_) frame_.back().result = shown_[index].result;
    return holding_;
}

void FrameHold::Hold(HeldCommand command) {
    // Neighbouring commands that share one HeldState list its objects once. A state that returns
    // after another is listed again, which Reads tolerates.
    if (held_.empty() || held_.back().state != command.state) {
        const DeviceState& state = command.state->state;
        for (IDirect3DBaseTexture9* texture : state.textures)
            if (texture) reads_.push_back(static_cast<TextureObject*>(texture));
        for (const StreamBinding& stream : state.streams)
            if (stream.buffer) reads_.push_back(static_cast<VertexBufferObject*>(stream.buffer));
        if (state.indices) reads_.push_back(static_cast<IndexBufferObject*>(state.indices));
    }
    held_.push_back(std::move(command));
}

bool FrameHold::Reads(const DeviceChild& child) const {
    return std::find(reads_.begin(), reads_.end(), &child) != reads_.end();
}

std::vector<HeldCommand> FrameHold::TakeHeld() {
    reads_.clear();
    return std::exchange(held_, {});
}

void FrameHold::Shown() {
    // With no command since the last Present, the reference becomes an empty frame, which no
    // offered command can match.
    shown_ = open_ ? std::move(frame_) : std::vector<Entry>{};
    frame_.clear();
    shownKnown_ = true;
    open_ = false;
    holding_ = false;
}

void FrameHold::Forget() {
    shown_.clear();
    frame_.clear();
    shownKnown_ = false;
    open_ = false;
    holding_ = false;
    held_.clear();
    reads_.clear();
}

}  // namespace platform::d3d9
