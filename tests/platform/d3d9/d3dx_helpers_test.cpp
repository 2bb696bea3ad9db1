/*
 * Checks the D3DX helper functions for vertex formats, shader constants, textures and sprites. The
 * vertex format tests are pure calculations, while the rest run on the device of the
 * NullDeviceTest fixture. There, results are read back through the device, as registers, render
 * states or texture stage states, and through its statistics, which are reset just before the
 * calls to be counted. The shader test depends on a shader file in the content directory.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "null_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"
#include "support/temp_dir.h"

namespace {

// XYZB3 reserves three blend values, but LASTBETA_UBYTE4 turns the last into four packed indices,
// leaving two float weights. The offsets add up as 12 for the position, 8 for the weights, 4 for
// the indices, 12 for the normal and 8 for the texture coordinates, which makes 44.
TEST(VertexFormat, SkinnedFormatBecomesItsDeclaration) {
    D3DVERTEXELEMENT9 elements[MAX_FVF_DECL_SIZE];
    const DWORD fvf = D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1;
    ASSERT_EQ(D3DXDeclaratorFromFVF(fvf, elements), D3D_OK);
    const D3DVERTEXELEMENT9 expected[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                          {0, 20, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                          {0, 24, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                          {0, 36, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    // The comparison includes the end marker, so a declaration with extra elements fails too; what
    // follows the marker in the array is ignored.
    EXPECT_EQ(std::memcmp(elements, expected, sizeof expected), 0);
    EXPECT_EQ(D3DXGetFVFVertexSize(fvf), 44u);
}

// The fourth row shows the texture size bits at work: 12 for the position, 12 for the normal, 8
// for the first set with its default two floats and 12 for the second set with three, 44 in total.
TEST(VertexFormat, SizesOfCommonFormats) {
    struct {
        DWORD fvf;
        UINT size;
    } const cases[] = {{D3DFVF_XYZ, 12},
                       {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
                       {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
                       {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1), 44},
                       {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, 20}};
    for (const auto& row : cases) EXPECT_EQ(D3DXGetFVFVertexSize(row.fvf), row.size) << std::hex << row.fvf;
}

// Each element starts at offset 0 of its own stream, so the sizes are 12, 4 and 8. A stream that
// no element uses has size 0.
TEST(VertexFormat, DeclarationSizeIsPerStream) {
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {1, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          {2, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    EXPECT_EQ(D3DXGetDeclVertexSize(elements, 0) + D3DXGetDeclVertexSize(elements, 1) +
                  D3DXGetDeclVertexSize(elements, 2),
              24u);
    EXPECT_EQ(D3DXGetDeclVertexSize(elements, 3), 0u);
}

std::vector<char> ReadShader() {
    std::ifstream file(testsupport::ContentDir() / "gpu_vs_sm.code", std::ios::binary);
    std::vector<char> code((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The shader is passed on as a bare pointer without a length, so the text needs a terminator.
    // If the file cannot be read, this byte is all there is, which is why the caller asks for more
    // than one.
    code.push_back('\0');
    return code;
}

TEST_F(NullDeviceTest, SkinningShaderAndItsConstantTable) {
    const std::vector<char> code = ReadShader();
    ASSERT_GT(code.size(), 1u);
    const auto* function = reinterpret_cast<const DWORD*>(code.data());
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(function, &shader), D3D_OK);
    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(function, &table), D3D_OK);
    const D3DXHANDLE viewProj = table->GetConstantByName(nullptr, "mViewProj");
    const D3DXHANDLE influences = table->GetConstantByName(nullptr, "mInflNum");
    const D3DXHANDLE palette = table->GetConstantByName(nullptr, "mWorldMatrixArray");
    ASSERT_NE(viewProj, nullptr);
    ASSERT_NE(influences, nullptr);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(table->GetConstantByName(nullptr, "missing"), nullptr);
    D3DXCONSTANT_DESC desc;
    // On input the count says how many descriptions fit in the caller's buffer, so it must be 1
    // for a single desc.
    UINT count = 1;
    ASSERT_EQ(table->GetConstantDesc(palette, &desc, &count), D3D_OK);
    EXPECT_EQ(desc.Elements, 83u) << "(256 - 6) / 3 bones";
    // Each bone takes three registers, so 83 bones take 249; with the end at 254 the palette
    // starts at register 5.
    EXPECT_EQ(desc.RegisterCount, 249u);
    EXPECT_EQ(desc.RegisterIndex + desc.RegisterCount, 254u) << "fits 256 constants";

    // A matrix goes in one register per column.
    D3DXMATRIX m;
    // The sixteen elements all differ, so a matrix written without transposing is noticed:
    // registers[1] must be 4, from row 1, and registers[4] must be 1, from column 1.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = static_cast<float>(r * 4 + c);
    ASSERT_EQ(table->SetMatrix(device_, viewProj, &m), D3D_OK);
    float registers[16];
    ASSERT_EQ(table->GetConstantDesc(viewProj, &desc, &count), D3D_OK);
    device_->GetVertexShaderConstantF(desc.RegisterIndex, registers, 4);
    EXPECT_EQ(registers[1], m.m[1][0]);
    EXPECT_EQ(registers[4], m.m[0][1]);
    EXPECT_EQ(registers[15], m.m[3][3]);

    ASSERT_EQ(table->SetInt(device_, influences, 3), D3D_OK);
    table->GetConstantDesc(influences, &desc, &count);
    device_->GetVertexShaderConstantF(desc.RegisterIndex, registers, 1);
    // The integer is read back as a float, because the value ends up in a float constant register.
    EXPECT_EQ(registers[0], 3.0f);

    // More matrices than the palette holds: only the palette is written.
    std::vector<D3DXMATRIX> bones(90, m);
    // Index 82 is the last of the 83 bones, so the marked value shows that the write is cut at the
    // palette's end and not before it.
    bones[82].m[3][0] = 42.0f;
    platform::d3d9::ResetDeviceStats(device_);
    ASSERT_EQ(table->SetMatrixArray(device_, palette, bones.data(), 90), D3D_OK);
    table->GetConstantDesc(palette, &desc, &count);
    // The last bone starts 246 registers into the palette. Its three registers hold columns 0 to
    // 2, four rows each, so the fourth column is not stored.
    device_->GetVertexShaderConstantF(desc.RegisterIndex + 82 * 3, registers, 3);
    EXPECT_EQ(registers[3], 42.0f) << "row 3 of column 0: the translation";
    // The whole palette goes out in a single write; one write per bone would count 83.
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->shaderConstantWrites, 1u);
    // A matrix cannot be set on a constant that is not one, so the call is refused.
    EXPECT_EQ(table->SetMatrix(device_, influences, &m), D3DERR_INVALIDCALL);

    table->Release();
    shader->Release();
}

TEST_F(NullDeviceTest, ShaderTextWithoutUniformsHasNoConstantTable) {
    const char text[] = "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n";
    ID3DXConstantTable* table = nullptr;
    // With no uniforms there is nothing to list, and the call fails and leaves the pointer null
    // instead of returning an empty table.
    EXPECT_EQ(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(text), &table), D3DERR_INVALIDCALL);
    EXPECT_EQ(table, nullptr);
    IDirect3DVertexShader9* shader = nullptr;
    EXPECT_EQ(device_->CreateVertexShader(reinterpret_cast<const DWORD*>("not a shader"), &shader),
              D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, CreateTextureFillsInDefaults) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device_, 1024, 768, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    texture->Release();
    // Zero and D3DX_DEFAULT both ask for a default size, which is 256 here. Zero levels ask for
    // the full chain, and halving 256 down to 1 gives nine.
    UINT width = 0, height = D3DX_DEFAULT, levels = 0;
    D3DFORMAT format = D3DFMT_A16B16G16R16;
    ASSERT_EQ(D3DXCheckTextureRequirements(device_, &width, &height, &levels, D3DUSAGE_RENDERTARGET, &format,
                                           D3DPOOL_DEFAULT),
              D3D_OK);
    EXPECT_EQ(width, 256u);
    EXPECT_EQ(height, 256u);
    EXPECT_EQ(levels, 9u);
    EXPECT_EQ(format, D3DFMT_A8R8G8B8) << "render targets come in 32-bit colour only";
}

TEST_F(NullDeviceTest, SpriteDrawsOneBatchPerTexture) {
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
    IDirect3DTexture9* a = nullptr;
    IDirect3DTexture9* b = nullptr;
    device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &a, nullptr);
    device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &b, nullptr);
    // Blending is switched on before Begin so that the later checks can tell a state left alone
    // from one that Begin or End turned off.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    platform::d3d9::ResetDeviceStats(device_);
    // This value differs from the one Begin sets, so it shows both that Begin replaces it and that
    // End puts it back.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    ASSERT_EQ(sprite->Begin(0), D3D_OK);
    DWORD op = 0;
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, D3DTOP_MODULATE) << "textures are tinted by the sprite colour";
    DWORD blending = 0;
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
    EXPECT_EQ(blending, TRUE) << "blending is left as it was without D3DXSPRITE_ALPHABLEND";
    EXPECT_EQ(sprite->Draw(a, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(sprite->Draw(a, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(sprite->Draw(b, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(sprite->End(), D3D_OK);
    // The two sprites with the first texture share a draw call and the change to the second starts
    // another. Three sprites of two triangles each make six primitives. The statistics are read
    // after End, once queued sprites have been drawn.
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->drawCalls, 2u);
    EXPECT_EQ(platform::d3d9::GetDeviceStats(device_)->primitives, 6u);
    device_->EndScene();
    DWORD value = 0;
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, TRUE) << "End restores the states";
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, D3DTOP_SELECTARG2);
    EXPECT_EQ(sprite->Draw(a, nullptr, nullptr, nullptr, 0), D3DERR_INVALIDCALL) << "outside Begin";
    a->Release();
    b->Release();
    sprite->Release();
}

}  // namespace
