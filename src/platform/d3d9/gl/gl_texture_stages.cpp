/*
 * Turns Direct3D texture stage states into OpenGL in two ways, as texture-environment combiner
 * settings or as GLSL source. BuildStageSetup walks the stages up to the first disabled colour
 * operation and has CombinerFor translate each one's colour and alpha halves, with ArgumentFor
 * resolving their arguments. Whatever the combiners cannot express sets needsProgram, while the
 * walk goes on. FragmentProgramText covers the same stages as text, building expressions with
 * ArgumentText and OperationText, then adds the specular sum and the fog. Nothing here calls the
 * GL or keeps state: the results depend on the arguments alone.
 */
#include "platform/d3d9/gl/gl_texture_stages.h"

#include <cstdio>

namespace platform::d3d9::gl {

namespace {

// Resolves one argument to a combiner source and operand. On false, `out` is left as it was, so it
// must not be used.
bool ArgumentFor(DWORD arg, UINT stage, bool forAlpha, CombinerArgument* out) {
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE:
            out->source = GL_PRIMARY_COLOR;
            break;
        case D3DTA_CURRENT:
            // The first stage has no result before it, so its current colour is the interpolated
            // vertex colour.
            out->source = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
            break;
        case D3DTA_TEXTURE:
            out->source = GL_TEXTURE;
            break;
        case D3DTA_TFACTOR:
            out->source = GL_CONSTANT;
            break;
        default:
            return false;  // specular, temporary register, per-stage constant
    }
    // The modifier bits combine freely with the selector: a complemented, alpha-replicated texture
    // gives GL_TEXTURE with GL_ONE_MINUS_SRC_ALPHA. The alpha half takes alpha operands with or
    // without the replicate bit, since colour operands are invalid there.
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    if (forAlpha || (arg & D3DTA_ALPHAREPLICATE))
        out->operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        out->operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    return true;
}

// One combiner function (colour or alpha) of a stage; false when no combiner does it.
bool CombinerFor(DWORD op, DWORD arg1, DWORD arg2, UINT stage, bool forAlpha, GLenum* mode,
                 CombinerArgument args[3], float* scale) {
    *scale = 1.0f;
    // Both arguments are resolved up front, but a failure counts only where the operation reads
    // that argument: SELECTARG1 still works when the second one is the temporary register.
    CombinerArgument a1, a2;
    const bool have1 = ArgumentFor(arg1, stage, forAlpha, &a1);
    const bool have2 = ArgumentFor(arg2, stage, forAlpha, &a2);
    // GL_INTERPOLATE gives args[0] * args[2] + args[1] * (1 - args[2]), so the source's alpha is
    // the share of the first argument: at 0.25 the result is a quarter of a1 and three quarters of
    // a2.
    auto blendBy = [&](GLenum source) {
        if (!have1 || !have2) return false;
        *mode = GL_INTERPOLATE;
        args[0] = a1;
        args[1] = a2;
        args[2] = {source, GL_SRC_ALPHA};
        return true;
    };
    switch (op) {
        case D3DTOP_DISABLE:  // alpha only: the colour goes on, the alpha passes through
            *mode = GL_REPLACE;
            args[0] = {stage == 0 ? static_cast<GLenum>(GL_PRIMARY_COLOR) : static_cast<GLenum>(GL_PREVIOUS),
                       GL_SRC_ALPHA};
            return true;
        case D3DTOP_SELECTARG1:
            if (!have1) return false;
            *mode = GL_REPLACE;
            args[0] = a1;
            return true;
        case D3DTOP_SELECTARG2:
            if (!have2) return false;
            *mode = GL_REPLACE;
            args[0] = a2;
            return true;
        case D3DTOP_MODULATE:
        case D3DTOP_MODULATE2X:
        case D3DTOP_MODULATE4X:
        case D3DTOP_ADD:
        case D3DTOP_ADDSIGNED:
        case D3DTOP_ADDSIGNED2X:
        case D3DTOP_SUBTRACT:
            // These operations differ only in mode and scale. The scale applies after the mode's
            // own arithmetic, so ADDSIGNED2X on 0.5 and 0.625 gives (0.5 + 0.625 - 0.5) * 2 =
            // 1.25, which is then clamped to 1.
            if (!have1 || !have2) return false;
            *mode = op == D3DTOP_ADD                                       ? GL_ADD
                    : (op == D3DTOP_ADDSIGNED || op == D3DTOP_ADDSIGNED2X) ? GL_ADD_SIGNED
                    : op == D3DTOP_SUBTRACT                                ? GL_SUBTRACT
                                                                           : GL_MODULATE;
            *scale = op == D3DTOP_MODULATE4X                                 ? 4.0f
                     : (op == D3DTOP_MODULATE2X || op == D3DTOP_ADDSIGNED2X) ? 2.0f
                                                                             : 1.0f;
            args[0] = a1;
            args[1] = a2;
            return true;
        case D3DTOP_BLENDDIFFUSEALPHA:
            return blendBy(GL_PRIMARY_COLOR);
        case D3DTOP_BLENDTEXTUREALPHA:
            return blendBy(GL_TEXTURE);
        case D3DTOP_BLENDFACTORALPHA:
            return blendBy(GL_CONSTANT);
        case D3DTOP_BLENDCURRENTALPHA:
            return blendBy(stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS);
        case D3DTOP_DOTPRODUCT3:
            // GL_DOT3_RGBA writes all four channels from the colour half, so there is no alpha
            // form of it to choose.
            if (forAlpha || !have1 || !have2) return false;
            *mode = GL_DOT3_RGBA;
            args[0] = a1;
            args[1] = a2;
            return true;
        // Operations with three arguments, ADDSMOOTH and BLENDTEXTUREALPHAPM among others end up
        // here. OperationText has expressions for those, so refusing them sends the stage set to
        // the fragment program.
        default:
            return false;
    }
}

}  // namespace

StageSetup BuildStageSetup(const DeviceState& state, UINT units) {
    StageSetup setup;
    for (UINT stage = 0; stage < units && stage < kMaxTextureStages; ++stage) {
        const DWORD* ts = state.stageStates[stage];
        // The first disabled colour operation ends the chain: later stages are ignored whatever
        // their states hold, and their units stay not enabled.
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        setup.activeStages = stage + 1;
        UnitSetup& unit = setup.units[stage];
        unit.enabled = true;
        // A combiner's result goes to the next unit and nowhere else, so writing the temporary
        // register takes a program.
        if (ts[D3DTSS_RESULTARG] != D3DTA_CURRENT) setup.needsProgram = true;
        // A refusal does not end the loop, so activeStages still counts the whole chain. It also
        // leaves rgbMode at its default, so the test for the dot product below does not match by
        // accident.
        if (!CombinerFor(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2], stage, false,
                         &unit.rgbMode, unit.rgb, &unit.rgbScale))
            setup.needsProgram = true;
        // With a dot product the alpha states are not even looked at, so an alpha operation
        // without a combiner does not force a program here.
        if (unit.rgbMode == GL_DOT3_RGBA) {
            unit.alphaMode = GL_REPLACE;  // ignored: the dot product fills the alpha too
            unit.alpha[0] = {GL_PREVIOUS, GL_SRC_ALPHA};
        } else if (!CombinerFor(ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2], stage, true,
                                &unit.alphaMode, unit.alpha, &unit.alphaScale)) {
            setup.needsProgram = true;
        }
    }
    return setup;
}

namespace {

// Builds the GLSL expression for one argument: a float when forAlpha, a vec3 otherwise, which
// OperationText relies on when it mixes in its constants. Each result is a swizzled name, a
// parenthesised term or a constructor call, so it can stand beside any operator without more
// brackets.
std::string ArgumentText(DWORD arg, UINT stage, bool forAlpha) {
    std::string value;
    char texture[24];
    std::snprintf(texture, sizeof texture, "tex%u", stage);
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE:
            value = "gl_Color";
            break;
        case D3DTA_CURRENT:
            value = "current";
            break;
        case D3DTA_TEXTURE:
            value = texture;
            break;
        case D3DTA_TFACTOR:
            value = "d3d_TextureFactor";
            break;
        case D3DTA_SPECULAR:
            value = "gl_SecondaryColor";
            break;
        case D3DTA_TEMP:
            value = "temp";
            break;
        default:
            value = "vec4(1.0)";
            break;
    }
    // The complement is taken on the whole vec4 before the swizzle, so one form serves both colour
    // and alpha: stage 0's texture becomes "(vec4(1.0) - tex0).rgb" or the same with ".a".
    if (arg & D3DTA_COMPLEMENT) value = "(vec4(1.0) - " + value + ")";
    if (forAlpha) return value + ".a";
    if (arg & D3DTA_ALPHAREPLICATE) return "vec3(" + value + ".a)";
    return value + ".rgb";
}

// Joins argument texts into the expression of one operation. The result is neither clamped nor
// bracketed, so the caller has to place it where precedence cannot matter, as inside a clamp()
// call.
std::string OperationText(DWORD op, const std::string& a1, const std::string& a2, const std::string& a0,
                          UINT stage, bool forAlpha) {
    const std::string one = forAlpha ? "1.0" : "vec3(1.0)";
    const std::string half = forAlpha ? "0.5" : "vec3(0.5)";
    char texture[24];
    std::snprintf(texture, sizeof texture, "tex%u.a", stage);
    switch (op) {
        case D3DTOP_SELECTARG1:
            return a1;
        case D3DTOP_SELECTARG2:
            return a2;
        case D3DTOP_MODULATE:
            return a1 + " * " + a2;
        case D3DTOP_MODULATE2X:
            return "2.0 * " + a1 + " * " + a2;
        case D3DTOP_MODULATE4X:
            return "4.0 * " + a1 + " * " + a2;
        case D3DTOP_ADD:
            return a1 + " + " + a2;
        case D3DTOP_ADDSIGNED:
            return a1 + " + " + a2 + " - " + half;
        case D3DTOP_ADDSIGNED2X:
            return "2.0 * (" + a1 + " + " + a2 + " - " + half + ")";
        case D3DTOP_SUBTRACT:
            return a1 + " - " + a2;
        // The second argument fills only the room the first one leaves: 0.5 and 0.5 give 0.5 + 0.5
        // * 0.5 = 0.75, and inputs within 0 to 1 never pass 1.
        case D3DTOP_ADDSMOOTH:
            return a1 + " + " + a2 + " * (" + one + " - " + a1 + ")";
        // mix(x, y, a) weights y by a, so a2 comes first for the alpha to be the share of a1. The
        // other blends and LERP use the same order.
        case D3DTOP_BLENDDIFFUSEALPHA:
            return "mix(" + a2 + ", " + a1 + ", gl_Color.a)";
        case D3DTOP_BLENDTEXTUREALPHA:
            return "mix(" + a2 + ", " + a1 + ", " + texture + ")";
        case D3DTOP_BLENDFACTORALPHA:
            return "mix(" + a2 + ", " + a1 + ", d3d_TextureFactor.a)";
        // Premultiplied form: a1 is added unscaled, and only a2 is weighted by what the texture's
        // alpha leaves over.
        case D3DTOP_BLENDTEXTUREALPHAPM:
            return a1 + " + " + a2 + " * (1.0 - " + texture + ")";
        case D3DTOP_BLENDCURRENTALPHA:
            return "mix(" + a2 + ", " + a1 + ", current.a)";
        case D3DTOP_MULTIPLYADD:
            return a0 + " + " + a1 + " * " + a2;
        case D3DTOP_LERP:
            return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
        // Each argument holds a signed vector packed into 0 to 1. Unpacking is 2 * (x - 0.5), and
        // the two factors of 2 make the 4: (0.5, 0.5, 1.0) with itself gives 4 * 0.25 = 1.
        case D3DTOP_DOTPRODUCT3:
            return forAlpha
                       ? "current.a"
                       : "vec3(clamp(4.0 * dot(" + a1 + " - vec3(0.5), " + a2 + " - vec3(0.5)), 0.0, 1.0))";
        // An operation without a case leaves the current value as it was.
        default:
            return forAlpha ? "current.a" : "current.rgb";
    }
}

}  // namespace

// Equal states must give the same text, byte for byte, since the text is the cache key; anything
// added here that changes the drawing has to show in it.
std::string FragmentProgramText(const DeviceState& state, UINT activeStages) {
    std::string text = "#version 120\nuniform vec4 d3d_TextureFactor;\n";
    char line[160];
    for (UINT stage = 0; stage < activeStages; ++stage) {
        std::snprintf(line, sizeof line, "uniform sampler2D d3d_Sampler%u;\n", stage);
        text += line;
    }
    // Starting `current` as the vertex colour gives the first stage its proper input, so the text
    // needs no special case for it.
    text += "void main() {\n    vec4 current = gl_Color;\n    vec4 temp = vec4(0.0);\n";
    for (UINT stage = 0; stage < activeStages; ++stage) {
        const DWORD* ts = state.stageStates[stage];
        // texture2DProj divides the coordinates by the last of the four components, so it takes
        // the whole vec4, where the plain lookup takes .xy.
        const bool projected = (ts[D3DTSS_TEXTURETRANSFORMFLAGS] & D3DTTFF_PROJECTED) != 0;
        std::snprintf(line, sizeof line, "    vec4 tex%u = %s(d3d_Sampler%u, gl_TexCoord[%u]%s);\n", stage,
                      projected ? "texture2DProj" : "texture2D", stage, stage, projected ? "" : ".xy");
        text += line;
        const std::string rgb =
            OperationText(ts[D3DTSS_COLOROP], ArgumentText(ts[D3DTSS_COLORARG1], stage, false),
                          ArgumentText(ts[D3DTSS_COLORARG2], stage, false),
                          ArgumentText(ts[D3DTSS_COLORARG0], stage, false), stage, false);
        // The dot product fills the alpha too, as GL_DOT3_RGBA does: the clamped result is the
        // same in all three channels, so r.r supplies it.
        const bool dot3 = ts[D3DTSS_COLOROP] == D3DTOP_DOTPRODUCT3;
        const std::string alpha =
            dot3 ? "r.r"
            : ts[D3DTSS_ALPHAOP] == D3DTOP_DISABLE
                ? "current.a"
                : OperationText(ts[D3DTSS_ALPHAOP], ArgumentText(ts[D3DTSS_ALPHAARG1], stage, true),
                                ArgumentText(ts[D3DTSS_ALPHAARG2], stage, true),
                                ArgumentText(ts[D3DTSS_ALPHAARG0], stage, true), stage, true);
        const char* target = ts[D3DTSS_RESULTARG] == D3DTA_TEMP ? "temp" : "current";
        // The braces let every stage declare its own r. The colour is held in r and the target is
        // assigned once, so the alpha expression still reads `current` from before this stage.
        text += "    {\n        vec3 r = clamp(" + rgb + ", 0.0, 1.0);\n";
        text += std::string("        ") + target + " = vec4(r, clamp(" + alpha + ", 0.0, 1.0));\n    }\n";
    }
    text += "    vec4 color = current;\n";
    // The specular colour is added after all the stages and leaves the alpha alone.
    if (state.renderStates[D3DRS_SPECULARENABLE])
        text += "    color.rgb = clamp(color.rgb + gl_SecondaryColor.rgb, 0.0, 1.0);\n";
    if (state.renderStates[D3DRS_FOGENABLE]) {
        DWORD mode = state.renderStates[D3DRS_FOGTABLEMODE];
        // The table mode wins over the vertex mode. With both at none there is no factor, and the
        // colour stays unfogged even with fog enabled.
        if (mode == D3DFOG_NONE) mode = state.renderStates[D3DRS_FOGVERTEXMODE];
        const char* factor = nullptr;
        // The factor is the share of the fragment's own colour that remains. gl_Fog.scale is 1 /
        // (end - start), so with fog from 10 to 50 a depth of 20 gives 30 / 40 = 0.75.
        if (mode == D3DFOG_LINEAR) factor = "(gl_Fog.end - z) * gl_Fog.scale";
        if (mode == D3DFOG_EXP) factor = "exp(-gl_Fog.density * z)";
        if (mode == D3DFOG_EXP2) factor = "exp(-(gl_Fog.density * z) * (gl_Fog.density * z))";
        if (factor) {
            // The factor texts name this z, so it is declared ahead of them. abs makes the sign of
            // the fog coordinate irrelevant.
            text += "    float z = abs(gl_FogFragCoord);\n";
            text += std::string("    color.rgb = mix(gl_Fog.color.rgb, color.rgb, clamp(") + factor +
                    ", 0.0, 1.0));\n";
        }
    }
    text += "    gl_FragColor = color;\n}\n";
    return text;
}

}  // namespace platform::d3d9::gl
