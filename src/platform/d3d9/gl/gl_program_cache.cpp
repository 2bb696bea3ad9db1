/*
 * Builds and keeps one linked program for each pair of vertex shader and fragment text. Get wraps
 * the vertex shader's text, compiles both stages, links them and looks up the uniforms once; later
 * calls return the stored entry. Shaders are keyed by address, so ForgetVertexShader must run
 * before an address can be used again. All but a repeated Get need the OpenGL context current.
 */
#include "platform/d3d9/gl/gl_program_cache.h"

#include <string>

#include "platform/win/debug_output.h"

namespace platform::d3d9::gl {

namespace {

// Renames the shader's main and calls it from ours, which converts its clip-space output and
// passes the view depth on as the fog coordinate.
std::string WrapVertexShader(const std::string& text) {
    std::string header;
    std::string body = text;
    // GLSL wants #version ahead of everything but comments and blanks, so that line is split off
    // and kept above the added #define.
    if (body.compare(0, 8, "#version") == 0) {
        const size_t end = body.find('\n');
        header = body.substr(0, end == std::string::npos ? body.size() : end + 1);
        body = end == std::string::npos ? std::string() : body.substr(end + 1);
    } else {
        header = "#version 120\n";
    }
    // The #undef lets the second main be the real entry point. The fog coordinate is taken before
    // d3d_ClipFix changes gl_Position.
    return header + "#define main d3d_shader_main\n" + body +
           "\n#undef main\nuniform mat4 d3d_ClipFix;\nvoid main() {\n    d3d_shader_main();\n"
           "    gl_FogFragCoord = gl_Position.w;\n    gl_Position = d3d_ClipFix * gl_Position;\n}\n";
}

}  // namespace

// Returns 0 on failure, after writing the log to the debug output and deleting the shader.
GLuint ProgramCache::Compile(GLenum kind, const std::string& text) {
    const GLuint shader = GL_CALL(glCreateShader(kind));
    const char* source = text.c_str();
    GL_CALL(glShaderSource(shader, 1, &source, nullptr));
    GL_CALL(glCompileShader(shader));
    GLint ok = 0;
    GL_CALL(glGetShaderiv(shader, GL_COMPILE_STATUS, &ok));
    if (!ok) {
        char log[2048] = {};
        GL_CALL(glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log));
        platform::OutputDebugText((std::string("GLSL compile failed: ") + log).c_str());
        GL_CALL(glDeleteShader(shader));
        return 0;
    }
    return shader;
}

// Returns null when the pair can't be built. A null vertex shader or an empty fragment text leaves
// that stage to OpenGL's fixed functions. The first successful call leaves the new program in use;
// a repeated one binds nothing.
const LinkedProgram* ProgramCache::Get(const VertexShaderObject* vertexShader,
                                       const std::string& fragmentText) {
    const auto key = std::make_pair(vertexShader, fragmentText);
    auto found = programs_.find(key);
    if (found != programs_.end()) return found->second.program ? &found->second : nullptr;
    // The entry is made before compiling, so every early return below leaves program 0 behind and
    // the same pair isn't tried again.
    LinkedProgram& linked = programs_[key];  // a failed link is remembered as program 0
    GLuint shaders[2] = {0, 0};
    if (vertexShader && !(shaders[0] = Compile(GL_VERTEX_SHADER, WrapVertexShader(vertexShader->Text()))))
        return nullptr;
    if (!fragmentText.empty() && !(shaders[1] = Compile(GL_FRAGMENT_SHADER, fragmentText))) {
        if (shaders[0]) GL_CALL(glDeleteShader(shaders[0]));
        return nullptr;
    }
    const GLuint program = GL_CALL(glCreateProgram());
    for (GLuint shader : shaders)
        if (shader) GL_CALL(glAttachShader(program, shader));
    // Attribute locations take effect only at linking, so they are bound before it.
    GL_CALL(glBindAttribLocation(program, kBlendWeightLocation, "blendWeights"));
    GL_CALL(glBindAttribLocation(program, kBlendIndicesLocation, "blendIndices"));
    GL_CALL(glLinkProgram(program));
    // An attached shader is only marked for deletion here and goes when the program does.
    for (GLuint shader : shaders)
        if (shader) GL_CALL(glDeleteShader(shader));
    GLint ok = 0;
    GL_CALL(glGetProgramiv(program, GL_LINK_STATUS, &ok));
    if (!ok) {
        char log[2048] = {};
        GL_CALL(glGetProgramInfoLog(program, sizeof log - 1, nullptr, log));
        platform::OutputDebugText((std::string("GLSL link failed: ") + log).c_str());
        GL_CALL(glDeleteProgram(program));
        return nullptr;
    }
    linked.program = program;
    linked.clipFix = GL_CALL(glGetUniformLocation(program, "d3d_ClipFix"));
    linked.textureFactor = GL_CALL(glGetUniformLocation(program, "d3d_TextureFactor"));
    // One location for each uniform in the shader's order, -1 for those the linker dropped, so
    // both lists share an index.
    if (vertexShader)
        for (const ShaderUniform& uniform : vertexShader->Uniforms())
            linked.uniforms.push_back(GL_CALL(glGetUniformLocation(program, uniform.name.c_str())));
    // Samplers never move: unit i for stage i.
    cache_->UseProgram(program);
    // glUniform1i writes to the program in use, hence UseProgram first. A sampler the shader
    // doesn't use has location -1 and is skipped; d3d_Sampler3 reads unit 3.
    for (int stage = 0; stage < 8; ++stage) {
        const std::string name = "d3d_Sampler" + std::to_string(stage);
        const GLint location = GL_CALL(glGetUniformLocation(program, name.c_str()));
        if (location >= 0) GL_CALL(glUniform1i(location, stage));
    }
    return &linked;
}

// Drops every program built with this shader, whatever its fragment text, and the failed entries
// too. Pointers that Get returned for them end here.
void ProgramCache::ForgetVertexShader(const VertexShaderObject* vertexShader) {
    for (auto it = programs_.begin(); it != programs_.end();) {
        if (it->first.first == vertexShader) {
            if (it->second.program) GL_CALL(glDeleteProgram(it->second.program));
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Failed entries hold no program to delete, but go as well, so their pairs will be tried again.
void ProgramCache::Clear() {
    for (auto& entry : programs_)
        if (entry.second.program) GL_CALL(glDeleteProgram(entry.second.program));
    programs_.clear();
}

}  // namespace platform::d3d9::gl
