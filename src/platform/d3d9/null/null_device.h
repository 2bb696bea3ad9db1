#pragma once
#include "platform/d3d9/device/device_base.h"

namespace platform::d3d9 {

// The device without GL: everything DeviceBase keeps, no triangle drawn. Every surface but a
// depth surface keeps its pixels in memory, so clears and copies between them can be read back.
class NullDevice : public DeviceBase {
public:
    using DeviceBase::DeviceBase;

    HRESULT Initialize() override;

    bool KeepsMemory(const D3DSURFACE_DESC& desc) const override;
    bool SamplesFormat(D3DFORMAT format) const override;
    bool ImitatesAdapter() const override { return true; }
    void GenerateMips(TextureObject& texture) override;
    // Every command runs as it comes: nothing held can still need the old content.
    void BeforeChildWrite(const DeviceChild&) override {}

protected:
    HRESULT DoClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                    DWORD stencil) override;
    HRESULT DoDraw(const DrawRequest& draw) override;
    HRESULT DoPresent() override;
    HRESULT DoReset() override;
    HRESULT DoStretchRect(SurfaceObject& source, const RECT& sourceRect, SurfaceObject& dest,
                          const RECT& destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT DoReadRenderTarget(SurfaceObject& source, SurfaceObject& dest) override;
    void OnChildDestroyed(DeviceChild* child) override;
};

}  // namespace platform::d3d9
