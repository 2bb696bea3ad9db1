/*
 * Turns Direct3D 9 values into the matrices, row numbers, enumerators and formats OpenGL takes.
 * The functions hold no state and make no GL calls, so they can be called in any order; results
 * come back by return value or through `out`. ClipFix, PretransformedProjection, CullFrontFace and
 * RectangleY all rest on one choice, that framebuffer objects store the image's top row first, and
 * must change together. State mappings answer an unlisted value with a default, while the texture
 * and vertex format lookups return false and leave `out` unwritten.
 */
#include "platform/d3d9/gl/gl_conventions.h"

#include <cstring>

namespace platform::d3d9::gl {

// Both sizes must be nonzero, as they are divisors. Clip space is 2 units wide, so at width 800 a
// pixel is 0.0025 and the shift of 1/800 = 0.00125 is half of one.
void ClipFix(UINT viewportWidth, UINT viewportHeight, float out[16]) {
    std::memset(out, 0, sizeof(float) * 16);
    // x' = x + w/W (half a pixel right), y' = -y + w/H (flip, half a pixel down), z' = 2z - w.
    out[0] = 1.0f;
    out[5] = -1.0f;
    out[10] = 2.0f;
    out[12] = 1.0f / static_cast<float>(viewportWidth);
    out[13] = 1.0f / static_cast<float>(viewportHeight);
    // Multiplied by w, so the perspective divide leaves depth right: z = 0 gives -w (near) and z =
    // w gives w (far).
    out[14] = -1.0f;
    out[15] = 1.0f;
}

// Width and height must be nonzero. Unlike ClipFix this does not flip y, because the input is
// already in rows counted from the top.
void PretransformedProjection(const D3DVIEWPORT9& viewport, float out[16]) {
    std::memset(out, 0, sizeof(float) * 16);
    const float width = static_cast<float>(viewport.Width), height = static_cast<float>(viewport.Height);
    // OpenGL's window y runs the way Direct3D's rows do here (row 0 is the image's top).
    out[0] = 2.0f / width;
    // The 0.5 moves a whole-number centre onto OpenGL's half, and subtracting X cancels the
    // viewport's own offset. With X = 100 and Width = 800, x = 100 becomes 1/800 - 1, which the
    // viewport puts at 100.5, the centre of pixel 100.
    out[12] = 2.0f * (0.5f - static_cast<float>(viewport.X)) / width - 1.0f;
    out[5] = 2.0f / height;
    out[13] = 2.0f * (0.5f - static_cast<float>(viewport.Y)) / height - 1.0f;
    const float range = viewport.MaxZ - viewport.MinZ;
    // Maps MinZ to -1 and MaxZ to 1, which the depth range turns back into the vertex's own z: for
    // 0.5 to 1, z = 0.75 becomes 0 and lands at 0.75. With an empty range the row stays zero,
    // avoiding the division; the depth range then yields MinZ for every vertex.
    if (range != 0.0f) {
        out[10] = 2.0f / range;
        out[14] = -2.0f * viewport.MinZ / range - 1.0f;
    }
    out[15] = 1.0f;
}

void TextureMatrix(const D3DMATRIX& m, DWORD transformFlags, float out[16]) {
    std::memcpy(out, m.m, sizeof(float) * 16);
    // The low byte is the coordinate count; D3DTTFF_PROJECTED lies above it, so a projected count
    // of 2 still takes the first branch.
    const DWORD count = transformFlags & 0xFF;
    if (count == D3DTTFF_COUNT2 || count == D3DTTFF_COUNT1) {
        // Two-component coordinates enter Direct3D's transform as (u, v, 1, 0) but OpenGL's as
        // (s, t, 0, 1): the third row carries the translation there. The result has no q to divide by.
        for (int column = 0; column < 4; ++column) {
            out[12 + column] = m.m[2][column];
            out[8 + column] = 0.0f;
        }
        // Must follow the loop, which writes the third row's last element to out[15] and clears
        // out[10]. Column-major elements 3, 7, 11 and 15 produce q, here fixed at 1.
        out[3] = out[7] = out[11] = 0.0f;
        out[15] = 1.0f;
        out[10] = 1.0f;
    } else if (!(transformFlags & D3DTTFF_PROJECTED)) {
        // Without projection q stays 1, whatever the matrix's fourth column holds. With it, that
        // column is kept and OpenGL divides by the q it gives.
        out[3] = out[7] = out[11] = 0.0f;
        out[15] = 1.0f;
    }
}

// On false `*frontFace` is left unwritten, so the caller must test the result before using it.
bool CullFrontFace(DWORD d3dCull, GLenum* frontFace) {
    if (d3dCull != D3DCULL_CW && d3dCull != D3DCULL_CCW) return false;
    // Culling the back faces: D3DCULL_CCW culls what OpenGL then sees clockwise.
    *frontFace = d3dCull == D3DCULL_CCW ? GL_CCW : GL_CW;
    return true;
}

// In a window 600 rows high, a rectangle with top 10 and height 100 starts at 600 - 10 - 100 =
// 490, its lowest row, since OpenGL places rectangles by their bottom edge there.
int RectangleY(int top, int height, int targetHeight, Rows rows) {
    return rows == Rows::TopFirst ? top : targetHeight - top - height;
}

// In the alpha equation a colour factor counts only through its alpha, so `forAlpha` picks the
// alpha form. The blend factor cases read OpenGL's constant colour, which must be set separately.
GLenum BlendFactor(DWORD d3dBlend, bool forAlpha) {
    switch (d3dBlend) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return forAlpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return forAlpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return forAlpha ? GL_DST_ALPHA : GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return forAlpha ? GL_ONE_MINUS_DST_ALPHA : GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        case D3DBLEND_BLENDFACTOR:
            return forAlpha ? GL_CONSTANT_ALPHA : GL_CONSTANT_COLOR;
        case D3DBLEND_INVBLENDFACTOR:
            return forAlpha ? GL_ONE_MINUS_CONSTANT_ALPHA : GL_ONE_MINUS_CONSTANT_COLOR;
        default:
            return GL_ONE;
    }
}

GLenum BlendEquation(DWORD d3dBlendOp) {
    switch (d3dBlendOp) {
        case D3DBLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN:
            return GL_MIN;
        case D3DBLENDOP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

// Comparisons keep their direction because ClipFix keeps nearer depths smaller. The default covers
// D3DCMP_ALWAYS and lets everything pass.
GLenum CompareFunction(DWORD d3dCmp) {
    switch (d3dCmp) {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST:
            return GL_TRIANGLES;
        case D3DPT_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        default:
            return GL_POINTS;
    }
}

GLenum TextureWrap(DWORD d3dAddress) {
    switch (d3dAddress) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
            // Plain GL_CLAMP would mix the border colour into linearly filtered edges.
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
            return GL_CLAMP_TO_BORDER;
        case D3DTADDRESS_MIRRORONCE:
            // The two modes agree for coordinates from -1 to 1: -0.25 reads the same texel as
            // 0.25.
            return GL_MIRRORED_REPEAT;
        default:
            return GL_REPEAT;
    }
}

GLenum MinFilter(DWORD minFilter, DWORD mipFilter, bool hasMips) {
    const bool linear = minFilter == D3DTEXF_LINEAR || minFilter == D3DTEXF_ANISOTROPIC;
    // A mipmapped filter on a texture without its full chain makes it incomplete, and OpenGL would
    // not sample it.
    if (!hasMips || mipFilter == D3DTEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
    // The first word of the GL name filters within a level, the last between levels: linear with
    // point mips gives GL_LINEAR_MIPMAP_NEAREST.
    if (mipFilter == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLenum MagFilter(DWORD magFilter) {
    return magFilter == D3DTEXF_LINEAR || magFilter == D3DTEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST;
}

// D3DCOLOR packs alpha, red, green, blue from the top byte down, and the output is red first:
// 0x80FF0000 gives 1, 0, 0 and about 0.502.
void ColorToFloats(D3DCOLOR color, float out[4]) {
    out[0] = ((color >> 16) & 0xFF) / 255.0f;
    out[1] = ((color >> 8) & 0xFF) / 255.0f;
    out[2] = (color & 0xFF) / 255.0f;
    out[3] = ((color >> 24) & 0xFF) / 255.0f;
}

bool TextureFormatFor(D3DFORMAT format, TextureFormat* out) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
            *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
            return true;
        // The internal format has no alpha, so the unused byte is dropped and samples read alpha
        // as 1.
        case D3DFMT_X8R8G8B8:
            *out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_R5G6B5:
            *out = {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
            return true;
        // The _REV types count components from the lowest bit, so GL_BGRA puts blue there and
        // alpha in the top bit.
        case D3DFMT_A1R5G5B5:
            *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
            return true;
        case D3DFMT_X1R5G5B5:
            *out = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
            return true;
        case D3DFMT_A4R4G4B4:
            *out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
            return true;
        case D3DFMT_L8:
            *out = {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_A8:
            *out = {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DFMT_A8L8:
            *out = {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false};
            return true;
        // Compressed entries have no pixel format or type, as glCompressedTexImage2D takes only
        // the internal format. Driver support is not tested here; GlDevice::SamplesFormat adds
        // that.
        case D3DFMT_DXT1:
            *out = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
            return true;
        case D3DFMT_DXT3:
            *out = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
            return true;
        case D3DFMT_DXT5:
            *out = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
            return true;
        default:
            return false;
    }
}

// Never fails: formats not listed get 24-bit depth without stencil. HasStencil reads its answer
// from this result, so a format with stencil bits must be listed with the GL_DEPTH24_STENCIL8
// group.
GLenum DepthFormatFor(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16:
        case D3DFMT_D16_LOCKABLE:
            return GL_DEPTH_COMPONENT16;
        case D3DFMT_D24S8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D24FS8:
        case D3DFMT_D15S1:
            return GL_DEPTH24_STENCIL8;
        default:
            return GL_DEPTH_COMPONENT24;
    }
}

bool VertexFormatFor(BYTE declType, VertexFormat* out) {
    switch (declType) {
        // The four float types are consecutive, so the offset gives the component count: FLOAT3 is
        // 2 past FLOAT1, plus 1 makes 3.
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_FLOAT3:
        case D3DDECLTYPE_FLOAT4:
            *out = {declType - D3DDECLTYPE_FLOAT1 + 1, GL_FLOAT, false};
            return true;
        // OpenGL accepts GL_BGRA as a size only with normalized set.
        case D3DDECLTYPE_D3DCOLOR:
            *out = {GL_BGRA, GL_UNSIGNED_BYTE, true};
            return true;
        case D3DDECLTYPE_UBYTE4:
            *out = {4, GL_UNSIGNED_BYTE, false};
            return true;
        case D3DDECLTYPE_UBYTE4N:
            *out = {4, GL_UNSIGNED_BYTE, true};
            return true;
        // Only the N form is scaled to -1 to 1; a plain SHORT2 value of 300 reaches the shader as
        // 300.0.
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT2N:
            *out = {2, GL_SHORT, declType == D3DDECLTYPE_SHORT2N};
            return true;
        case D3DDECLTYPE_SHORT4:
        case D3DDECLTYPE_SHORT4N:
            *out = {4, GL_SHORT, declType == D3DDECLTYPE_SHORT4N};
            return true;
        case D3DDECLTYPE_USHORT2N:
            *out = {2, GL_UNSIGNED_SHORT, true};
            return true;
        case D3DDECLTYPE_USHORT4N:
            *out = {4, GL_UNSIGNED_SHORT, true};
            return true;
        case D3DDECLTYPE_FLOAT16_2:
            *out = {2, GL_HALF_FLOAT, false};
            return true;
        case D3DDECLTYPE_FLOAT16_4:
            *out = {4, GL_HALF_FLOAT, false};
            return true;
        default:
            return false;
    }
}

// Derived from the storage format so that FramebufferFor attaches a stencil exactly when
// DepthBufferOf allocated one; attaching a depth-only renderbuffer there would leave the
// framebuffer incomplete.
bool HasStencil(D3DFORMAT format) { return DepthFormatFor(format) == GL_DEPTH24_STENCIL8; }

}  // namespace platform::d3d9::gl
