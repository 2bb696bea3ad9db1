#pragma once
#include "platform/d3d9/d3d9_types.h"
#include "platform/d3d9/gl/gl_headers.h"

// The one place where Direct3D's conventions become OpenGL's.
//
// Images: every render target is a framebuffer object whose row 0 is the top row of the Direct3D
// image, as texture images are uploaded with their row 0 first. So rendering flips y in clip
// space, a texture coordinate v reads the same row on both sides, and viewports and scissor
// rectangles keep their top-left numbers. The flip reverses the winding, which the cull mode
// mapping accounts for.
//
// The back buffer is the window's own framebuffer where it fits the window (otherwise a
// framebuffer object like the others, which Present flips onto the window). The window keeps
// OpenGL's rows, row 0 at the bottom; drawing there with the clip control origin at the upper
// left mirrors the same flipped clip space back, so pixels land, and edges that pass exactly
// through pixel centres are decided, as in a framebuffer object. Viewport, scissor and copied
// rectangles are still counted from the window's bottom row.
//
// Clip space: Direct3D's depth runs 0 to 1 (OpenGL's -1 to 1) and its pixel centres sit on
// integer coordinates (OpenGL's on halves). Matrices are row-major for row vectors, which is the
// memory layout OpenGL reads as column-major for column vectors, so they pass unchanged.
namespace platform::d3d9::gl {

// Column-major matrix taking Direct3D clip coordinates to OpenGL's for a viewport of this size.
void ClipFix(UINT viewportWidth, UINT viewportHeight, float out[16]);
// The projection of pre-transformed (POSITIONT) vertices: their x and y are render-target pixels
// with centres on whole numbers and their z the depth itself, whatever the viewport; OpenGL's
// viewport and depth range, which are the viewport's, are undone so that they land there.
void PretransformedProjection(const D3DVIEWPORT9& viewport, float out[16]);
// OpenGL texture matrix for a stage's Direct3D texture transform and its coordinate count flags.
void TextureMatrix(const D3DMATRIX& matrix, DWORD transformFlags, float out[16]);

// How a framebuffer stores the image's rows.
enum class Rows {
    TopFirst,     // framebuffer objects: row 0 is the image's top
    BottomFirst,  // the window: OpenGL's own order
};
// The OpenGL y of a rectangle's first row: `top` rows from the image's top, `height` rows high,
// in a target `targetHeight` rows high.
int RectangleY(int top, int height, int targetHeight, Rows rows);

// The face OpenGL keeps as front for a cull mode that culls (false for D3DCULL_NONE): with y flipped,
// the faces Direct3D sees counter-clockwise are clockwise to OpenGL.
bool CullFrontFace(DWORD d3dCull, GLenum* frontFace);
GLenum BlendFactor(DWORD d3dBlend, bool forAlpha);
GLenum BlendEquation(DWORD d3dBlendOp);
GLenum CompareFunction(DWORD d3dCmp);
GLenum PrimitiveMode(D3DPRIMITIVETYPE type);
GLenum TextureWrap(DWORD d3dAddress);
GLenum MinFilter(DWORD minFilter, DWORD mipFilter, bool hasMips);
GLenum MagFilter(DWORD magFilter);
void ColorToFloats(D3DCOLOR color, float out[4]);

struct TextureFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    bool compressed;
};
// false for a format the backend cannot sample.
bool TextureFormatFor(D3DFORMAT format, TextureFormat* out);
GLenum DepthFormatFor(D3DFORMAT format);

struct VertexFormat {
    GLint size;  // GL_BGRA for a packed colour, whose bytes are stored blue first
    GLenum type;
    bool normalized;
};
// false for a declaration type the backend cannot read.
bool VertexFormatFor(BYTE declType, VertexFormat* out);
bool HasStencil(D3DFORMAT format);

}  // namespace platform::d3d9::gl
