#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/device/vertex_shader_object.h"
#include "platform/d3d9/gl/gl_state_cache.h"

namespace platform::d3d9::gl {

struct LinkedProgram {
    GLuint program = 0;
    GLint clipFix = -1;           // the wrapper's clip-space conversion (vertex shader only)
    GLint textureFactor = -1;     // fragment program only
    std::vector<GLint> uniforms;  // per uniform of the vertex shader
};

// GLSL programs made from a vertex shader of the device, a generated fragment program, or both.
// The vertex shader text is Direct3D-shaped (clip space 0..1, no flip); the cache wraps its main
// so that the one conversion of gl_conventions applies to it as well.
class ProgramCache {
public:
    ProgramCache(GlCalls* glCalls, StateCache* cache) : glCalls_(glCalls), cache_(cache) {}
    // Null when compiling or linking failed (the log goes to the debug output once).
    const LinkedProgram* Get(const VertexShaderObject* vertexShader, const std::string& fragmentText);
    // Deletes every program made with this vertex shader.
    void ForgetVertexShader(const VertexShaderObject* vertexShader);
    void Clear();

private:
    GLuint Compile(GLenum kind, const std::string& text);

    GlCalls* glCalls_;
    StateCache* cache_;
    std::map<std::pair<const VertexShaderObject*, std::string>, LinkedProgram> programs_;
};

}  // namespace platform::d3d9::gl
