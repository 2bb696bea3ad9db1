/*
 * Turns the Direct3D state kept by the base class into OpenGL state at the moment of a draw, then
 * hands the draw to calls_ to be gathered. RunDraw drives the steps in a fixed order, because
 * later ones read what earlier ones leave behind: dirty_ says what to look at again, programDirty_
 * and programKnown_ carry news from the stages to the program, and a new program in turn asks for
 * its uniforms again. Vertex and index data take a second path: buffers get a place in a shared GL
 * buffer, a layout is built from those places, and changed bytes are written just before the draw
 * is gathered. drawnBuffers_ links one draw to the next, telling whether such a write would
 * disturb draws still waiting.
 */
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/d3d9/device/buffer_object.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/d3d9/device/texture_object.h"
#include "platform/d3d9/device/vertex_declaration_object.h"
#include "platform/d3d9/device/vertex_shader_object.h"
#include "platform/d3d9/gl/gl_conventions.h"
#include "platform/d3d9/gl/gl_device.h"
#include "platform/d3d9/vertex_format.h"

// The draw-time half of the gl backend: each Flush looks only at what changed and passes it
// through the state cache.
namespace platform::d3d9 {

namespace {

// The caller has already sorted out D3DFOG_NONE, so the default branch stands for D3DFOG_LINEAR
// and for values outside the enumeration.
GLenum FogMode(DWORD d3dFog) {
    switch (d3dFog) {
        case D3DFOG_EXP:
            return GL_EXP;
        case D3DFOG_EXP2:
            return GL_EXP2;
        default:
            return GL_LINEAR;
    }
}

// True for the four factors that take the constant blend colour. The caller asks for colour and
// alpha factors alike, since a constant in the alpha pair alone still needs the colour set.
bool ReadsBlendColor(GLenum factor) {
    return factor == GL_CONSTANT_COLOR || factor == GL_ONE_MINUS_CONSTANT_COLOR ||
           factor == GL_CONSTANT_ALPHA || factor == GL_ONE_MINUS_CONSTANT_ALPHA;
}

// Looks at all three colour and all three alpha arguments of the unit's combiner. A unit that
// reads the constant in none of them can keep an outdated environment colour without any effect on
// the picture.
bool UsesConstantColor(const gl::UnitSetup& unit) {
    for (int i = 0; i < 3; ++i)
        if (unit.rgb[i].source == GL_CONSTANT || unit.alpha[i].source == GL_CONSTANT) return true;
    return false;
}

}  // namespace

// Only the window stores its rows bottom first, so only then is the target's height passed; a
// framebuffer object gets 0. In a window 480 rows high, a rectangle at top 10 with height 100 has
// its lower edge 480 - 10 - 100 = 370 rows above the bottom, which is where OpenGL counts from.
int GlDevice::BoundY(int top, int height) const {
    const int targetHeight = windowBound_ ? static_cast<int>(BackBuffer()->Desc().Height) : 0;
    return gl::RectangleY(top, height, targetHeight, BoundRows());
}

// The y depends on which target is bound, so the targets must be settled before this runs.
void GlDevice::FlushViewport() {
    const D3DVIEWPORT9& vp = state_.viewport;
    cache_.Viewport(static_cast<int>(vp.X), BoundY(static_cast<int>(vp.Y), static_cast<int>(vp.Height)),
                    static_cast<int>(vp.Width), static_cast<int>(vp.Height));
    cache_.DepthRange(vp.MinZ, vp.MaxZ);
    dirty_.viewport = false;
    // The clip fix and the projection for pre-transformed vertices are both computed from the
    // viewport, so FlushTransforms, later in the same draw, has to compute them again.
    dirty_.transforms = true;
}

void GlDevice::FlushScissor() {
    const RECT& r = state_.scissor;
    // The right and bottom edges of a RECT lie outside it, so the plain differences are the size:
    // left 10 and right 50 give a width of 40.
    cache_.Scissor(r.left, BoundY(r.top, r.bottom - r.top), r.right - r.left, r.bottom - r.top);
    dirty_.scissor = false;
}

// The list of changed states decides only whether the fragment program must be chosen anew.
// Everything below is translated in full on each call, and the cache keeps back what OpenGL
// already has.
void GlDevice::FlushRenderStates() {
    const DWORD* rs = state_.renderStates;
    bool programStates = dirty_.allRenderStates;
    for (uint16_t changed : dirty_.renderStates) {
        // The flag marks a state as waiting in the list. It is reset together with the list, or a
        // later change of the same state would look as if it were queued already.
        dirty_.renderStateQueued[changed] = false;
        if (changed == D3DRS_FOGENABLE || changed == D3DRS_FOGTABLEMODE || changed == D3DRS_FOGVERTEXMODE ||
            changed == D3DRS_SPECULARENABLE)
            programStates = true;
    }
    dirty_.renderStates.clear();
    dirty_.allRenderStates = false;
    // Fog and specular are part of the generated program's text, while the fixed function takes
    // them from the calls below. needsProgram is still the answer of the last stage setup here; if
    // the stages change in this draw too, FlushStages marks the program itself.
    if (programStates && stages_.needsProgram) programDirty_ = true;

    // Without a depth surface nothing is depth tested, as with a framebuffer object that has no
    // depth attachment; the window's depth buffer is there all the same.
    // A test's function is handed over only while the test is on, as the cull's front face and
    // the blend's factors are: objects drawn without the test between two that use it cost no
    // calls to set it back and forth.
    const bool depthTest = rs[D3DRS_ZENABLE] != D3DZB_FALSE && (!windowBound_ || windowDepthBound_);
    cache_.Enable(GL_DEPTH_TEST, depthTest);
    if (depthTest) cache_.DepthFunc(gl::CompareFunction(rs[D3DRS_ZFUNC]));
    cache_.DepthMask(rs[D3DRS_ZWRITEENABLE] != FALSE);
    GLenum frontFace = GL_CCW;
    const bool cull = gl::CullFrontFace(rs[D3DRS_CULLMODE], &frontFace);
    cache_.Enable(GL_CULL_FACE, cull);
    if (cull) cache_.FrontFace(frontFace);
    const bool alphaTest = rs[D3DRS_ALPHATESTENABLE] != FALSE;
    cache_.Enable(GL_ALPHA_TEST, alphaTest);
    if (alphaTest) cache_.AlphaFunc(gl::CompareFunction(rs[D3DRS_ALPHAFUNC]), rs[D3DRS_ALPHAREF]);

    const bool blend = rs[D3DRS_ALPHABLENDENABLE] != FALSE;
    cache_.Enable(GL_BLEND, blend);
    if (blend) {
        // Each Direct3D factor is translated twice, once for the colour channels and once for
        // alpha, because OpenGL takes the two pairs separately.
        GLenum src = gl::BlendFactor(rs[D3DRS_SRCBLEND], false);
        GLenum dst = gl::BlendFactor(rs[D3DRS_DESTBLEND], false);
        GLenum srcAlpha = gl::BlendFactor(rs[D3DRS_SRCBLEND], true);
        GLenum dstAlpha = gl::BlendFactor(rs[D3DRS_DESTBLEND], true);
        // The two BOTH values, given as the source factor, decide the destination as well, and
        // D3DRS_DESTBLEND is ignored. They are applied before the separate alpha states, which can
        // still replace the alpha pair.
        if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA)
            src = srcAlpha = GL_SRC_ALPHA, dst = dstAlpha = GL_ONE_MINUS_SRC_ALPHA;
        if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA)
            src = srcAlpha = GL_ONE_MINUS_SRC_ALPHA, dst = dstAlpha = GL_SRC_ALPHA;
        GLenum equation = gl::BlendEquation(rs[D3DRS_BLENDOP]);
        GLenum equationAlpha = equation;
        // Only the alpha factors and the alpha equation are replaced. With the state off, alpha
        // keeps the factors and the equation derived from the colour states.
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
            srcAlpha = gl::BlendFactor(rs[D3DRS_SRCBLENDALPHA], true);
            dstAlpha = gl::BlendFactor(rs[D3DRS_DESTBLENDALPHA], true);
            equationAlpha = gl::BlendEquation(rs[D3DRS_BLENDOPALPHA]);
        }
        cache_.BlendFunc(src, dst, srcAlpha, dstAlpha);
        cache_.BlendEquation(equation, equationAlpha);
        // The blend colour only matters to the factors that read it: objects drawn without it
        // between two that read it cost no calls to set it back and forth.
        if (ReadsBlendColor(src) || ReadsBlendColor(dst) || ReadsBlendColor(srcAlpha) ||
            ReadsBlendColor(dstAlpha))
            cache_.BlendColor(rs[D3DRS_BLENDFACTOR]);
    }

    // Table fog takes precedence, and the vertex mode counts only while the table mode is NONE.
    // With table NONE and vertex EXP2 the result is GL_EXP2; with both NONE fog stays off even if
    // D3DRS_FOGENABLE is set.
    DWORD fogMode = rs[D3DRS_FOGTABLEMODE];
    if (fogMode == D3DFOG_NONE) fogMode = rs[D3DRS_FOGVERTEXMODE];
    const bool fog = rs[D3DRS_FOGENABLE] && fogMode != D3DFOG_NONE;
    cache_.Enable(GL_FOG, fog);
    // Start, end and density are floats whose bits Direct3D carries in a DWORD, so they are
    // reinterpreted rather than converted: 0x3F800000 means 1.0.
    if (fog)
        cache_.Fog(FogMode(fogMode), rs[D3DRS_FOGCOLOR], BitsFloat(rs[D3DRS_FOGSTART]),
                   BitsFloat(rs[D3DRS_FOGEND]), BitsFloat(rs[D3DRS_FOGDENSITY]));

    cache_.PolygonMode(rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                       : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                 : GL_FILL);
    cache_.ShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    cache_.ColorMask(rs[D3DRS_COLORWRITEENABLE]);
    // The colour sum adds the secondary colour after texturing, which is where Direct3D adds
    // specular.
    cache_.Enable(GL_COLOR_SUM, rs[D3DRS_SPECULARENABLE] != FALSE);
    cache_.Enable(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != FALSE);
    // OpenGL starts with dithering enabled, so it has to be turned off explicitly.
    cache_.Enable(GL_DITHER, false);
}

// In OpenGL 2.1 these parameters belong to the texture object and not to the unit, so what was
// applied is remembered in the texture's record. The record starts with values no sampler state
// has, which makes the first call set everything. The caller must have bound the texture on this
// unit.
void GlDevice::FlushSamplers(UINT unit, TextureObject& texture) {
    const DWORD* ss = state_.samplerStates[unit];
    const DWORD wanted[6] = {ss[D3DSAMP_ADDRESSU],  ss[D3DSAMP_ADDRESSV],  ss[D3DSAMP_MINFILTER],
                             ss[D3DSAMP_MAGFILTER], ss[D3DSAMP_MIPFILTER], ss[D3DSAMP_MAXANISOTROPY]};
    DWORD* applied = RecordOf(texture).appliedSampler;
    if (std::equal(wanted, wanted + 6, applied)) return;
    // glTexParameter acts on the texture bound to the active unit, so the unit is selected before
    // the first of these calls.
    cache_.ActiveTexture(unit);
    if (applied[0] != wanted[0])
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                                static_cast<GLint>(gl::TextureWrap(wanted[0]))));
    if (applied[1] != wanted[1])
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                                static_cast<GLint>(gl::TextureWrap(wanted[1]))));
    // OpenGL folds Direct3D's minification and mip filters into one value, so a change of either
    // sets it again. The level count goes in because a texture with a single level has no mips to
    // filter between.
    if (applied[2] != wanted[2] || applied[4] != wanted[4])
        GL_CALL(glTexParameteri(
            GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
            static_cast<GLint>(gl::MinFilter(wanted[2], wanted[4], texture.GetLevelCount() > 1))));
    if (applied[3] != wanted[3])
        GL_CALL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                                static_cast<GLint>(gl::MagFilter(wanted[3]))));
    // The anisotropy depends on the minification filter too. A maximum of 8 under D3DTEXF_LINEAR
    // gives 1.0, and a switch to D3DTEXF_ANISOTROPIC must raise it to 8.0 though the maximum
    // itself did not change. A maximum of 0 becomes 1, the least the extension accepts.
    if (anisotropy_ && (applied[5] != wanted[5] || applied[2] != wanted[2])) {
        const float anisotropy =
            wanted[2] == D3DTEXF_ANISOTROPIC ? static_cast<float>(std::max<DWORD>(1, wanted[5])) : 1.0f;
        GL_CALL(glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy));
    }
    // All six are stored, including an anisotropy the driver cannot take; otherwise the comparison
    // at the top would keep failing for this texture.
    std::copy(wanted, wanted + 6, applied);
}

// Binds textures on every call, but touches the combiners only when the stages or the texture
// factor changed. It must run before FlushProgram, which uses the stage setup and the flags left
// here.
void GlDevice::FlushStages() {
    const bool changed = dirty_.stages || !stagesBuilt_;
    if (changed) {
        const bool neededProgram = stages_.needsProgram;
        stages_ = gl::BuildStageSetup(state_, units_);
        stagesBuilt_ = true;
        // The old answer counts as well as the new one: when the stages go back to what the fixed
        // function can do, FlushProgram has to drop the fragment program.
        if (stages_.needsProgram || neededProgram) programDirty_ = true;
    }
    const DWORD factor = state_.renderStates[D3DRS_TEXTUREFACTOR];
    // The factor has two destinations: the environment colour of units that read a constant, and a
    // uniform when a generated program does the stages. A change is noticed here once for both.
    const bool factorChanged = !textureFactorKnown_ || appliedTextureFactor_ != factor;
    appliedTextureFactor_ = factor;
    textureFactorKnown_ = true;
    for (UINT unit = 0; unit < units_; ++unit) {
        const bool enabled = unit < stages_.activeStages;
        // The active stages come first, so the first inactive unit ends the work. After a rebuild
        // the loop goes on, since units that were active before still have to be turned off.
        if (!enabled && !changed) break;
        if (enabled) {
            auto* texture = static_cast<TextureObject*>(state_.textures[unit]);
            // The white texture stands in when the stage has no texture or the texture ends up
            // without a GL object. It gets no sampler states, having no record of its own.
            GLuint name = whiteTexture_;
            if (texture) {
                EnsureTexture(*texture, unit);
                if (const GLuint made = NameOf(*texture)) name = made;
            }
            cache_.BindTexture(unit, name);
            if (texture && NameOf(*texture)) FlushSamplers(unit, *texture);
        }
        if (!changed && !factorChanged) continue;
        cache_.EnableTexture(unit, enabled);
        // A fragment program replaces the combiners, so their setup is left alone while one is in
        // use. The rebuild that ends its use sets changed, which brings every active unit back
        // through here.
        if (!enabled || stages_.needsProgram) continue;
        const gl::UnitSetup& want = stages_.units[unit];
        cache_.Combine(unit, want);
        if (UsesConstantColor(want)) cache_.TextureEnvColor(unit, factor);
    }
    // Forgetting that the program is known makes FlushProgram run its binding step again, and that
    // step uploads the factor. A location below 0 means the program has no such uniform.
    if (factorChanged && program_ && program_->textureFactor >= 0) programKnown_ = false;
    dirty_.stages = false;
    dirty_.samplers = false;
}

// Works in two steps: first it picks the linked program for the vertex shader and the stage setup,
// then, if that program or its uniforms are in doubt, it makes it current. Without a vertex shader
// and without fragment text the choice is null, which is program 0, the fixed function.
bool GlDevice::FlushProgram() {
    const bool shaderChanged = dirty_.shader;
    if (programDirty_ || shaderChanged) {
        fragmentText_ =
            stages_.needsProgram ? gl::FragmentProgramText(state_, stages_.activeStages) : std::string();
        auto* vertexShader = static_cast<VertexShaderObject*>(state_.vertexShader);
        const gl::LinkedProgram* next = nullptr;
        if (vertexShader || !fragmentText_.empty()) {
            next = programs_.Get(vertexShader, fragmentText_);
            // The dirty flags stay set on failure, so the next draw asks for the program again
            // instead of drawing with the old one.
            if (!next) return false;
        }
        if (next != program_) {
            program_ = next;
            programKnown_ = false;
        }
        programDirty_ = false;
        dirty_.shader = false;
    }
    if (!programKnown_) {
        // Uniforms belong to a program and can be set only while it is in use. After a switch,
        // what this program holds is treated as unknown, so all constants and the clip fix are
        // marked for the two flushes that follow.
        cache_.UseProgram(program_ ? program_->program : 0);
        uploadAllConstants_ = true;
        clipFixProgram_ = nullptr;
        dirty_.transforms = true;
        if (program_ && program_->textureFactor >= 0) {
            float rgba[4];
            gl::ColorToFloats(state_.renderStates[D3DRS_TEXTUREFACTOR], rgba);
            GL_CALL(glUniform4fv(program_->textureFactor, 1, rgba));
        }
        programKnown_ = true;
    }
    return true;
}

// Has two outcomes: with a vertex shader only the clip fix is handed over, as a uniform; without
// one the fixed-function matrices are loaded. A change between pre-transformed and ordinary
// vertices counts as a change even if no matrix was touched.
void GlDevice::FlushTransforms(bool pretransformed) {
    if (!dirty_.transforms && pretransformed == appliedPretransformed_) return;
    dirty_.transforms = false;
    appliedPretransformed_ = pretransformed;
    float clipFix[16];
    gl::ClipFix(state_.viewport.Width, state_.viewport.Height, clipFix);
    if (state_.vertexShader) {
        const bool clipChanged = std::memcmp(clipFix, appliedClipFix_, sizeof clipFix) != 0;
        // The uniform is sent when its value changed or when the program it was last sent to is a
        // different one, as one program's value says nothing about another's.
        if (program_ && program_->clipFix >= 0 && (clipChanged || clipFixProgram_ != program_)) {
            GL_CALL(glUniformMatrix4fv(program_->clipFix, 1, GL_FALSE, clipFix));
            clipFixProgram_ = program_;
            std::memcpy(appliedClipFix_, clipFix, sizeof clipFix);
        }
        // The matrices are left as they were. When the shader goes away the program changes,
        // FlushProgram marks the transforms again, and they are loaded then.
        return;
    }
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (pretransformed) {
        float projection[16];
        gl::PretransformedProjection(state_.viewport, projection);
        // The positions are in screen space already, so world and view must not move them and the
        // projection does all the work.
        cache_.LoadMatrix(GL_MODELVIEW, kIdentity);
        cache_.LoadMatrix(GL_PROJECTION, projection);
    } else {
        float modelView[16], projection[16];
        // Direct3D's row-vector matrices stored by rows have the same sixteen floats in memory as
        // OpenGL's column-vector matrices stored by columns, so nothing is transposed. The left
        // factor applies last: world before view, and projection before the clip fix.
        gl::MultiplyMatrices(&state_.view.m[0][0], &state_.world[0].m[0][0], modelView);
        gl::MultiplyMatrices(clipFix, &state_.projection.m[0][0], projection);
        cache_.LoadMatrix(GL_MODELVIEW, modelView);
        cache_.LoadMatrix(GL_PROJECTION, projection);
    }
    for (UINT unit = 0; unit < units_; ++unit) {
        const DWORD flags = state_.stageStates[unit][D3DTSS_TEXTURETRANSFORMFLAGS];
        if (flags == D3DTTFF_DISABLE) {
            // A disabled transform still needs the identity loaded, or the unit would keep the
            // matrix of an earlier draw.
            cache_.LoadTextureMatrix(unit, kIdentity);
        } else {
            float matrix[16];
            gl::TextureMatrix(state_.textureMatrices[unit], flags, matrix);
            cache_.LoadTextureMatrix(unit, matrix);
        }
    }
}

// The changed registers form the half-open range from constantsLow to constantsHigh, empty when
// the two are equal. uploadAllConstants_ overrides the range after a program switch.
void GlDevice::FlushConstants() {
    const bool anyChanged = dirty_.constantsLow < dirty_.constantsHigh;
    auto* vertexShader = static_cast<VertexShaderObject*>(state_.vertexShader);
    if (!program_ || !vertexShader || (!anyChanged && !uploadAllConstants_)) {
        // With no shader to receive them, the changes are dropped and a full upload is requested
        // instead, so the next shader draw still gets every value set in the meantime.
        if (!vertexShader || !program_) {
            dirty_.constantsLow = dirty_.constantsHigh = 0;
            uploadAllConstants_ = true;
        }
        return;
    }
    const std::vector<ShaderUniform>& uniforms = vertexShader->Uniforms();
    // Entry i of the program's locations belongs to entry i of the shader's uniforms, so the two
    // lists are walked together.
    for (size_t i = 0; i < uniforms.size() && i < program_->uniforms.size(); ++i) {
        const ShaderUniform& uniform = uniforms[i];
        const GLint location = program_->uniforms[i];
        const UINT first = uniform.firstRegister, end = first + uniform.RegisterCount();
        // OpenGL gives -1 for a uniform the linked program does not use.
        if (location < 0) continue;
        // A uniform is skipped only if its registers lie wholly outside the changed range. One at
        // registers 4 to 7 has end 8: a change of [8, 10) leaves it alone, a change of [7, 9)
        // uploads it whole.
        if (!uploadAllConstants_ && (end <= dirty_.constantsLow || first >= dirty_.constantsHigh)) continue;
        const float* registers = state_.constants[first];
        const GLsizei count = static_cast<GLsizei>(uniform.elements);
        if (uniform.kind == UniformKind::Int) {
            std::vector<GLint> values(uniform.elements);
            // An integer sits in the first component of its register, hence the step of 4 floats.
            // The cast drops any fraction.
            for (UINT e = 0; e < uniform.elements; ++e) values[e] = static_cast<GLint>(registers[e * 4]);
            GL_CALL(glUniform1iv(location, count, values.data()));
        } else if (uniform.kind == UniformKind::Matrix && uniform.rows == 4) {
            // Registers hold whole columns of four: exactly the column-major layout OpenGL reads.
            if (uniform.columns == 4) GL_CALL(glUniformMatrix4fv(location, count, GL_FALSE, registers));
            // OpenGL names matrices by columns first, so 3x4 means three columns of four rows.
            if (uniform.columns == 3) GL_CALL(glUniformMatrix3x4fv(location, count, GL_FALSE, registers));
        } else {
            // A register is four floats wide while OpenGL expects narrower values without gaps. A
            // matrix of three registers with three rows takes floats 0 to 2, 4 to 6 and 8 to 10,
            // leaving 9 of the 12.
            std::vector<float> packed;
            packed.reserve(size_t(uniform.RegisterCount()) * uniform.rows);
            for (UINT r = 0; r < uniform.RegisterCount(); ++r)
                packed.insert(packed.end(), registers + r * 4, registers + r * 4 + uniform.rows);
            if (uniform.kind == UniformKind::Matrix) {
                if (uniform.columns == 4 && uniform.rows == 3)
                    GL_CALL(glUniformMatrix4x3fv(location, count, GL_FALSE, packed.data()));
                if (uniform.columns == 3 && uniform.rows == 3)
                    GL_CALL(glUniformMatrix3fv(location, count, GL_FALSE, packed.data()));
                if (uniform.columns == 2)
                    GL_CALL(glUniformMatrix2fv(location, count, GL_FALSE, packed.data()));
            } else if (uniform.rows == 1) {
                GL_CALL(glUniform1fv(location, count, packed.data()));
            } else if (uniform.rows == 2) {
                GL_CALL(glUniform2fv(location, count, packed.data()));
            } else if (uniform.rows == 3) {
                GL_CALL(glUniform3fv(location, count, packed.data()));
            } else {
                GL_CALL(glUniform4fv(location, count, packed.data()));
            }
        }
    }
    uploadAllConstants_ = false;
    dirty_.constantsLow = dirty_.constantsHigh = 0;
}

const gl::BufferPlace& GlDevice::PlaceBuffer(DeviceChild& buffer, size_t size, size_t alignment,
                                             gl::BufferKind kind) {
    // Size, alignment and kind matter on the first call only; later ones return the place already
    // given, even if the stride has changed since. The reference points into records_, whose
    // elements do not move when the map grows.
    Record& record = RecordOf(buffer);
    if (record.name == 0) {
        record.place = arenas_.Allocate(size, alignment, kind);
        record.name = record.place.buffer;
        // The kept layout holds the buffer names and offsets of earlier places, so it cannot be
        // reused once a new place joins.
        layoutValid_ = false;
    }
    return record.place;
}

// The buffer must have its place already, since name and offset are taken from the record as they
// are. Equal versions end the call at once, so asking repeatedly for the same buffer costs little.
void GlDevice::WriteBuffer(DeviceChild& buffer, BufferStorage& storage) {
    Record& record = RecordOf(buffer);
    if (record.uploadedVersion == buffer.contentVersion) return;
    // OpenGL holds nothing of a buffer never written, whatever its changed range says.
    const bool whole = record.uploadedVersion == 0;
    const UINT begin = whole ? 0 : storage.dirtyBegin, end = whole ? storage.Size() : storage.dirtyEnd;
    if (begin < end) {
        // The changed range counts from the start of the Direct3D buffer. With a place at offset
        // 4096, changed bytes 64 to 128 go in as 64 bytes at 4160.
        const size_t at = record.place.offset + begin;
        if (std::find(drawnBuffers_.begin(), drawnBuffers_.end(), &buffer) != drawnBuffers_.end()) {
            // The gathered draws read what it holds now: they go first. Index data goes in
            // through the array binding too: the element binding belongs to the vertex array bound.
            cache_.BindArrayBuffer(record.name);
            GL_CALL(glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), end - begin,
                                    storage.Data() + begin));
        } else {
            // No gathered draw reads this buffer, so the write can go in ahead of them without
            // splitting the batch.
            writes_.Add(record.name, at, storage.Data() + begin, end - begin);
            calls_.Wait();
        }
    }
    // The range is cleared together with the version being noted; clearing it alone would lose the
    // changes, since the next upload takes its bytes from the range.
    storage.dirtyBegin = storage.dirtyEnd = 0;
    record.uploadedVersion = buffer.contentVersion;
}

// Runs after FlushVertexInput, which gives the buffers their places. Several elements may name the
// same stream; after the first one the versions match and the rest do nothing. Vertices passed by
// pointer were already written by BuildLayout.
void GlDevice::WriteDrawnBuffers(const DrawRequest& draw) {
    if (draw.indexed) {
        auto* indices = static_cast<IndexBufferObject*>(state_.indices);
        WriteBuffer(*indices, indices->Storage());
    }
    if (draw.userData) return;
    for (const D3DVERTEXELEMENT9& element :
         static_cast<VertexDeclarationObject*>(state_.declaration)->Elements()) {
        auto* buffer = static_cast<VertexBufferObject*>(state_.streams[element.Stream].buffer);
        WriteBuffer(*buffer, buffer->Storage());
    }
}

namespace {

// Offsets are kept at multiples of the vertex stride (and of 4, for the driver's sake), so that
// the meshes of one layout in one buffer differ only in their first vertex.
size_t VertexAlignment(UINT stride) { return stride == 0 ? 4 : std::lcm<size_t>(stride, 4); }

}  // namespace

bool GlDevice::BuildLayout(const DrawRequest& draw, GLint* firstVertex) {
    auto* declaration = static_cast<VertexDeclarationObject*>(state_.declaration);
    // A draw without indices adds its start to the first vertex in RunDraw, so here its base is 0
    // and the layout can be shared between draws with different starts.
    const INT baseVertex = draw.indexed ? draw.baseVertex : 0;
    // Where each stream's vertex 0 lies in its GL buffer, and that buffer.
    int64_t streamStart[kMaxStreams] = {};
    GLuint streamBuffer[kMaxStreams] = {};
    GLsizei streamStride[kMaxStreams] = {};
    bool used[kMaxStreams] = {};
    if (draw.userData) {
        // Only stream 0 is read; the bytes up to the end of the last vertex's last element.
        size_t bytes = 0;
        // The last vertex counts only up to its last element, so nothing beyond the caller's data
        // is read. Three vertices of stride 24 whose last element ends at byte 20 need 2 * 24 + 20
        // = 68 bytes, not 72. The vertex count must be at least 1.
        for (const D3DVERTEXELEMENT9& element : declaration->Elements())
            if (element.Stream == 0)
                bytes = std::max<size_t>(bytes, size_t(draw.vertexCount - 1) * draw.userStride +
                                                    element.Offset + D3DXGetDeclTypeSize(element.Type));
        streamStart[0] =
            static_cast<int64_t>(stream_.Write(draw.userData, bytes, VertexAlignment(draw.userStride)));
        streamBuffer[0] = stream_.Name();
        streamStride[0] = static_cast<GLsizei>(draw.userStride);
        used[0] = true;
    } else {
        for (const D3DVERTEXELEMENT9& element : declaration->Elements()) {
            const UINT s = element.Stream;
            if (used[s]) continue;
            const StreamBinding& stream = state_.streams[s];
            auto* buffer = static_cast<VertexBufferObject*>(stream.buffer);
            // A stride of 20 asks for an alignment of 20, a stride of 6 for 12.
            const gl::BufferPlace& place = PlaceBuffer(
                *buffer, buffer->Storage().Size(), VertexAlignment(stream.stride), gl::BufferKind::Vertices);
            // The base vertex is folded into the start: a place at 4000, a stream offset of 40 and
            // base vertex 10 of stride 20 give 4000 + 40 + 200 = 4240.
            streamStart[s] =
                static_cast<int64_t>(place.offset + stream.offset) + int64_t(baseVertex) * stream.stride;
            streamBuffer[s] = place.buffer;
            streamStride[s] = static_cast<GLsizei>(stream.stride);
            used[s] = true;
        }
    }
    // Tested only after the loop above, because PlaceBuffer may have just invalidated the layout.
    // Vertices passed by pointer land at a new spot of the stream buffer and are laid out afresh.
    if (!draw.userData && layoutValid_ && !dirty_.vertexInput && baseVertex == layoutBaseVertex_) {
        *firstVertex = layoutFirstVertex_;
        return true;
    }
    // With one stride over all streams, whole vertices come off every offset into the first
    // vertex, leaving one array per layout and buffer.
    GLsizei commonStride = -1;
    // commonStride is -1 before the first used stream, the shared stride while all agree, and 0
    // once two differ.
    for (UINT s = 0; s < kMaxStreams; ++s) {
        if (!used[s]) continue;
        commonStride = commonStride < 0 || commonStride == streamStride[s] ? streamStride[s] : 0;
    }
    int64_t first = -1;
    // The smallest whole-vertex count is taken, so no stream's remaining offset becomes negative.
    // Starts of 4240 and 8010 with stride 20 hold 212 and 400 whole vertices: first is 212, and
    // the second stream keeps 8010 - 4240 = 3770 bytes.
    for (UINT s = 0; s < kMaxStreams && commonStride > 0; ++s)
        if (used[s])
            first =
                first < 0 ? streamStart[s] / commonStride : std::min(first, streamStart[s] / commonStride);
    // With differing strides, or a stride of 0, no single vertex number fits all streams, and the
    // pointers carry the full starts.
    if (commonStride <= 0) first = 0;

    gl::VertexLayout layout;
    const gl::ArrayPointer* texCoords[8] = {};
    gl::ArrayPointer texPointers[8];
    for (const D3DVERTEXELEMENT9& element : declaration->Elements()) {
        gl::VertexFormat format;
        if (!gl::VertexFormatFor(element.Type, &format)) continue;
        if (draw.userData && element.Stream != 0) continue;
        const UINT s = element.Stream;
        // What is left of the start after the whole vertices goes into the offset. A start of 4250
        // with stride 20 and first 212 leaves 10, so an element at offset 12 is read from byte 22.
        const gl::ArrayPointer pointer{
            streamBuffer[s], format.size,
            format.type,     format.normalized,
            streamStride[s], static_cast<uintptr_t>(streamStart[s] - first * commonStride + element.Offset)};
        const bool floats = format.type == GL_FLOAT;
        auto set = [&layout](unsigned slot, gl::ArrayPointer p) {
            layout.pointers[slot] = p;
            layout.arrays |= 1u << slot;
        };
        switch (element.Usage) {
            case D3DDECLUSAGE_POSITION:
                // GL_BGRA in place of a component count is something only colour arrays accept, so
                // such an element cannot serve as a position.
                if (element.UsageIndex != 0 || format.size == GL_BGRA) break;
                set(gl::kPositionArray,
                    {pointer.buffer, format.size, format.type, false, pointer.stride, pointer.offset});
                break;
            case D3DDECLUSAGE_POSITIONT:
                // x, y and z through the pre-transformed projection; the reciprocal w stays unread.
                if (element.UsageIndex != 0 || !floats || format.size != 4) break;
                set(gl::kPositionArray, {pointer.buffer, 3, GL_FLOAT, false, pointer.stride, pointer.offset});
                break;
            case D3DDECLUSAGE_NORMAL:
                if (element.UsageIndex != 0 || !floats || format.size != 3) break;
                set(gl::kNormalArray,
                    {pointer.buffer, 3, format.type, false, pointer.stride, pointer.offset});
                break;
            case D3DDECLUSAGE_COLOR:
                // The secondary colour array takes three components or GL_BGRA, so a count of 4 is
                // cut to 3 and GL_BGRA passes unchanged.
                if (element.UsageIndex == 0)
                    set(gl::kColorArray,
                        {pointer.buffer, format.size, format.type, false, pointer.stride, pointer.offset});
                else if (element.UsageIndex == 1)
                    set(gl::kSecondaryColorArray, {pointer.buffer, format.size == 4 ? 3 : format.size,
                                                   format.type, false, pointer.stride, pointer.offset});
                break;
            case D3DDECLUSAGE_TEXCOORD:
                // Coordinate sets are only collected here. Which unit reads which set is known per
                // stage, and one set may serve several units.
                if (element.UsageIndex < 8 && format.size != GL_BGRA) {
                    texPointers[element.UsageIndex] = {pointer.buffer, format.size,    format.type,
                                                       false,          pointer.stride, pointer.offset};
                    texCoords[element.UsageIndex] = &texPointers[element.UsageIndex];
                }
                break;
            case D3DDECLUSAGE_BLENDWEIGHT:
            case D3DDECLUSAGE_BLENDINDICES:
                // These keep the normalised flag of their format, unlike the arrays above, whose
                // pointer calls have no such argument.
                if (element.UsageIndex != 0) break;
                set(element.Usage == D3DDECLUSAGE_BLENDWEIGHT ? gl::kBlendWeightArray
                                                              : gl::kBlendIndicesArray,
                    pointer);
                break;
            default:
                break;
        }
    }
    // A stage reads the coordinate set its index names; a vertex shader reads set i as unit i.
    for (UINT unit = 0; unit < units_; ++unit) {
        // The low 16 bits hold the set's number, the high ones flags for generated coordinates. If
        // stages 0 and 1 both name set 0, both units get the same pointer.
        const UINT set =
            state_.vertexShader ? unit : (state_.stageStates[unit][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
        if (set >= 8 || !texCoords[set]) continue;
        layout.pointers[gl::kTexCoordArray0 + unit] = *texCoords[set];
        layout.arrays |= 1u << (gl::kTexCoordArray0 + unit);
    }
    // The element buffer is part of the vertex array, so it belongs to the layout.
    // FlushVertexInput has placed it by now, which gives it its name.
    if (draw.indexed) layout.elements = NameOf(*static_cast<IndexBufferObject*>(state_.indices));
    layout_ = layout;
    // A layout into the stream buffer serves this draw alone. Marking it invalid also makes the
    // next buffered draw rebuild, although the vertex input no longer counts as changed.
    layoutValid_ = !draw.userData;
    layoutBaseVertex_ = baseVertex;
    layoutFirstVertex_ = static_cast<GLint>(first);
    dirty_.vertexInput = false;
    *firstVertex = layoutFirstVertex_;
    return true;
}

bool GlDevice::FlushVertexInput(const DrawRequest& draw, GLint* firstVertex, uintptr_t* indexOffset) {
    if (draw.indexed) {
        auto* indices = static_cast<IndexBufferObject*>(state_.indices);
        // The indices are placed before the layout is looked at, since a first placement
        // invalidates it. An alignment of 4 suits both index sizes. A place at 1024 and a start of
        // 6 with two-byte indices give an offset of 1036.
        const gl::BufferPlace& place =
            PlaceBuffer(*indices, indices->Storage().Size(), 4, gl::BufferKind::Indices);
        *indexOffset = place.offset + uintptr_t(draw.start) * indices->IndexSize();
    }
    if (!BuildLayout(draw, firstVertex)) return false;
    // Without a position array there is nothing to draw, and RunDraw turns this into a failed
    // call.
    if (!(layout_.arrays & (1u << gl::kPositionArray))) return false;
    vertexArrays_.Bind(layout_);
    const bool colors = layout_.arrays & (1u << gl::kColorArray);
    const bool secondaryColors = layout_.arrays & (1u << gl::kSecondaryColorArray);
    // Without colours a vertex is opaque white, without secondary colours black.
    if (!colors && colorUndefined_) GL_CALL(glColor4f(1.0f, 1.0f, 1.0f, 1.0f));
    if (!secondaryColors && secondaryColorUndefined_) GL_CALL(glSecondaryColor3f(0.0f, 0.0f, 0.0f));
    // Set after the checks above, because they describe what this draw leaves for the next one.
    colorUndefined_ = colors;
    secondaryColorUndefined_ = secondaryColors;
    return true;
}

// Records each buffer once, for WriteBuffer to search. Vertices passed by pointer have no device
// buffer to note.
void GlDevice::NoteDrawnBuffers(const DrawRequest& draw) {
    auto note = [this](const DeviceChild* buffer) {
        if (buffer && std::find(drawnBuffers_.begin(), drawnBuffers_.end(), buffer) == drawnBuffers_.end())
            drawnBuffers_.push_back(buffer);
    };
    if (draw.indexed) note(static_cast<IndexBufferObject*>(state_.indices));
    if (draw.userData) return;
    for (const D3DVERTEXELEMENT9& element :
         static_cast<VertexDeclarationObject*>(state_.declaration)->Elements())
        note(static_cast<VertexBufferObject*>(state_.streams[element.Stream].buffer));
}

// One element with the pre-transformed usage decides for the whole declaration.
bool GlDevice::Pretransformed() const {
    const auto* declaration = static_cast<const VertexDeclarationObject*>(state_.declaration);
    for (const D3DVERTEXELEMENT9& element : declaration->Elements())
        if (element.Usage == D3DDECLUSAGE_POSITIONT) return true;
    return false;
}

// The order matters. The targets come first, since viewport, scissor and depth test depend on
// whether the window is bound; the program comes before transforms and constants, which write its
// uniforms. A step that fails ends the call before anything is gathered.
HRESULT GlDevice::RunDraw(const DrawRequest& draw) {
    const ContextScope scope(*this, "draw");
    if (!scope) return D3DERR_INVALIDCALL;
    if (!FlushTargets()) return D3DERR_INVALIDCALL;
    if (dirty_.viewport) FlushViewport();
    if (dirty_.scissor) FlushScissor();
    if (dirty_.allRenderStates || !dirty_.renderStates.empty()) FlushRenderStates();
    // Called without a dirty check, because a texture's contents may have changed while the stage
    // states stayed the same.
    FlushStages();
    if (!FlushProgram()) return D3DERR_INVALIDCALL;
    FlushTransforms(!state_.vertexShader && Pretransformed());
    FlushConstants();
    GLint firstVertex = 0;
    uintptr_t indexOffset = 0;
    if (!FlushVertexInput(draw, &firstVertex, &indexOffset)) return D3DERR_INVALIDCALL;
    gl::DrawCall call;
    call.mode = gl::PrimitiveMode(draw.type);
    call.count = static_cast<GLsizei>(draw.vertexCount);
    if (draw.indexed) {
        const UINT size = static_cast<IndexBufferObject*>(state_.indices)->IndexSize();
        call.indexType = size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        call.first = firstVertex;
        call.indexOffset = indexOffset;
    } else {
        // Data passed by pointer begins at the draw's own vertex 0, so its start is not added.
        // From buffers, a start of 30 with first vertex 212 gives 242.
        call.first = (draw.userData ? 0 : static_cast<GLint>(draw.start)) + firstVertex;
    }
    // Last before the draw is gathered, so that the writes of draws gathered together go in together.
    WriteDrawnBuffers(draw);
    calls_.Draw(call);
    // Noted only now: had it been done before the write, this draw's own buffers would look as if
    // waiting draws read them, and each write would take the path that sends those draws first.
    NoteDrawnBuffers(draw);
    // The tests' check: what the cache holds is what OpenGL has.
    if (GlChecksOn()) cache_.Validate(units_);
    return D3D_OK;
}

}  // namespace platform::d3d9
