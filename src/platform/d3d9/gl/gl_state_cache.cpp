/*
 * Filters OpenGL state changes so that a value already in force costs no call. A setter compares
 * the request with the cached copy, calls OpenGL when they differ, and then records the new value.
 * Per-unit setters first go through ActiveTexture or ClientActiveTexture, and matrix loads go
 * through MatrixMode, because those selectors decide what the next call changes. The cache is
 * right only while state changes pass through it, and the Forget methods drop bindings whose
 * objects are deleted elsewhere. Validate reads the state back from OpenGL and reports differences
 * without changing the cache.
 */
#include "platform/d3d9/gl/gl_state_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/d3d9/gl/gl_checks.h"

namespace platform::d3d9::gl {

namespace {

// The position in this list is the index into enabled_, so its length must stay equal to
// kCapabilities. GL_TEXTURE_2D is absent because it is held per unit, in textureEnabled_.
constexpr GLenum kCapabilityList[] = {GL_BLEND,  GL_ALPHA_TEST,   GL_DEPTH_TEST, GL_CULL_FACE,
                                      GL_FOG,    GL_SCISSOR_TEST, GL_COLOR_SUM,  GL_STENCIL_TEST,
                                      GL_DITHER, GL_LIGHTING,     GL_NORMALIZE,  GL_POLYGON_OFFSET_FILL};

// These four tables turn an argument index 0 to 2 into the enum that names it, so Combine and
// Validate can loop over the arguments.
constexpr GLenum kRgbSource[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
constexpr GLenum kRgbOperand[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
constexpr GLenum kAlphaSource[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
constexpr GLenum kAlphaOperand[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};

// Direct3D packs alpha in the top byte, while OpenGL wants red first. 0x80FF0000 becomes 1, 0, 0
// and 128/255, about 0.502.
void ArgbToFloats(uint32_t argb, float rgba[4]) {
    rgba[0] = ((argb >> 16) & 0xFF) / 255.0f;
    rgba[1] = ((argb >> 8) & 0xFF) / 255.0f;
    rgba[2] = (argb & 0xFF) / 255.0f;
    rgba[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

// Collects the validator's findings with the name of the state that differs.
struct Comparison {
    // Stops at the first difference, so one call reports at most one mismatch even when a whole
    // array is off.
    void Integers(const char* what, const GLint* have, const GLint* want, int count) const {
        for (int i = 0; i < count; ++i)
            if (have[i] != want[i]) {
                char text[160];
                std::snprintf(text, sizeof text, "state cache: %s[%d] is %d in OpenGL, %d in the cache", what,
                              i, have[i], want[i]);
                ReportMismatch(text);
                return;
            }
    }
    // For states with a single integer value: glGetIntegerv writes as many values as the state
    // has, and there is room for one here.
    void Integer(const char* what, GLenum name, GLint want) const {
        GLint have = 0;
        glGetIntegerv(name, &have);
        Integers(what, &have, &want, 1);
    }
    void Floats(const char* what, const float* have, const float* want, int count) const {
        // The tolerance is absolute for values up to 1 and relative above that: 1e-5 for a wanted
        // 0.5, but 0.01 for a wanted 1000. This lets through small rounding in values that OpenGL
        // hands back.
        for (int i = 0; i < count; ++i)
            if (std::fabs(have[i] - want[i]) > 1e-5f * std::max(1.0f, std::fabs(want[i]))) {
                char text[160];
                std::snprintf(text, sizeof text, "state cache: %s[%d] is %g in OpenGL, %g in the cache", what,
                              i, static_cast<double>(have[i]), static_cast<double>(want[i]));
                ReportMismatch(text);
                return;
            }
    }
    void FloatState(const char* what, GLenum name, const float* want, int count) const {
        // Sixteen floats hold the largest state asked for, a matrix; glGetFloatv decides by the
        // name how many it writes, not by count.
        float have[16] = {};
        glGetFloatv(name, have);
        Floats(what, have, want, count);
    }
    void Colour(const char* what, GLenum name, uint64_t argb) const {
        // The unknown marker is 64 bits of ones, which lies above any 32-bit colour. Opaque white,
        // 0xFFFFFFFF, therefore still counts as a known value and is compared.
        if (argb > 0xFFFFFFFFull) return;
        float want[4];
        ArgbToFloats(static_cast<uint32_t>(argb), want);
        FloatState(what, name, want, 4);
    }
};

}  // namespace

// The element at a given row and column is stored at column * 4 + row. out must not overlap a or
// b, since its elements are written while the inputs are still being read.
void MultiplyMatrices(const float a[16], const float b[16], float out[16]) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b. For row 0 and column 3 this is a[0]*b[12] + a[4]*b[13] +
            // a[8]*b[14] + a[12]*b[15], stored in out[12].
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

// Returns -1 for a capability outside the list, which Enable takes to mean that it is not cached.
int StateCache::CapabilityIndex(GLenum capability) const {
    for (int i = 0; i < kCapabilities; ++i)
        if (kCapabilityList[i] == capability) return i;
    return -1;
}

void StateCache::Enable(GLenum capability, bool on) {
    const int index = CapabilityIndex(capability);
    // An unknown entry is -1 and equals neither 0 nor 1, so the first request goes through. An
    // unlisted capability skips this test and reaches OpenGL each time.
    if (index >= 0 && enabled_[index] == (on ? 1 : 0)) return;
    if (on)
        GL_CALL(glEnable(capability));
    else
        GL_CALL(glDisable(capability));
    if (index >= 0) enabled_[index] = on ? 1 : 0;
}

// One OpenGL call sets all four factors, so a change in any of them sends the whole set. They are
// also recorded together, which lets Validate test blend_[0] alone to see whether the set is
// known.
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
    // blendColor_ is wider than argb, so the unknown marker cannot equal a requested colour, not
    // even 0xFFFFFFFF.
    if (blendColor_ == argb) return;
    float rgba[4];
    ArgbToFloats(argb, rgba);
    GL_CALL(glBlendColor(rgba[0], rgba[1], rgba[2], rgba[3]));
    blendColor_ = argb;
}

void StateCache::AlphaFunc(GLenum function, uint32_t reference) {
    if (alphaFunction_ == function && alphaReference_ == reference) return;
    // The low byte alone counts and is scaled to 0..1: 0x80 gives 128/255, about 0.502. Validate
    // applies the same mask and division, so both sides must change together.
    GL_CALL(glAlphaFunc(function, static_cast<float>(reference & 0xFF) / 255.0f));
    alphaFunction_ = function, alphaReference_ = reference;
}

void StateCache::DepthFunc(GLenum function) {
    if (depthFunction_ == function) return;
    GL_CALL(glDepthFunc(function));
    depthFunction_ = function;
}

void StateCache::DepthMask(bool on) {
    // depthMask_ has three states: -1 for unknown, 0 for off and 1 for on. The bool is turned into
    // 0 or 1 before comparing for that reason.
    if (depthMask_ == (on ? 1 : 0)) return;
    GL_CALL(glDepthMask(on ? GL_TRUE : GL_FALSE));
    depthMask_ = on ? 1 : 0;
}

void StateCache::ColorMask(uint32_t mask) {
    // Dropping the higher bits keeps a requested mask apart from the unknown marker: ~0u becomes
    // 15, which still differs from a colorMask_ of ~0u.
    mask &= 0xF;
    if (colorMask_ == mask) return;
    // Bits 0 to 3 are red, green, blue and alpha. A mask of 7 writes the colours and leaves alpha
    // untouched.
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
    // Front and back faces share one mode, so a single cached value is enough; Validate expects to
    // read it back twice.
    GL_CALL(glPolygonMode(GL_FRONT_AND_BACK, mode));
    polygonMode_ = mode;
}

void StateCache::ShadeModel(GLenum model) {
    if (shadeModel_ == model) return;
    GL_CALL(glShadeModel(model));
    shadeModel_ = model;
}

// Each parameter is compared and sent on its own, so changing the density costs one call.
// Switching fog on or off is not done here but through Enable with GL_FOG.
void StateCache::Fog(GLenum mode, uint32_t color, float start, float end, float density) {
    // The comma puts both the call and the record under the if without braces, so GL_CALL has to
    // stay usable inside a comma expression.
    if (fogMode_ != mode) GL_CALL(glFogi(GL_FOG_MODE, static_cast<GLint>(mode))), fogMode_ = mode;
    if (fogColor_ != color) {
        float rgba[4];
        ArgbToFloats(color, rgba);
        GL_CALL(glFogfv(GL_FOG_COLOR, rgba));
        fogColor_ = color;
    }
    if (fogStart_ != start) GL_CALL(glFogf(GL_FOG_START, start)), fogStart_ = start;
    if (fogEnd_ != end) GL_CALL(glFogf(GL_FOG_END, end)), fogEnd_ = end;
    if (fogDensity_ != density) GL_CALL(glFogf(GL_FOG_DENSITY, density)), fogDensity_ = density;
}

void StateCache::FogHint(GLenum hint) {
    if (fogHint_ == hint) return;
    GL_CALL(glHint(GL_FOG_HINT, hint));
    fogHint_ = hint;
}

void StateCache::Viewport(int x, int y, int width, int height) {
    // The rectangle is sent whole when any part differs. OpenGL rejects a negative width, so the
    // initial -1 there cannot match a valid request, whereas x and y may really be -1.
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

void StateCache::ClearColor(uint32_t argb) {
    if (clearColor_ == argb) return;
    float rgba[4];
    ArgbToFloats(argb, rgba);
    GL_CALL(glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]));
    clearColor_ = argb;
}

void StateCache::ClearDepth(float depth) {
    if (clearDepth_ == depth) return;
    GL_CALL(glClearDepth(depth));
    clearDepth_ = depth;
}

void StateCache::ClearStencil(int stencil) {
    if (clearStencil_ == stencil) return;
    GL_CALL(glClearStencil(stencil));
    clearStencil_ = stencil;
}

void StateCache::ActiveTexture(unsigned unit) {
    // Holds the unit number, not the enum: unit 2 is cached as 2 and sent as GL_TEXTURE0 + 2.
    if (activeTexture_ == unit) return;
    GL_CALL(glActiveTexture(GL_TEXTURE0 + unit));
    activeTexture_ = unit;
}

// Selects the unit for texture coordinate arrays. OpenGL keeps this selector apart from the one
// set by glActiveTexture, so it needs its own cached value.
void StateCache::ClientActiveTexture(unsigned unit) {
    if (clientActiveTexture_ == unit) return;
    GL_CALL(glClientActiveTexture(GL_TEXTURE0 + unit));
    clientActiveTexture_ = unit;
}

void StateCache::BindTexture(unsigned unit, GLuint texture) {
    // A separate flag marks the binding as known, because 0 is a real value for textures_, meaning
    // no texture bound. unit is used as an index unchecked and must be below kUnits.
    if (textureKnown_[unit] && textures_[unit] == texture) return;
    // glBindTexture acts on the active unit, so the unit has to be selected first. The return
    // above leaves the selector alone when nothing needs binding.
    ActiveTexture(unit);
    GL_CALL(glBindTexture(GL_TEXTURE_2D, texture));
    textures_[unit] = texture;
    textureKnown_[unit] = true;
}

// Texturing is switched per unit, which Enable cannot express with its one flag per capability.
// Passing GL_TEXTURE_2D to Enable would change whichever unit is active and leave textureEnabled_
// stale.
void StateCache::EnableTexture(unsigned unit, bool on) {
    if (textureEnabled_[unit] == (on ? 1 : 0)) return;
    ActiveTexture(unit);
    if (on)
        GL_CALL(glEnable(GL_TEXTURE_2D));
    else
        GL_CALL(glDisable(GL_TEXTURE_2D));
    textureEnabled_[unit] = on ? 1 : 0;
}

// Sends just the fields that differ from the unit's last setup. An unknown unit gets the full set:
// the environment mode, two functions, twelve argument settings and two scales, 17 calls in all.
void StateCache::Combine(unsigned unit, const UnitSetup& want) {
    const bool known = combineKnown_[unit];
    // Until combineKnown_ is set, the contents of this entry say nothing about OpenGL, which is
    // why the tests below ask for known first.
    UnitSetup& have = combine_[unit];
    if (known && have.rgbMode == want.rgbMode && have.alphaMode == want.alphaMode &&
        std::equal(have.rgb, have.rgb + 3, want.rgb) && std::equal(have.alpha, have.alpha + 3, want.alpha) &&
        have.rgbScale == want.rgbScale && have.alphaScale == want.alphaScale)
        return;
    ActiveTexture(unit);
    // Combiner settings take effect only in GL_COMBINE mode. The mode is sent once per unit, so
    // setting another environment mode outside this method would go unnoticed here.
    if (!known) GL_CALL(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE));
    if (!known || have.rgbMode != want.rgbMode)
        GL_CALL(glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(want.rgbMode)));
    if (!known || have.alphaMode != want.alphaMode)
        GL_CALL(glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(want.alphaMode)));
    for (int i = 0; i < 3; ++i) {
        if (!known || have.rgb[i].source != want.rgb[i].source)
            GL_CALL(glTexEnvi(GL_TEXTURE_ENV, kRgbSource[i], static_cast<GLint>(want.rgb[i].source)));
        if (!known || have.rgb[i].operand != want.rgb[i].operand)
            GL_CALL(glTexEnvi(GL_TEXTURE_ENV, kRgbOperand[i], static_cast<GLint>(want.rgb[i].operand)));
        if (!known || have.alpha[i].source != want.alpha[i].source)
            GL_CALL(glTexEnvi(GL_TEXTURE_ENV, kAlphaSource[i], static_cast<GLint>(want.alpha[i].source)));
        if (!known || have.alpha[i].operand != want.alpha[i].operand)
            GL_CALL(glTexEnvi(GL_TEXTURE_ENV, kAlphaOperand[i], static_cast<GLint>(want.alpha[i].operand)));
    }
    if (!known || have.rgbScale != want.rgbScale)
        GL_CALL(glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, want.rgbScale));
    if (!known || have.alphaScale != want.alphaScale)
        GL_CALL(glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, want.alphaScale));
    // Recorded after the comparisons above, which still need the old values; have refers to the
    // stored entry itself.
    have = want;
    combineKnown_[unit] = true;
}

void StateCache::TextureEnvColor(unsigned unit, uint32_t argb) {
    if (envColor_[unit] == argb) return;
    float rgba[4];
    ArgbToFloats(argb, rgba);
    // The environment colour belongs to the active unit, so the selection must come before
    // glTexEnvfv.
    ActiveTexture(unit);
    GL_CALL(glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, rgba));
    envColor_[unit] = argb;
}

// Chooses the stack that the next glLoadMatrixf replaces. Both matrix loaders call it just before
// loading.
void StateCache::MatrixMode(GLenum mode) {
    if (matrixMode_ == mode) return;
    GL_CALL(glMatrixMode(mode));
    matrixMode_ = mode;
}

void StateCache::LoadMatrix(GLenum mode, const float matrix[16]) {
    // Any mode other than GL_MODELVIEW uses the projection copy, so callers must pass GL_MODELVIEW
    // or GL_PROJECTION. Texture matrices go through LoadTextureMatrix, which keeps one copy per
    // unit.
    float* held = mode == GL_MODELVIEW ? modelView_ : projection_;
    bool& known = mode == GL_MODELVIEW ? modelViewKnown_ : projectionKnown_;
    // The comparison is bytewise: 0.0 and -0.0 count as different, which costs an extra load but
    // never skips a needed one.
    if (known && std::memcmp(held, matrix, sizeof(float) * 16) == 0) return;
    MatrixMode(mode);
    GL_CALL(glLoadMatrixf(matrix));
    std::memcpy(held, matrix, sizeof(float) * 16);
    known = true;
}

void StateCache::LoadTextureMatrix(unsigned unit, const float matrix[16]) {
    if (textureMatrixKnown_[unit] && std::memcmp(textureMatrices_[unit], matrix, sizeof(float) * 16) == 0)
        return;
    // A texture matrix is reached through two selectors, the active unit and the matrix mode. Both
    // must be set before the load, or another unit's matrix or another stack would be replaced.
    ActiveTexture(unit);
    MatrixMode(GL_TEXTURE);
    GL_CALL(glLoadMatrixf(matrix));
    std::memcpy(textureMatrices_[unit], matrix, sizeof(float) * 16);
    textureMatrixKnown_[unit] = true;
}

void StateCache::BindVertexArray(GLuint array, uint32_t enabledArrays, GLuint elementBuffer) {
    // When the array is already bound, the values passed in are ignored: clientArrays_ and
    // elementBuffer_ have been following it since it was bound.
    if (vertexArray_ == array) return;
    GL_CALL(glBindVertexArray(array));
    vertexArray_ = array;
    // Enabled arrays and the element buffer are part of the vertex array object, so binding
    // another one replaces both cached values. The array buffer binding is not part of it, and
    // arrayBuffer_ stays as it is.
    clientArrays_ = enabledArrays;
    elementBuffer_ = elementBuffer;
}

// Arrays are only ever switched on here, and they stay on for the bound vertex array object. The
// bit is recorded in clientArrays_, which describes that object until another is bound.
void StateCache::EnableArray(unsigned slot) {
    const uint32_t bit = 1u << slot;
    if (clientArrays_ & bit) return;
    clientArrays_ |= bit;
    if (slot == kPositionArray) {
        GL_CALL(glEnableClientState(GL_VERTEX_ARRAY));
    } else if (slot == kNormalArray) {
        GL_CALL(glEnableClientState(GL_NORMAL_ARRAY));
    } else if (slot == kColorArray) {
        GL_CALL(glEnableClientState(GL_COLOR_ARRAY));
    } else if (slot == kSecondaryColorArray) {
        GL_CALL(glEnableClientState(GL_SECONDARY_COLOR_ARRAY));
    } else if (slot < kBlendWeightArray) {
        ClientActiveTexture(slot - kTexCoordArray0);
        GL_CALL(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
    } else {
        // The remaining slots are generic attributes: slot 12 goes to location 6, and anything
        // after it to location 7.
        GL_CALL(glEnableVertexAttribArray(slot == kBlendWeightArray ? kBlendWeightLocation
                                                                    : kBlendIndicesLocation));
    }
}

void StateCache::BindArrayBuffer(GLuint buffer) {
    // The writes made ahead of gathered draws bind buffers of their own: they go first, so that
    // the binding found here is still there at the call that follows.
    glCalls_->MakeWaiting();
    if (arrayBuffer_ == buffer) return;
    GL_CALL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
    arrayBuffer_ = buffer;
}

// The binding is stored in the bound vertex array object, so the intended object must be bound
// before this is called.
void StateCache::BindElementBuffer(GLuint buffer) {
    if (elementBuffer_ == buffer) return;
    GL_CALL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer));
    elementBuffer_ = buffer;
}

void StateCache::BindFramebuffer(GLuint framebuffer) {
    // Skips the call only if both targets already match, since GL_FRAMEBUFFER sets read and draw
    // together. After a split binding, one differing side is enough to send it.
    if (readFramebuffer_ == framebuffer && drawFramebuffer_ == framebuffer) return;
    GL_CALL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    readFramebuffer_ = drawFramebuffer_ = framebuffer;
}

void StateCache::BindReadFramebuffer(GLuint framebuffer) {
    if (readFramebuffer_ == framebuffer) return;
    GL_CALL(glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer));
    readFramebuffer_ = framebuffer;
}

void StateCache::BindDrawFramebuffer(GLuint framebuffer) {
    if (drawFramebuffer_ == framebuffer) return;
    GL_CALL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer));
    drawFramebuffer_ = framebuffer;
}

void StateCache::BindRenderbuffer(GLuint renderbuffer) {
    if (renderbuffer_ == renderbuffer) return;
    GL_CALL(glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer));
    renderbuffer_ = renderbuffer;
}

void StateCache::UseProgram(GLuint program) {
    if (program_ == program) return;
    GL_CALL(glUseProgram(program));
    program_ = program;
}

void StateCache::PixelStore(GLenum name, GLint value) {
    // Any name other than GL_PACK_ALIGNMENT shares the unpack entry, so GL_UNPACK_ALIGNMENT is the
    // one other name that may be passed.
    GLint& held = name == GL_PACK_ALIGNMENT ? packAlignment_ : unpackAlignment_;
    if (held == value) return;
    GL_CALL(glPixelStorei(name, value));
    held = value;
}

// OpenGL may hand out a deleted name again. If the old binding still counted as known, BindTexture
// would take the new texture for the old one and skip the bind.
void StateCache::ForgetTexture(GLuint texture) {
    for (unsigned unit = 0; unit < kUnits; ++unit)
        if (textures_[unit] == texture) textureKnown_[unit] = false;
}

void StateCache::ForgetBuffer(GLuint buffer) {
    // ~0u marks the binding as unknown, because 0 is a valid request that unbinds the buffer. The
    // next bind then goes through, and Validate leaves the entry out meanwhile.
    if (arrayBuffer_ == buffer) arrayBuffer_ = ~0u;
    if (elementBuffer_ == buffer) elementBuffer_ = ~0u;
}

void StateCache::ForgetFramebuffer(GLuint framebuffer) {
    // Read and draw are tested separately, since the deleted framebuffer may be bound to just one
    // of them.
    if (readFramebuffer_ == framebuffer) readFramebuffer_ = ~0u;
    if (drawFramebuffer_ == framebuffer) drawFramebuffer_ = ~0u;
}

void StateCache::ForgetRenderbuffer(GLuint renderbuffer) {
    if (renderbuffer_ == renderbuffer) renderbuffer_ = ~0u;
}

// Queries OpenGL directly and skips entries still marked unknown. The method is const, so a
// difference is reported but not repaired: the cache keeps its value and later setters go on
// comparing with it.
void StateCache::Validate(unsigned units) const {
    const Comparison check;
    for (int i = 0; i < kCapabilities; ++i) {
        if (enabled_[i] < 0) continue;
        const GLint have = glIsEnabled(kCapabilityList[i]), want = enabled_[i];
        check.Integers("capability", &have, &want, 1);
    }
    if (blend_[0] != ~0u) {
        GLint have[4];
        glGetIntegerv(GL_BLEND_SRC_RGB, &have[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &have[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &have[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &have[3]);
        // The order follows blend_: source and destination for colour, then the same for alpha.
        // The index in a report therefore tells which factor differs.
        const GLint want[4] = {GLint(blend_[0]), GLint(blend_[1]), GLint(blend_[2]), GLint(blend_[3])};
        check.Integers("blend function", have, want, 4);
    }
    if (blendEquation_[0] != ~0u) {
        check.Integer("blend equation", GL_BLEND_EQUATION_RGB, GLint(blendEquation_[0]));
        check.Integer("alpha blend equation", GL_BLEND_EQUATION_ALPHA, GLint(blendEquation_[1]));
    }
    check.Colour("blend colour", GL_BLEND_COLOR, blendColor_);
    if (alphaFunction_ != ~0u) {
        check.Integer("alpha function", GL_ALPHA_TEST_FUNC, GLint(alphaFunction_));
        const float reference = static_cast<float>(alphaReference_ & 0xFF) / 255.0f;
        check.FloatState("alpha reference", GL_ALPHA_TEST_REF, &reference, 1);
    }
    if (depthFunction_ != ~0u) check.Integer("depth function", GL_DEPTH_FUNC, GLint(depthFunction_));
    if (depthMask_ >= 0) check.Integer("depth mask", GL_DEPTH_WRITEMASK, depthMask_);
    if (colorMask_ != ~0u) {
        GLboolean have[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, have);
        const GLint haveInts[4] = {have[0], have[1], have[2], have[3]};
        // Spreads the mask into one value per channel, as OpenGL returns it: 7 becomes 1, 1, 1, 0.
        const GLint want[4] = {GLint(colorMask_ & 1), GLint((colorMask_ >> 1) & 1),
                               GLint((colorMask_ >> 2) & 1), GLint((colorMask_ >> 3) & 1)};
        check.Integers("colour mask", haveInts, want, 4);
    }
    if (frontFace_ != ~0u) check.Integer("front face", GL_FRONT_FACE, GLint(frontFace_));
    if (polygonMode_ != ~0u) {
        // The query returns the front mode and the back mode, so it needs room for two values.
        GLint have[2];
        glGetIntegerv(GL_POLYGON_MODE, have);
        const GLint want[2] = {GLint(polygonMode_), GLint(polygonMode_)};
        check.Integers("polygon mode", have, want, 2);
    }
    if (shadeModel_ != ~0u) check.Integer("shade model", GL_SHADE_MODEL, GLint(shadeModel_));
    if (fogMode_ != ~0u) check.Integer("fog mode", GL_FOG_MODE, GLint(fogMode_));
    check.Colour("fog colour", GL_FOG_COLOR, fogColor_);
    // -1e30f is the initial value in the class and must stay the same literal there and here. A
    // negative fog distance can be real, so a test for below zero would not do.
    if (fogStart_ != -1e30f) check.FloatState("fog start", GL_FOG_START, &fogStart_, 1);
    if (fogEnd_ != -1e30f) check.FloatState("fog end", GL_FOG_END, &fogEnd_, 1);
    if (fogDensity_ != -1e30f) check.FloatState("fog density", GL_FOG_DENSITY, &fogDensity_, 1);
    if (fogHint_ != ~0u) check.Integer("fog hint", GL_FOG_HINT, GLint(fogHint_));
    // The width decides whether the viewport is known, since a negative x or y can be valid. The
    // scissor test below works the same way.
    if (viewport_[2] >= 0) {
        GLint have[4];
        glGetIntegerv(GL_VIEWPORT, have);
        check.Integers("viewport", have, viewport_, 4);
    }
    if (depthRange_[0] >= 0) check.FloatState("depth range", GL_DEPTH_RANGE, depthRange_, 2);
    if (scissor_[2] >= 0) {
        GLint have[4];
        glGetIntegerv(GL_SCISSOR_BOX, have);
        check.Integers("scissor", have, scissor_, 4);
    }
    check.Colour("clear colour", GL_COLOR_CLEAR_VALUE, clearColor_);
    if (clearDepth_ >= 0) check.FloatState("clear depth", GL_DEPTH_CLEAR_VALUE, &clearDepth_, 1);
    if (clearStencil_ >= 0) check.Integer("clear stencil", GL_STENCIL_CLEAR_VALUE, clearStencil_);
    if (matrixMode_ != ~0u) check.Integer("matrix mode", GL_MATRIX_MODE, GLint(matrixMode_));
    // These queries name their stack, so the matrix mode need not be changed to read them.
    if (modelViewKnown_) check.FloatState("model-view matrix", GL_MODELVIEW_MATRIX, modelView_, 16);
    if (projectionKnown_) check.FloatState("projection matrix", GL_PROJECTION_MATRIX, projection_, 16);
    // The first four slots have the same order as fixedArrays, so bit n of setBits belongs to
    // entry n. No unknown state is tested: clientArrays_ starts at 0, matching the default array
    // with nothing enabled.
    const unsigned setBits = (clientArrays_ >> kPositionArray) & 0xF;
    const GLenum fixedArrays[4] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                                   GL_SECONDARY_COLOR_ARRAY};
    for (unsigned slot = 0; slot < 4; ++slot) {
        const GLint have = glIsEnabled(fixedArrays[slot]), want = (setBits >> slot) & 1;
        check.Integers("client array", &have, &want, 1);
    }
    for (GLuint location : {kBlendWeightLocation, kBlendIndicesLocation}) {
        GLint have = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &have);
        // OpenGL is asked by attribute location, while the cache counts by slot: location 6 is bit
        // 12 and location 7 is bit 13.
        const unsigned slot = location == kBlendWeightLocation ? kBlendWeightArray : kBlendIndicesArray;
        const GLint want = (clientArrays_ >> slot) & 1;
        check.Integers("vertex attribute array", &have, &want, 1);
    }
    // Checked without a test for unknown, because vertexArray_ starts at 0 and changes only when
    // an array is bound.
    check.Integer("vertex array", GL_VERTEX_ARRAY_BINDING, GLint(vertexArray_));
    if (arrayBuffer_ != ~0u) check.Integer("array buffer", GL_ARRAY_BUFFER_BINDING, GLint(arrayBuffer_));
    if (elementBuffer_ != ~0u)
        check.Integer("element buffer", GL_ELEMENT_ARRAY_BUFFER_BINDING, GLint(elementBuffer_));
    if (readFramebuffer_ != ~0u)
        check.Integer("read framebuffer", GL_READ_FRAMEBUFFER_BINDING, GLint(readFramebuffer_));
    if (drawFramebuffer_ != ~0u)
        check.Integer("draw framebuffer", GL_DRAW_FRAMEBUFFER_BINDING, GLint(drawFramebuffer_));
    if (renderbuffer_ != ~0u) check.Integer("renderbuffer", GL_RENDERBUFFER_BINDING, GLint(renderbuffer_));
    if (program_ != ~0u) check.Integer("program", GL_CURRENT_PROGRAM, GLint(program_));
    if (packAlignment_ >= 0) check.Integer("pack alignment", GL_PACK_ALIGNMENT, packAlignment_);
    if (unpackAlignment_ >= 0) check.Integer("unpack alignment", GL_UNPACK_ALIGNMENT, unpackAlignment_);

    // Per unit: the selectors move and are put back as OpenGL had them.
    GLint active = 0, clientActive = 0;
    // Both selectors are read before the loop moves them. The values serve twice: for the
    // comparison with the cache and for the restore at the end.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
    if (activeTexture_ != ~0u) {
        const GLint want = GLint(GL_TEXTURE0 + activeTexture_);
        check.Integers("active texture", &active, &want, 1);
    }
    if (clientActiveTexture_ != ~0u) {
        const GLint want = GLint(GL_TEXTURE0 + clientActiveTexture_);
        check.Integers("client active texture", &clientActive, &want, 1);
    }
    // units limits how many units are examined, and kUnits caps it so that the per-unit arrays are
    // not overrun.
    for (unsigned unit = 0; unit < units && unit < kUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        // The coordinate array query below follows the client selector, while the binding, matrix
        // and environment queries follow the active unit. Both have to move together.
        glClientActiveTexture(GL_TEXTURE0 + unit);
        if (textureKnown_[unit])
            check.Integer("texture binding", GL_TEXTURE_BINDING_2D, GLint(textures_[unit]));
        if (textureEnabled_[unit] >= 0) {
            const GLint have = glIsEnabled(GL_TEXTURE_2D), want = textureEnabled_[unit];
            check.Integers("texturing", &have, &want, 1);
        }
        {
            const GLint have = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
            // Unit 3 is slot 4 + 3, so its flag is bit 7.
            const GLint want = (clientArrays_ >> (kTexCoordArray0 + unit)) & 1;
            check.Integers("texture coordinate array", &have, &want, 1);
        }
        // GL_TEXTURE_MATRIX reports the matrix of the active unit, which was selected at the top
        // of the loop.
        if (textureMatrixKnown_[unit])
            check.FloatState("texture matrix", GL_TEXTURE_MATRIX, textureMatrices_[unit], 16);
        if (envColor_[unit] <= 0xFFFFFFFFull) {
            float have[4], want[4];
            glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, have);
            ArgbToFloats(static_cast<uint32_t>(envColor_[unit]), want);
            check.Floats("texture environment colour", have, want, 4);
        }
        if (combineKnown_[unit]) {
            const UnitSetup& setup = combine_[unit];
            // Three entries for the mode and the two functions, then four for each of three
            // arguments: 3 + 3 * 4 = 15. Argument 2 fills entries 11 to 14, and an index in a
            // report can be decoded the same way.
            GLint have[15];
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &have[0]);
            glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &have[1]);
            glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, &have[2]);
            GLint want[15] = {GL_COMBINE, GLint(setup.rgbMode), GLint(setup.alphaMode)};
            for (int i = 0; i < 3; ++i) {
                glGetTexEnviv(GL_TEXTURE_ENV, kRgbSource[i], &have[3 + i * 4]);
                glGetTexEnviv(GL_TEXTURE_ENV, kRgbOperand[i], &have[4 + i * 4]);
                glGetTexEnviv(GL_TEXTURE_ENV, kAlphaSource[i], &have[5 + i * 4]);
                glGetTexEnviv(GL_TEXTURE_ENV, kAlphaOperand[i], &have[6 + i * 4]);
                want[3 + i * 4] = GLint(setup.rgb[i].source);
                want[4 + i * 4] = GLint(setup.rgb[i].operand);
                want[5 + i * 4] = GLint(setup.alpha[i].source);
                want[6 + i * 4] = GLint(setup.alpha[i].operand);
            }
            check.Integers("texture combiner", have, want, 15);
            // The scales are floats, so they are compared apart from the integers and with the
            // tolerance of Floats.
            float scales[2];
            glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scales[0]);
            glGetTexEnvfv(GL_TEXTURE_ENV, GL_ALPHA_SCALE, &scales[1]);
            const float wantScales[2] = {setup.rgbScale, setup.alphaScale};
            check.Floats("combiner scale", scales, wantScales, 2);
        }
    }
    // Restores what OpenGL reported rather than the cached units, which may be unknown or may
    // differ. The raw calls above bypassed activeTexture_ and clientActiveTexture_, so without
    // this they would no longer describe OpenGL.
    glActiveTexture(static_cast<GLenum>(active));
    glClientActiveTexture(static_cast<GLenum>(clientActive));
}

}  // namespace platform::d3d9::gl
