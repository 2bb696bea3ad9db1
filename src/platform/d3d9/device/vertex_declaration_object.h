#pragma once
#include <vector>

#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/device/ref_counted.h"

namespace platform::d3d9 {

class VertexDeclarationObject : public RefCounted<IDirect3DVertexDeclaration9>, public DeviceChild {
public:
    // elements without the end marker, already checked by Validate.
    VertexDeclarationObject(DeviceBase* device, std::vector<D3DVERTEXELEMENT9> elements);

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;

    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return elements_; }
    // Reads an element array up to its end marker; false when it is longer than the device
    // accepts, names a stream, type or usage that does not exist, or repeats a usage and index.
    static bool Validate(const D3DVERTEXELEMENT9* elements, std::vector<D3DVERTEXELEMENT9>* out);

private:
    std::vector<D3DVERTEXELEMENT9> elements_;
};

}  // namespace platform::d3d9
