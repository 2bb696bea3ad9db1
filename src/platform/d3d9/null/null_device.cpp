/*
 * A device that draws nothing but keeps the surface contents it can produce without a renderer.
 * Clears, stretches and readbacks work directly on surfaces' memory, the first two on four-byte
 * formats alone; other cases return success untouched. Draws only notify an observer, and a
 * present either returns at once or sleeps until the next simulated refresh, as the adapter's swap
 * setting says.
 */
#include "platform/d3d9/null/null_device.h"

#include <algorithm>

#include "platform/d3d9/device/surface_object.h"
#include "platform/d3d9/device/texture_object.h"
#include "platform/d3d9/format_info.h"
#include "platform/win/clock.h"

namespace platform::d3d9 {

HRESULT NullDevice::Initialize() {
    const NullSwap swap = NullAdapter().swap;
    if (swap != NullSwap::Headless)
        StartPacing(static_cast<int>(NullAdapter().displayMode.RefreshRate),
                    swap != NullSwap::IntervalRefused);
    return DeviceBase::Initialize();
}

bool NullDevice::KeepsMemory(const D3DSURFACE_DESC& desc) const { return !IsDepthFormat(desc.Format); }

// Nothing is ever sampled here, so no format needs refusing.
bool NullDevice::SamplesFormat(D3DFORMAT) const { return true; }

void NullDevice::GenerateMips(TextureObject& texture) { FilterMipLevels(texture); }

void NullDevice::OnChildDestroyed(DeviceChild*) {}

HRESULT NullDevice::DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
    SurfaceObject* target = CurrentRenderTarget();
    if (!(flags & D3DCLEAR_TARGET) || !target || !target->HasMemory()) return D3D_OK;
    const D3DSURFACE_DESC& desc = target->Desc();
    if (FormatUnitBytes(desc.Format) != 4) return D3D_OK;
    // A state block may bring back a viewport made for a larger target: the target bounds it.
    const D3DVIEWPORT9& vp = state_.viewport;
    // The far edges are summed in 64 bits: an X of 100 with a Width of 4294967295 would wrap to 99
    // in 32 bits and leave the area empty instead of reaching the target's edge.
    RECT area{static_cast<int32_t>(std::min<UINT>(vp.X, desc.Width)),
              static_cast<int32_t>(std::min<UINT>(vp.Y, desc.Height)),
              static_cast<int32_t>(std::min<uint64_t>(uint64_t(vp.X) + vp.Width, desc.Width)),
              static_cast<int32_t>(std::min<uint64_t>(uint64_t(vp.Y) + vp.Height, desc.Height))};
    if (state_.renderStates[D3DRS_SCISSORTESTENABLE]) {
        area.left = std::max(area.left, state_.scissor.left);
        area.top = std::max(area.top, state_.scissor.top);
        area.right = std::min(area.right, state_.scissor.right);
        area.bottom = std::min(area.bottom, state_.scissor.bottom);
    }
    // Takes its rectangle by value and cuts it to the area, which lies within the target, so
    // negative or oversized input writes nothing outside. An empty or inverted rectangle runs no
    // loop.
    auto fill = [&](RECT r) {
        r.left = std::max(r.left, area.left);
        r.top = std::max(r.top, area.top);
        r.right = std::min(r.right, area.right);
        r.bottom = std::min(r.bottom, area.bottom);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(target->Bits().data() + size_t(y) * target->Pitch());
            for (int32_t x = r.left; x < r.right; ++x) row[x] = color;
        }
    };
    if (count == 0) {
        fill(area);
    } else {
        for (DWORD i = 0; i < count; ++i) fill({rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
    }
    target->MarkChanged();
    return D3D_OK;
}

HRESULT NullDevice::DoDraw(const DrawRequest&) {
    // The observer gets the device itself, so it can look at the state the draw was made with.
    if (NullAdapter().drawObserver) NullAdapter().drawObserver(*this);
    return D3D_OK;
}

HRESULT NullDevice::DoPresent() {
    if (NullAdapter().swap == NullSwap::WaitsForRefresh) {
        // The display refreshes at whole multiples of its period from the clock's origin.
        const uint64_t hz =
            NullAdapter().displayMode.RefreshRate > 0 ? NullAdapter().displayMode.RefreshRate : 60;
        const uint64_t now = platform::GetClockNowMs();
        // Counts the refreshes passed, takes the next, and turns it back into milliseconds,
        // rounded up. At 60 Hz and 100 ms, 6 have passed and the seventh falls at 116.67, so 117
        // and a sleep of 17. Rounding down would wake at 116, still before that refresh, and the
        // next present would wait for it again.
        const uint64_t refresh = ((now * hz / 1000 + 1) * 1000 + hz - 1) / hz;
        platform::Sleep(static_cast<uint32_t>(refresh - now));
    }
    return D3D_OK;
}

HRESULT NullDevice::DoReset() { return D3D_OK; }

HRESULT NullDevice::DoStretchRect(SurfaceObject& source, const RECT& a, SurfaceObject& dest, const RECT& b,
                                  D3DTEXTUREFILTERTYPE) {
    // Formats must match because texels are copied as whole words without conversion.
    if (!source.HasMemory() || !dest.HasMemory() || source.Desc().Format != dest.Desc().Format ||
        FormatUnitBytes(source.Desc().Format) != 4)
        return D3D_OK;
    const int32_t w = b.right - b.left;
    const int32_t h = b.bottom - b.top;
    for (int32_t y = 0; y < h; ++y) {
        // Nearest sampling, whatever filter is asked for: 2 source rows over 4 give rows 0, 0, 1,
        // 1. The division by h is reached only when h is positive. Nothing clips here, so both
        // rectangles must lie within their surfaces.
        const int32_t sy = a.top + static_cast<int32_t>(int64_t(y) * (a.bottom - a.top) / h);
        const auto* from =
            reinterpret_cast<const uint32_t*>(source.Bits().data() + size_t(sy) * source.Pitch());
        auto* to = reinterpret_cast<uint32_t*>(dest.Bits().data() + size_t(b.top + y) * dest.Pitch());
        for (int32_t x = 0; x < w; ++x) to[b.left + x] = from[a.left + int64_t(x) * (a.right - a.left) / w];
    }
    dest.MarkChanged();
    return D3D_OK;
}

HRESULT NullDevice::DoReadRenderTarget(SurfaceObject& source, SurfaceObject& dest) {
    // Replaces the whole contents without converting, so both surfaces need the same format, size
    // and pitch. A source without memory leaves the old contents, though the destination is still
    // marked as changed.
    if (source.HasMemory()) dest.Bits() = source.Bits();
    dest.MarkChanged();
    return D3D_OK;
}

}  // namespace platform::d3d9
