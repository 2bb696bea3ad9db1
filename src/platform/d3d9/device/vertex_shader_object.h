#pragma once
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/device/ref_counted.h"
#include "platform/d3d9/device/shader_uniforms.h"

namespace platform::d3d9 {

// A vertex shader: its GLSL text and where its uniforms live in the constant registers.
class VertexShaderObject : public RefCounted<IDirect3DVertexShader9>, public DeviceChild {
public:
    VertexShaderObject(DeviceBase* device, std::string text, std::vector<ShaderUniform> uniforms);
    ~VertexShaderObject() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetFunction(void* data, UINT* size) override;

    const std::string& Text() const { return text_; }
    const std::vector<ShaderUniform>& Uniforms() const { return uniforms_; }

private:
    std::string text_;
    std::vector<ShaderUniform> uniforms_;
};

}  // namespace platform::d3d9
