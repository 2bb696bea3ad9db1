/*
 * Tests skinned drawing through the Direct3D 9 device, which renders with OpenGL, and the lifetime
 * of the OpenGL objects behind its resources. The two skinning tests load the same shader code,
 * read its constant table, set its constants by name and draw, then read the frame back and check
 * chosen pixels. The first also compares the whole frame with a stored picture. The last test
 * notes the OpenGL names that real draws have bound, releases their owners and asks OpenGL whether
 * the names still exist.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gl_device_fixture.h"
#include "platform/d3d9/gl/gl_headers.h"
#include "platform/d3dx9/d3dx9.h"
#include "support/temp_dir.h"

namespace {

using testsupport::MatchesGolden;

// Returns the raw bytes of the shader plus one zero byte. Callers cast data() to a DWORD pointer,
// so the vector must outlive the calls that read through it. A file that cannot be opened adds no
// bytes and leaves just the terminator.
std::vector<char> ShaderCode() {
    std::ifstream file(testsupport::ContentDir() / "gpu_vs_sm.code", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<char> code((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    code.push_back('\0');
    return code;
}

// 40 bytes without padding. The field offsets must agree with kSkinnedElements: weight at 12,
// indices at 16, normal at 20, texture coordinates at 32.
struct SkinnedVertex {
    float x, y, z;
    float weight;
    D3DCOLOR indices;
    float nx, ny, nz;
    float u, v;
};

// Nothing ties these offsets to SkinnedVertex at compile time, so a field moved or resized there
// has to be changed here too.
const D3DVERTEXELEMENT9 kSkinnedElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                              {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                              {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                              {0, 32, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END()};

// A strip whose left column follows bone 0, right column bone 1 (raised), middle half of each.
TEST_F(GlDeviceTest, MeshSkinnedByTheShaderWithTwoBones) {
    const std::vector<char> code = ShaderCode();
    const auto* function = reinterpret_cast<const DWORD*>(code.data());
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(function, &shader), D3D_OK);
    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(function, &table), D3D_OK);
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(kSkinnedElements, &declaration), D3D_OK);
    // Indices bytes in stored order: bone 0 then bone 1.
    const D3DCOLOR bones01 = 0x00000100;
    // The weight is the share of the first bone: 1 at the left, 0.5 in the middle, 0 at the right.
    // With bone 1 raised by 0.4, the middle column rises by 0.2 and the right one by the full 0.4.
    const SkinnedVertex vertices[6] = {{-0.8f, 0.3f, 0.5f, 1.0f, bones01, 0, 0, -1, 0, 0},
                                       {0.0f, 0.3f, 0.5f, 0.5f, bones01, 0, 0, -1, 0.5f, 0},
                                       {0.8f, 0.3f, 0.5f, 0.0f, bones01, 0, 0, -1, 1, 0},
                                       {-0.8f, -0.3f, 0.5f, 1.0f, bones01, 0, 0, -1, 0, 1},
                                       {0.0f, -0.3f, 0.5f, 0.5f, bones01, 0, 0, -1, 0.5f, 1},
                                       {0.8f, -0.3f, 0.5f, 0.0f, bones01, 0, 0, -1, 1, 1}};
    // Vertices 0-2 are the top row and 3-5 the bottom row. Both halves share the middle pair 1 and
    // 4, so the strip bends there without a gap.
    const uint16_t indices[12] = {0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4};
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(
        device_->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr),
        D3D_OK);
    ASSERT_EQ(device_->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &ib, nullptr),
              D3D_OK);
    void* data = nullptr;
    vb->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices, sizeof vertices);
    vb->Unlock();
    ib->Lock(0, 0, &data, 0);
    std::memcpy(data, indices, sizeof indices);
    ib->Unlock();
    const uint32_t checker[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    IDirect3DTexture9* texture = MakeTexture(2, 2, checker);

    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF101010, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetVertexDeclaration(declaration);
    device_->SetStreamSource(0, vb, 0, sizeof(SkinnedVertex));
    device_->SetIndices(ib);
    device_->SetVertexShader(shader);
    D3DXMATRIX identity;
    static_cast<D3DMATRIX&>(identity) = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    D3DXMATRIX palette[2] = {identity, identity};
    // Row 3 holds the translation, as Direct3D multiplies row vectors. The view-projection matrix
    // is the identity, so 0.4 is a distance in clip space, 12.8 rows of a 64-row frame.
    palette[1].m[3][1] = 0.4f;
    table->SetMatrix(device_, table->GetConstantByName(nullptr, "mViewProj"), &identity);
    table->SetInt(device_, table->GetConstantByName(nullptr, "mInflNum"), 2);
    table->SetMatrixArray(device_, table->GetConstantByName(nullptr, "mWorldMatrixArray"), palette, 2);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 4), D3D_OK);
    device_->EndScene();
    const testsupport::Image frame = Frame();
    const uint32_t background = 0x101010;
    // The left edge at x = -0.8 falls on column (1 - 0.8) * 48 = 9.6, so column 10 is the first
    // one inside the strip.
    EXPECT_NE(frame.At(10, 32) & 0xFFFFFF, background) << "left end stays";
    // The raised right edge spans y from 0.7 down to 0.1, which is about rows 9.6 to 28.8, so row
    // 14 lies within it.
    EXPECT_NE(frame.At(84, 14) & 0xFFFFFF, background) << "right end is raised";
    // Without the second bone the right edge would span rows 22.4 to 41.6 and cover this pixel.
    EXPECT_EQ(frame.At(84, 40) & 0xFFFFFF, background) << "right end left its place";
    EXPECT_TRUE(MatchesGolden("platform/d3d9/golden/skinned.png", frame));

    // Unbinding comes first, so that the device no longer refers to the objects released below.
    device_->SetVertexShader(nullptr);
    device_->SetVertexDeclaration(nullptr);
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    device_->SetTexture(0, nullptr);
    texture->Release();
    vb->Release();
    ib->Release();
    declaration->Release();
    table->Release();
    shader->Release();
}

// The skinning shader linked with a generated fragment program (ADDSMOOTH has no combiner).
TEST_F(GlDeviceTest, SkinningShaderWithAGeneratedFragmentProgram) {
    const std::vector<char> code = ShaderCode();
    const auto* function = reinterpret_cast<const DWORD*>(code.data());
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(function, &shader), D3D_OK);
    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(function, &table), D3D_OK);
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(kSkinnedElements, &declaration), D3D_OK);
    // One triangle larger than the clip volume: its corners at (3, 1) and (-1, -3) lie far enough
    // outside for it to cover the whole frame. Each vertex has weight 1 and index 0, so a single
    // bone is enough.
    const SkinnedVertex triangle[3] = {{-1, 1, 0.5f, 1, 0, 0, 0, -1, 0, 0},
                                       {3, 1, 0.5f, 1, 0, 0, 0, -1, 1, 0},
                                       {-1, -3, 0.5f, 1, 0, 0, 0, -1, 0, 1}};
    const uint32_t texel = 0xFF800000;
    IDirect3DTexture9* texture = MakeTexture(1, 1, &texel);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // This test does not clear the depth buffer itself, so depth is switched off to keep earlier
    // contents from hiding the triangle.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF404040);
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device_->SetVertexDeclaration(declaration);
    device_->SetVertexShader(shader);
    D3DXMATRIX identity;
    static_cast<D3DMATRIX&>(identity) = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    table->SetMatrix(device_, table->GetConstantByName(nullptr, "mViewProj"), &identity);
    table->SetInt(device_, table->GetConstantByName(nullptr, "mInflNum"), 1);
    table->SetMatrixArray(device_, table->GetConstantByName(nullptr, "mWorldMatrixArray"), &identity, 1);
    // The vertices come straight from the array, with no vertex buffer; the declaration set above
    // still describes their layout.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(SkinnedVertex)), D3D_OK);
    device_->EndScene();
    const uint32_t pixel = Frame().At(40, 30);
    // Red is 0x80 from the texel and 0x40 from the factor: 128 + 64 - 128 * 64 / 255 is about 160,
    // or 0xA0. A plain add would give 0xC0. Green is 0 in the texel, so the factor's 0x40 comes
    // through unchanged.
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0xA0, 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 0x40, 2);
    device_->SetVertexShader(nullptr);
    device_->SetVertexDeclaration(nullptr);
    device_->SetTexture(0, nullptr);
    texture->Release();
    declaration->Release();
    table->Release();
    shader->Release();
}

// The OpenGL objects of a texture, a vertex buffer and a vertex shader go when these are released.
TEST_F(GlDeviceTest, GlObjectsGoWithTheirOwners) {
    const std::vector<char> code = ShaderCode();
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(reinterpret_cast<const DWORD*>(code.data()), &shader), D3D_OK);
    const uint32_t texel = 0xFF808080;
    IDirect3DTexture9* texture = MakeTexture(1, 1, &texel);
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(sizeof(ColorVertex) * 6, 0, 0, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ColorVertex quad[6];
    QuadVertices(-1.0f, 1.0f, 0.0f, 0.0f, 0xFFFFFFFF, quad);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, quad, sizeof quad);
    vb->Unlock();
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    device_->SetTexture(0, texture);
    device_->SetStreamSource(0, vb, 0, sizeof(ColorVertex));
    // The names are read after a real draw, since they are taken from what OpenGL has bound at
    // that moment.
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    GLint textureName = 0, bufferName = 0, activeUnit = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bufferName);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    // GL_TEXTURE_BINDING_2D reports the active unit only, so unit 0 is selected for the query. The
    // earlier unit is put back afterwards, so that the query leaves the OpenGL state as the device
    // set it.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureName);
    glActiveTexture(static_cast<GLenum>(activeUnit));
    device_->SetVertexShader(shader);
    DrawQuad(device_, 0, 0, 8, 8, 0xFFFFFFFF);
    GLint programName = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &programName);
    // Zero is never the name of an object, so the GL_FALSE checks at the end would pass without
    // proving a thing if one of these were zero.
    ASSERT_TRUE(textureName != 0 && bufferName != 0 && programName != 0);
    device_->SetVertexShader(nullptr);
    device_->SetTexture(0, nullptr);
    shader->Release();
    texture->Release();
    vb->Release();
    // OpenGL keeps a deleted program alive while it is current. This draw without the vertex
    // shader lets the device move on to other state before the names are checked.
    DrawQuad(device_, 0, 0, 8, 8, 0xFFFFFFFF);
    device_->EndScene();
    EXPECT_EQ(glIsTexture(static_cast<GLuint>(textureName)), GL_FALSE);
    EXPECT_EQ(glIsBuffer(static_cast<GLuint>(bufferName)), GL_FALSE);
    EXPECT_EQ(glIsProgram(static_cast<GLuint>(programName)), GL_FALSE);
}

}  // namespace
