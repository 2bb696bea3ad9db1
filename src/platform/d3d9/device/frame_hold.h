#pragma once
#include <memory>
#include <vector>

#include "platform/d3d9/device/device_base.h"
#include "platform/d3d9/device/state_digest.h"

namespace platform::d3d9 {

// What a held command draws with: the state, render target and depth surface as they were,
// holding a reference on every object they name so that none can go before the command runs.
struct HeldState {
    HeldState(const DeviceState& drawing, SurfaceObject* renderTarget, SurfaceObject* depthStencil);
    ~HeldState();
    HeldState(const HeldState&) = delete;
    HeldState& operator=(const HeldState&) = delete;

    DeviceState state;
    SurfaceObject* target;
    SurfaceObject* depth;
};

// A clear or draw kept back instead of run.
struct HeldCommand {
    std::shared_ptr<HeldState> state;
    bool clear = false;
    DrawRequest draw{};             // draws; one from memory reads `vertices`
    std::vector<uint8_t> vertices;  // the vertices of a draw from memory, copied
    std::vector<D3DRECT> rects;     // clears
    DWORD flags = 0;
    D3DCOLOR color = 0;
    float z = 0.0f;
    DWORD stencil = 0;
};

// Decides which of a frame's clears and draws need not reach the driver. A frame whose commands
// equal, one by one, those of the frame the window shows draws the same pixels: its commands are
// held instead of run, and when the frame ends equal, Present neither draws nor swaps. At the
// first command that differs, the caller runs the held ones and everything after directly.
// Only a frame that starts by clearing its whole target is held: what it draws then depends on
// its commands alone, never on pixels an earlier frame left.
class FrameHold {
public:
    // Called with every clear or draw: `digest` stands for all that decides its pixels. True when
    // the command is to be held; false when it runs now, after the held ones (TakeHeld).
    bool Offer(const Digest& digest, bool onBackBuffer, bool clearsWholeTarget);
    // The result of the command last offered: for a held one, what the equal command of the
    // shown frame returned.
    HRESULT LastResult() const { return frame_.back().result; }
    // The command last offered ran with this result.
    void Ran(HRESULT result) { frame_.back().result = result; }
    void Hold(HeldCommand command);
    // The back buffer was changed outside the frame's commands: the frame is drawn and shown.
    void Diverge();

    bool HasHeld() const { return !held_.empty(); }
    // Whether a held command reads the object (a texture, vertex or index buffer).
    bool Reads(const DeviceChild& child) const;
    // The held commands, in order, for running; they are no longer held.
    std::vector<HeldCommand> TakeHeld();

    // At Present: the frame equals the one shown, so nothing need be drawn or swapped.
    bool Unchanged() const { return open_ && holding_ && frame_.size() == shown_.size(); }
    // Present skipped the frame: its held commands stay its content until the next command.
    void Skipped() { open_ = false; }
    // Present showed the frame (after the held commands ran).
    void Shown();
    // Nothing is known of what the window shows (the device was reset).
    void Forget();

private:
    // Starts the frame at its first command (or change of the back buffer).
    void Open();

    struct Entry {
        Digest digest;
        HRESULT result;
    };

    std::vector<Entry> shown_;  // the commands of the frame the window shows
    bool shownKnown_ = false;
    std::vector<Entry> frame_;  // this frame's commands so far
    bool open_ = false;         // a command came since the last Present
    bool holding_ = false;      // every command of this frame so far equals the shown frame's
    std::vector<HeldCommand> held_;
    std::vector<const DeviceChild*> reads_;  // the objects the held commands read
};

}  // namespace platform::d3d9
