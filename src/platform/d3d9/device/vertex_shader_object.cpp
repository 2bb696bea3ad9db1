/*
 * Keeps a vertex shader's text and uniform list for its lifetime, and returns the text through the
 * usual Direct3D size query.
 */
#include "platform/d3d9/device/vertex_shader_object.h"

#include <cstring>

#include "platform/d3d9/device/device_base.h"

namespace platform::d3d9 {

VertexShaderObject::VertexShaderObject(DeviceBase* device, std::string text,
                                       std::vector<ShaderUniform> uniforms)
    : DeviceChild(device, ChildKind::VertexShader), text_(std::move(text)), uniforms_(std::move(uniforms)) {}

// The body runs before text_ and uniforms_ are destroyed.
VertexShaderObject::~VertexShaderObject() { LeaveOwner(); }

HRESULT VertexShaderObject::GetDevice(IDirect3DDevice9** device) {
    if (!device || !Owner()) return D3DERR_INVALIDCALL;
    *device = Owner();
    (*device)->AddRef();
    return D3D_OK;
}

HRESULT VertexShaderObject::GetFunction(void* data, UINT* size) {
    if (!size) return D3DERR_INVALIDCALL;
    // Counts the terminating NUL: a text of 10 characters needs 11 bytes, so a *size of 10 gives
    // D3DERR_MOREDATA and is left unchanged.
    const UINT total = static_cast<UINT>(text_.size()) + 1;
    if (data) {
        if (*size < total) return D3DERR_MOREDATA;
        std::memcpy(data, text_.c_str(), total);
    }
    *size = total;
    return D3D_OK;
}

}  // namespace platform::d3d9
