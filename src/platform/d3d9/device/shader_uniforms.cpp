/*
 * Finds the uniform declarations in GLSL text and lays them out one after another in float
 * constant registers. WithoutComments blanks the comments, the rest is cut at semicolons, and
 * Tokens splits each piece into words and brackets. ParseShaderUniforms then looks for the word
 * uniform, a type from kTypes and a name, and gives the uniform the next free registers.
 */
#include "platform/d3d9/device/shader_uniforms.h"

#include <cctype>
#include <cstdlib>

namespace platform::d3d9 {

namespace {

struct TypeShape {
    const char* name;
    UniformKind kind;
    UINT columns;
    UINT rows;
};

// Columns come before rows, as in GLSL's own names: mat3x4 has 3 columns of 4 components and so
// takes 3 registers, while mat4x3 takes 4.
constexpr TypeShape kTypes[] = {
    {"float", UniformKind::Float, 1, 1},   {"int", UniformKind::Int, 1, 1},
    {"vec2", UniformKind::Vector, 1, 2},   {"vec3", UniformKind::Vector, 1, 3},
    {"vec4", UniformKind::Vector, 1, 4},   {"mat2", UniformKind::Matrix, 2, 2},
    {"mat3", UniformKind::Matrix, 3, 3},   {"mat4", UniformKind::Matrix, 4, 4},
    {"mat3x4", UniformKind::Matrix, 3, 4}, {"mat4x3", UniformKind::Matrix, 4, 3},
};

// Text with comments replaced by spaces, so that a commented-out uniform is not counted.
std::string WithoutComments(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '/' && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out[i] == '/' && out[i + 1] == '*') {
            size_t j = i;
            while (j + 1 < out.size() && !(out[j] == '*' && out[j + 1] == '/')) out[j++] = ' ';
            if (j + 1 < out.size()) out[j] = out[j + 1] = ' ';
            i = j;
        }
    }
    return out;
}

std::vector<std::string> Tokens(const std::string& statement) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : statement) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            current += c;
        } else {
            if (!current.empty()) tokens.push_back(current), current.clear();
            // Brackets stay as tokens so that arrays can be told apart; other punctuation only
            // separates words. "uniform vec4 c[8]" gives uniform, vec4, c, [, 8, ].
            if (c == '[' || c == ']') tokens.emplace_back(1, c);
        }
    }
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

}  // namespace

bool ParseShaderUniforms(const std::string& text, UINT registerLimit, std::vector<ShaderUniform>* uniforms) {
    uniforms->clear();
    const std::string source = WithoutComments(text);
    UINT nextRegister = 0;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find(';', start);
        if (end == std::string::npos) end = source.size();
        // A piece can begin with text that has no semicolon of its own, such as a #version line,
        // so the search skips ahead to the word uniform.
        const std::vector<std::string> tokens = Tokens(source.substr(start, end - start));
        start = end + 1;
        // uniform [precision/qualifier words] type name [ '[' count ']' ]
        size_t at = 0;
        while (at < tokens.size() && tokens[at] != "uniform") ++at;
        if (at == tokens.size()) continue;
        ++at;
        const TypeShape* shape = nullptr;
        // Words that are no known type, such as highp, are passed over. The outer increment still
        // runs after a match, which leaves `at` on the name.
        for (; at < tokens.size() && !shape; ++at)
            for (const TypeShape& type : kTypes)
                if (tokens[at] == type.name) shape = &type;
        if (!shape || at >= tokens.size()) continue;
        ShaderUniform uniform;
        uniform.name = tokens[at];
        uniform.kind = shape->kind;
        uniform.glslType = shape->name;
        uniform.columns = shape->columns;
        uniform.rows = shape->rows;
        if (at + 2 < tokens.size() && tokens[at + 1] == "[") {
            const long count = std::strtol(tokens[at + 2].c_str(), nullptr, 10);
            // A count that does not start with a number reads as 0 and fails the parse too. On
            // false the list keeps the uniforms found before the failure.
            if (count <= 0 || count > static_cast<long>(registerLimit)) return false;
            uniform.elements = static_cast<UINT>(count);
        }
        // For "mat4 m; vec4 c[8]; float f;", each declared uniform, m starts at register 0, c at 4
        // and f at 12, and 13 registers are used.
        uniform.firstRegister = nextRegister;
        nextRegister += uniform.RegisterCount();
        if (nextRegister > registerLimit) return false;
        uniforms->push_back(uniform);
    }
    return true;
}

}  // namespace platform::d3d9
