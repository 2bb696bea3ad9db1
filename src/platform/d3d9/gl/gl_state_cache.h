#pragma once
#include <cstdint>

#include "platform/d3d9/gl/gl_headers.h"

// Counts a GL call and makes it: GL_CALL(glEnable(GL_BLEND)).
#define GL_CALL(...) (++*glCalls_, __VA_ARGS__)

namespace platform::d3d9::gl {

// What was last handed to OpenGL, so that a state that stays the same costs no call. Every
// state change of the backend passes here; "unknown" entries force the next call through.
class StateCache {
public:
    // Every cached value starts as one OpenGL never has (some enums are 0, GL_ZERO).
    explicit StateCache(uint64_t* glCalls) : glCalls_(glCalls) {}

    void Enable(GLenum capability, bool on);
    void BlendFunc(GLenum srcColor, GLenum dstColor, GLenum srcAlpha, GLenum dstAlpha);
    void BlendEquation(GLenum color, GLenum alpha);
    void BlendColor(uint32_t argb);
    void AlphaFunc(GLenum function, uint32_t reference);
    void DepthFunc(GLenum function);
    void DepthMask(bool on);
    void ColorMask(uint32_t mask);
    void FrontFace(GLenum face);
    void PolygonMode(GLenum mode);
    void ShadeModel(GLenum model);
    void Fog(GLenum mode, uint32_t color, float start, float end, float density);
    void Viewport(int x, int y, int width, int height);
    void DepthRange(float nearZ, float farZ);
    void Scissor(int x, int y, int width, int height);
    void ActiveTexture(unsigned unit);
    void ClientActiveTexture(unsigned unit);
    void BindTexture(unsigned unit, GLuint texture);
    void BindArrayBuffer(GLuint buffer);
    void BindElementBuffer(GLuint buffer);
    void BindFramebuffer(GLuint framebuffer);
    void UseProgram(GLuint program);
    GLuint BoundFramebuffer() const { return framebuffer_; }
    // Objects deleted elsewhere: a cached binding of them is forgotten.
    void ForgetTexture(GLuint texture);
    void ForgetBuffer(GLuint buffer);
    void ForgetFramebuffer(GLuint framebuffer);

private:
    static constexpr int kCapabilities = 12;
    int CapabilityIndex(GLenum capability) const;

    uint64_t* glCalls_;
    int8_t enabled_[kCapabilities] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    GLenum blend_[4] = {~0u, ~0u, ~0u, ~0u};
    GLenum blendEquation_[2] = {~0u, ~0u};
    uint64_t blendColor_ = ~0ull;
    GLenum alphaFunction_ = ~0u;
    uint32_t alphaReference_ = ~0u;
    GLenum depthFunction_ = ~0u;
    int depthMask_ = -1;
    uint32_t colorMask_ = ~0u;
    GLenum frontFace_ = ~0u;
    GLenum polygonMode_ = ~0u;
    GLenum shadeModel_ = ~0u;
    GLenum fogMode_ = ~0u;
    uint64_t fogColor_ = ~0ull;
    float fogStart_ = -1e30f, fogEnd_ = -1e30f, fogDensity_ = -1e30f;
    int viewport_[4] = {-1, -1, -1, -1};
    float depthRange_[2] = {-1, -1};
    int scissor_[4] = {-1, -1, -1, -1};
    unsigned activeTexture_ = ~0u;
    unsigned clientActiveTexture_ = ~0u;
    GLuint textures_[16] = {};
    bool textureKnown_[16] = {};
    GLuint arrayBuffer_ = ~0u;
    GLuint elementBuffer_ = ~0u;
    GLuint framebuffer_ = ~0u;
    GLuint program_ = ~0u;
};

}  // namespace platform::d3d9::gl
