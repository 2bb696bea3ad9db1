/*
 * Holds a vertex layout as its elements without the end marker and hands it back in Direct3D form.
 * Validate turns a marker-ended array into the list the constructor takes, and GetDeclaration puts
 * the marker back on.
 */
#include "platform/d3d9/device/vertex_declaration_object.h"

#include "platform/d3d9/device/device_base.h"

namespace platform::d3d9 {

VertexDeclarationObject::VertexDeclarationObject(DeviceBase* device, std::vector<D3DVERTEXELEMENT9> elements)
    : DeviceChild(device, ChildKind::VertexDeclaration), elements_(std::move(elements)) {}

HRESULT VertexDeclarationObject::GetDevice(IDirect3DDevice9** device) {
    if (!device || !Owner()) return D3DERR_INVALIDCALL;
    *device = Owner();
    (*device)->AddRef();
    return D3D_OK;
}

HRESULT VertexDeclarationObject::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
    if (!count) return D3DERR_INVALIDCALL;
    // The count includes the end marker: three stored elements report 4. A caller can pass null
    // elements to learn the count, then pass an array with room for that many.
    const UINT total = static_cast<UINT>(elements_.size()) + 1;
    if (elements) {
        for (size_t i = 0; i < elements_.size(); ++i) elements[i] = elements_[i];
        elements[elements_.size()] = D3DDECL_END();
    }
    *count = total;
    return D3D_OK;
}

bool VertexDeclarationObject::Validate(const D3DVERTEXELEMENT9* elements,
                                       std::vector<D3DVERTEXELEMENT9>* out) {
    out->clear();
    if (!elements) return false;
    for (UINT i = 0;; ++i) {
        // Tested before the element is read, so an array with no end marker is not followed past
        // this limit. On a false return, out may still hold the elements accepted so far.
        if (i >= MAXD3DDECLLENGTH) return false;
        const D3DVERTEXELEMENT9& element = elements[i];
        if (element.Stream == 0xFF) break;
        if (element.Stream >= kMaxStreams || element.Type >= D3DDECLTYPE_UNUSED ||
            element.Usage > D3DDECLUSAGE_SAMPLE)
            return false;
        for (const D3DVERTEXELEMENT9& earlier : *out)
            if (earlier.Usage == element.Usage && earlier.UsageIndex == element.UsageIndex) return false;
        out->push_back(element);
    }
    return true;
}

}  // namespace platform::d3d9
