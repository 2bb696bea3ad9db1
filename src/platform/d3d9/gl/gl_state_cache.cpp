#include "platform/d3d9/gl/gl_state_cache.h"

namespace platform::d3d9::gl {

namespace {

constexpr GLenum kCapabilityList[] = {GL_BLEND,  GL_ALPHA_TEST,   GL_DEPTH_TEST, GL_CULL_FACE,
                                      GL_FOG,    GL_SCISSOR_TEST, GL_COLOR_SUM,  GL_STENCIL_TEST,
                                      GL_DITHER, GL_LIGHTING,     GL_NORMALIZE,  GL_POLYGON_OFFSET_FILL};

}  // namespace

int StateCache::CapabilityIndex(GLenum capability) const {
    for (int i = 0; i < kCapabilities; ++i)
        if (kCapabilityList[i] == capability) return i;
    return -1;
}

void StateCache::Enable(GLenum capability, bool on) {
    const int index = CapabilityIndex(capability);
    if (index >= 0 && enabled_[index] == (on ? 1 : 0)) return;
    if (on)
        GL_CALL(glEnable(capability));
    else
        GL_CALL(glDisable(capability));
    if (index >= 0) enabled_[index] = on ? 1 : 0;
}

void StateCache::BlendFunc(GLenum srcColor, GLenum dstColor, GLenum srcAlpha, GLenum dstAlpha) {
    if (blend_[0] == srcColor && blend_[1] == dstColor && blend_[2] == srcAlpha && blend_[3] == dstAlpha)
        return;
    GL_CALL(glBlendFuncSeparate(srcColor, dstColor, srcAlpha, dstAlpha));
    blend_[0] = srcColor, blend_[1] = dstColor, blend_[2] = srcAlpha, blend_[3] = dstAlpha;
}

void StateCache::BlendEquation(GLenum color, GLenum alpha) {
    if (blendEquation_[0] == color && blendEquation_[1] == alpha) return;
    GL_CALL(glBlendEquationSeparate(color, alpha));
    blendEquation_[0] = color, blendEquation_[1] = alpha;
}

void StateCache::BlendColor(uint32_t argb) {
    if (blendColor_ == argb) return;
    GL_CALL(glBlendColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                         (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f));
    blendColor_ = argb;
}

void StateCache::AlphaFunc(GLenum function, uint32_t reference) {
    if (alphaFunction_ == function && alphaReference_ == reference) return;
    GL_CALL(glAlphaFunc(function, static_cast<float>(reference & 0xFF) / 255.0f));
    alphaFunction_ = function, alphaReference_ = reference;
}

void StateCache::DepthFunc(GLenum function) {
    if (depthFunction_ == function) return;
    GL_CALL(glDepthFunc(function));
    depthFunction_ = function;
}

void StateCache::DepthMask(bool on) {
    if (depthMask_ == (on ? 1 : 0)) return;
    GL_CALL(glDepthMask(on ? GL_TRUE : GL_FALSE));
    depthMask_ = on ? 1 : 0;
}

void StateCache::ColorMask(uint32_t mask) {
    mask &= 0xF;
    if (colorMask_ == mask) return;
    GL_CALL(glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0));
    colorMask_ = mask;
}

void StateCache::FrontFace(GLenum face) {
    if (frontFace_ == face) return;
    GL_CALL(glFrontFace(face));
    frontFace_ = face;
}

void StateCache::PolygonMode(GLenum mode) {
    if (polygonMode_ == mode) return;
    GL_CALL(glPolygonMode(GL_FRONT_AND_BACK, mode));
    polygonMode_ = mode;
}

void StateCache::ShadeModel(GLenum model) {
    if (shadeModel_ == model) return;
    GL_CALL(glShadeModel(model));
    shadeModel_ = model;
}

void StateCache::Fog(GLenum mode, uint32_t color, float start, float end, float density) {
    if (fogMode_ != mode) GL_CALL(glFogi(GL_FOG_MODE, static_cast<GLint>(mode))), fogMode_ = mode;
    if (fogColor_ != color) {
        const float rgba[4] = {((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                               (color & 0xFF) / 255.0f, ((color >> 24) & 0xFF) / 255.0f};
        GL_CALL(glFogfv(GL_FOG_COLOR, rgba));
        fogColor_ = color;
    }
    if (fogStart_ != start) GL_CALL(glFogf(GL_FOG_START, start)), fogStart_ = start;
    if (fogEnd_ != end) GL_CALL(glFogf(GL_FOG_END, end)), fogEnd_ = end;
    if (fogDensity_ != density) GL_CALL(glFogf(GL_FOG_DENSITY, density)), fogDensity_ = density;
}

void StateCache::Viewport(int x, int y, int width, int height) {
    if (viewport_[0] == x && viewport_[1] == y && viewport_[2] == width && viewport_[3] == height) return;
    GL_CALL(glViewport(x, y, width, height));
    viewport_[0] = x, viewport_[1] = y, viewport_[2] = width, viewport_[3] = height;
}

void StateCache::DepthRange(float nearZ, float farZ) {
    if (depthRange_[0] == nearZ && depthRange_[1] == farZ) return;
    GL_CALL(glDepthRange(nearZ, farZ));
    depthRange_[0] = nearZ, depthRange_[1] = farZ;
}

void StateCache::Scissor(int x, int y, int width, int height) {
    if (scissor_[0] == x && scissor_[1] == y && scissor_[2] == width && scissor_[3] == height) return;
    GL_CALL(glScissor(x, y, width, height));
    scissor_[0] = x, scissor_[1] = y, scissor_[2] = width, scissor_[3] = height;
}

void StateCache::ActiveTexture(unsigned unit) {
    if (activeTexture_ == unit) return;
    GL_CALL(glActiveTexture(GL_TEXTURE0 + unit));
    activeTexture_ = unit;
}

void StateCache::ClientActiveTexture(unsigned unit) {
    if (clientActiveTexture_ == unit) return;
    GL_CALL(glClientActiveTexture(GL_TEXTURE0 + unit));
    clientActiveTexture_ = unit;
}

void StateCache::BindTexture(unsigned unit, GLuint texture) {
    if (textureKnown_[unit] && textures_[unit] == texture) return;
    ActiveTexture(unit);
    GL_CALL(glBindTexture(GL_TEXTURE_2D, texture));
    textures_[unit] = texture;
    textureKnown_[unit] = true;
}

void StateCache::BindArrayBuffer(GLuint buffer) {
    if (arrayBuffer_ == buffer) return;
    GL_CALL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    arrayBuffer_ = buffer;
}

void StateCache::BindElementBuffer(GLuint buffer) {
    if (elementBuffer_ == buffer) return;
    GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer));
    elementBuffer_ = buffer;
}

void StateCache::BindFramebuffer(GLuint framebuffer) {
    if (framebuffer_ == framebuffer) return;
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    framebuffer_ = framebuffer;
}

void StateCache::UseProgram(GLuint program) {
    if (program_ == program) return;
    GL_CALL(glUseProgram(program));
    program_ = program;
}

void StateCache::ForgetTexture(GLuint texture) {
    for (int unit = 0; unit < 16; ++unit)
        if (textures_[unit] == texture) textureKnown_[unit] = false;
}

void StateCache::ForgetBuffer(GLuint buffer) {
    if (arrayBuffer_ == buffer) arrayBuffer_ = ~0u;
    if (elementBuffer_ == buffer) elementBuffer_ = ~0u;
}

void StateCache::ForgetFramebuffer(GLuint framebuffer) {
    if (framebuffer_ == framebuffer) framebuffer_ = ~0u;
}

}  // namespace platform::d3d9::gl
