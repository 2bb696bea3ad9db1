#pragma once
#include <cstdint>

#include "platform/d3d9/gl/gl_calls.h"
#include "platform/d3d9/gl/gl_headers.h"
#include "platform/d3d9/gl/gl_texture_stages.h"

namespace platform::d3d9::gl {

// The vertex arrays the backend feeds, one bit each in the enabled set.
enum ClientArraySlot : unsigned {
    kPositionArray = 0,
    kNormalArray = 1,
    kColorArray = 2,
    kSecondaryColorArray = 3,
    kTexCoordArray0 = 4,  // units 0-7
    kBlendWeightArray = 12,
    kBlendIndicesArray = 13,
    kClientArraySlots = 14,
};

// Attribute locations of the vertex-shader inputs that have no fixed-function array.
constexpr GLuint kBlendWeightLocation = 6;
constexpr GLuint kBlendIndicesLocation = 7;

// out = a b, all column-major (a applied last to a column vector).
void MultiplyMatrices(const float a[16], const float b[16], float out[16]);

// Every OpenGL state the backend sets, as last handed to OpenGL, so that a state that stays the
// same costs no call. All of the backend's state changes pass here; "unknown" entries force the
// next call through. Validate compares what is known with what OpenGL reports.
class StateCache {
public:
    static constexpr unsigned kUnits = 8;

    // Every cached value starts as one OpenGL never has (some enums are 0, GL_ZERO).
    explicit StateCache(GlCalls* glCalls) : glCalls_(glCalls) {}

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
    void FogHint(GLenum hint);
    void Viewport(int x, int y, int width, int height);
    void DepthRange(float nearZ, float farZ);
    void Scissor(int x, int y, int width, int height);
    void ClearColor(uint32_t argb);
    void ClearDepth(float depth);
    void ClearStencil(int stencil);

    // ---- Texture units.
    void ActiveTexture(unsigned unit);
    void ClientActiveTexture(unsigned unit);
    void BindTexture(unsigned unit, GLuint texture);
    void EnableTexture(unsigned unit, bool on);
    // The unit's combiner functions, arguments and scales.
    void Combine(unsigned unit, const UnitSetup& setup);
    void TextureEnvColor(unsigned unit, uint32_t argb);

    // ---- Matrices (column-major): the model-view and projection, and each unit's texture matrix.
    void LoadMatrix(GLenum mode, const float matrix[16]);
    void LoadTextureMatrix(unsigned unit, const float matrix[16]);

    // ---- Vertex input. The enabled arrays and the element buffer are those of the bound vertex
    // array object, whose own values the binder hands in.
    void BindVertexArray(GLuint array, uint32_t enabledArrays, GLuint elementBuffer);
    GLuint BoundVertexArray() const { return vertexArray_; }
    // Enables an array of the bound vertex array object (a new one has none).
    void EnableArray(unsigned slot);
    // Makes what waits first (see GlCalls): whatever follows the binding finds it in place.
    void BindArrayBuffer(GLuint buffer);
    void BindElementBuffer(GLuint buffer);

    // ---- Framebuffers and programs.
    void BindFramebuffer(GLuint framebuffer);  // both read and draw
    void BindReadFramebuffer(GLuint framebuffer);
    void BindDrawFramebuffer(GLuint framebuffer);
    GLuint BoundFramebuffer() const { return readFramebuffer_ == drawFramebuffer_ ? drawFramebuffer_ : ~0u; }
    void BindRenderbuffer(GLuint renderbuffer);
    void UseProgram(GLuint program);
    void PixelStore(GLenum name, GLint value);

    // Objects deleted elsewhere: a cached binding of them is forgotten.
    void ForgetTexture(GLuint texture);
    void ForgetBuffer(GLuint buffer);
    void ForgetFramebuffer(GLuint framebuffer);
    void ForgetRenderbuffer(GLuint renderbuffer);

    // Compares every known entry with OpenGL's own answer; each difference is reported as a
    // mismatch. The selectors it moves (active unit, matrix mode) are put back.
    void Validate(unsigned units) const;

private:
    static constexpr int kCapabilities = 12;
    int CapabilityIndex(GLenum capability) const;
    void MatrixMode(GLenum mode);

    GlCalls* glCalls_;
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
    GLenum fogHint_ = ~0u;
    int viewport_[4] = {-1, -1, -1, -1};
    float depthRange_[2] = {-1, -1};
    int scissor_[4] = {-1, -1, -1, -1};
    uint64_t clearColor_ = ~0ull;
    float clearDepth_ = -1.0f;
    int clearStencil_ = -1;

    unsigned activeTexture_ = ~0u;
    unsigned clientActiveTexture_ = ~0u;
    GLuint textures_[kUnits] = {};
    bool textureKnown_[kUnits] = {};
    int8_t textureEnabled_[kUnits] = {-1, -1, -1, -1, -1, -1, -1, -1};
    UnitSetup combine_[kUnits];
    bool combineKnown_[kUnits] = {};
    uint64_t envColor_[kUnits] = {~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull};

    GLenum matrixMode_ = ~0u;
    float modelView_[16] = {};
    float projection_[16] = {};
    bool modelViewKnown_ = false, projectionKnown_ = false;
    float textureMatrices_[kUnits][16] = {};
    bool textureMatrixKnown_[kUnits] = {};

    GLuint vertexArray_ = 0;     // OpenGL starts with the default array, nothing enabled
    uint32_t clientArrays_ = 0;  // enabled arrays, one bit per slot
    GLuint arrayBuffer_ = ~0u;
    GLuint elementBuffer_ = ~0u;
    GLuint readFramebuffer_ = ~0u;
    GLuint drawFramebuffer_ = ~0u;
    GLuint renderbuffer_ = ~0u;
    GLuint program_ = ~0u;
    GLint packAlignment_ = -1, unpackAlignment_ = -1;
};

}  // namespace platform::d3d9::gl
