#pragma once
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

// Where the uniforms of a vertex shader's text live in the device's float constant registers.
// Shared by the constant table (which writes registers) and the gl backend (which reads them back
// into the program's uniforms), so both agree on one layout: uniforms in declaration order, one
// register per vector, scalar or matrix column, arrays packed.
namespace platform::d3d9 {

enum class UniformKind { Float, Int, Vector, Matrix };

struct ShaderUniform {
    std::string name;
    UniformKind kind = UniformKind::Float;
    std::string glslType;  // as written: "mat4", "mat3x4", "int", ...
    UINT columns = 1;      // registers per element
    UINT rows = 1;         // components used per register
    UINT elements = 1;     // 1 for a non-array
    UINT firstRegister = 0;
    UINT RegisterCount() const { return columns * elements; }
};

// Uniforms of GLSL text in declaration order; those of unknown types are left out. False when
// the layout would exceed registerLimit registers.
bool ParseShaderUniforms(const std::string& text, UINT registerLimit, std::vector<ShaderUniform>* uniforms);

}  // namespace platform::d3d9
