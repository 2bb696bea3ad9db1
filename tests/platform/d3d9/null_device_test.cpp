/*
 * Drives the null backend through the Direct3D 9 interfaces and checks what it stores, counts and
 * refuses. Tests steer it from outside through the settings in NullAdapter and through LoseDevices
 * and RegainDevices, then read the effect from return codes, from states read back or from the
 * counters in GetDeviceStats. The counters add up over a device's life, so tests that check exact
 * totals call ResetDeviceStats first where earlier calls could disturb them. Draw tests use a
 * derived fixture that creates buffers but leaves them unbound, so that each missing binding can
 * be tried by itself.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "null_device_fixture.h"
#include "platform/d3d9/device/texture_object.h"

namespace {

using platform::d3d9::GetDeviceStats;
using platform::d3d9::NullAdapter;

// Runs without the fixture, so it has to choose the backend itself before creating the factory
// object.
TEST(Direct3DFactory, RefusesOtherSdkVersionsAndCreatesTheChosenBackend) {
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    // With one adapter, 0 is the last valid index, which is why the identifier of adapter 1 is
    // refused below.
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER9 identifier;
    EXPECT_EQ(d3d->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
    EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);
    d3d->Release();
}

TEST_F(NullDeviceTest, CreateDeviceRefusesVertexProcessingTheAdapterLacks) {
    // The setting acts on later CreateDevice calls only: device_, made in SetUp with hardware
    // processing, goes on working and is used further down.
    NullAdapter().refusedVertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    IDirect3DDevice9* other = nullptr;
    EXPECT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, &other), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
    ASSERT_EQ(CreateDevice(D3DCREATE_MIXED_VERTEXPROCESSING, &other), D3D_OK);
    // Mixed processing may switch to software; hardware-only may not.
    EXPECT_EQ(other->SetSoftwareVertexProcessing(TRUE), D3D_OK);
    EXPECT_TRUE(other->GetSoftwareVertexProcessing());
    other->Release();
    // device_ was created with hardware processing alone, so the switch that the mixed device
    // accepted is an invalid call here.
    EXPECT_EQ(device_->SetSoftwareVertexProcessing(TRUE), D3DERR_INVALIDCALL);
    // The processing modes exclude each other. Asking for two is a malformed request and gives
    // INVALIDCALL, where a well-formed request for a mode the adapter lacks gives NOTAVAILABLE.
    EXPECT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING, &other),
              D3DERR_INVALIDCALL);
}

TEST_F(NullDeviceTest, AdapterAnswersFollowTheConfiguredHardware) {
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D24S8),
              D3D_OK);
    // The same question is put before and after the change on the same d3d_ object, so the answer
    // has to be looked up at each call and not remembered from creation.
    NullAdapter().depthStencilD24S8 = false;
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D24S8),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, FALSE, D3DMULTISAMPLE_NONE,
                                               nullptr),
              D3D_OK);
    EXPECT_EQ(d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, FALSE,
                                               static_cast<D3DMULTISAMPLE_TYPE>(4), nullptr),
              D3DERR_NOTAVAILABLE);
    // The caps are edited after the device was created and still come back changed from
    // GetDeviceCaps.
    NullAdapter().caps.MaxVertexShaderConst = 255;
    D3DCAPS9 caps;
    ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.MaxVertexShaderConst, 255u);
}

// Depth testing starts enabled because the fixture asks for an automatic depth buffer; in Direct3D
// the default of D3DRS_ZENABLE depends on that.
TEST_F(NullDeviceTest, StartsWithTheDirect3DDefaults) {
    struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } const expected[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},      {D3DRS_ZWRITEENABLE, TRUE},        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},  {D3DRS_ALPHABLENDENABLE, FALSE},   {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO}, {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},  {D3DRS_LIGHTING, TRUE},
        {D3DRS_FOGENABLE, FALSE},         {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF}, {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_FILLMODE, D3DFILL_SOLID},  {D3DRS_BLENDFACTOR, 0xFFFFFFFF}};
    for (const auto& row : expected) {
        DWORD value = 0;
        ASSERT_EQ(device_->GetRenderState(row.state, &value), D3D_OK);
        EXPECT_EQ(value, row.value) << "render state " << row.state;
    }
    DWORD value = 0;
    // Only stage 0 starts active: it modulates, while stage 1 is disabled and so ends the cascade.
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, D3DTOP_MODULATE);
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, D3DTOP_DISABLE);
    // The default coordinate set of a stage is the stage's own number, hence 3 for stage 3.
    device_->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &value);
    EXPECT_EQ(value, 3u);
    device_->GetSamplerState(2, D3DSAMP_MAXANISOTROPY, &value);
    EXPECT_EQ(value, 1u);
    D3DVIEWPORT9 viewport;
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 640u);
    EXPECT_EQ(viewport.Height, 480u);
}

// The counters count calls, not changes of value: writing 128 to D3DRS_ALPHAREF twice adds two
// render state writes.
TEST_F(NullDeviceTest, StatesReadBackAndEveryWriteIsCounted) {
    platform::d3d9::ResetDeviceStats(device_);
    EXPECT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, 128), D3D_OK);
    EXPECT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, 128), D3D_OK);
    EXPECT_EQ(device_->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_ADD), D3D_OK);
    EXPECT_EQ(device_->SetSamplerState(5, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    DWORD value = 0;
    device_->GetRenderState(D3DRS_ALPHAREF, &value);
    EXPECT_EQ(value, 128u);
    device_->GetTextureStageState(2, D3DTSS_ALPHAOP, &value);
    EXPECT_EQ(value, D3DTOP_ADD);
    device_->GetSamplerState(5, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, D3DTEXF_LINEAR);
    const auto* stats = GetDeviceStats(device_);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->renderStateWrites, 2u);
    EXPECT_EQ(stats->textureStageStateWrites, 1u);
    EXPECT_EQ(stats->samplerStateWrites, 1u);

    // Each index is the first one past its range: render states end before D3DRS_COUNT, texture
    // stages run from 0 to 7 and these samplers from 0 to 15.
    EXPECT_EQ(device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(D3DRS_COUNT), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetSamplerState(16, D3DSAMP_MINFILTER, &value), D3DERR_INVALIDCALL);
    D3DMATRIX matrix = {};
    matrix.m[3][0] = 7.0f;
    EXPECT_EQ(device_->SetTransform(D3DTS_WORLDMATRIX(3), &matrix), D3D_OK);
    D3DMATRIX back;
    EXPECT_EQ(device_->GetTransform(D3DTS_WORLDMATRIX(3), &back), D3D_OK);
    EXPECT_EQ(back.m[3][0], 7.0f);
    // Transform numbers have gaps: 5 lies between the projection matrix (3) and the first texture
    // matrix (16), so it names no transform. World matrix 3, accepted above, is number 259.
    EXPECT_EQ(device_->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(5), &matrix), D3DERR_INVALIDCALL);
}

// Walks through the whole cycle: lost for two cooperative-level checks, then waiting for a reset,
// then working. Only TestCooperativeLevel uses up the count; the Present and Reset made before the
// first check leave both checks outstanding.
TEST_F(NullDeviceTest, LostDeviceCycleEndsOnlyWithReset) {
    // A value other than the default, so that reading TRUE after the reset shows that the state
    // was really restored.
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    platform::d3d9::LoseDevices(2);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Reset(&parameters_), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Present still reports the device as lost while TestCooperativeLevel already says that it can
    // be reset; only a successful Reset makes it work again.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->Reset(&parameters_), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    DWORD lighting = 0;
    device_->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, TRUE) << "Reset brings the defaults back";
    // The Reset refused while the device was lost is not counted.
    EXPECT_EQ(GetDeviceStats(device_)->resets, 1u);
}

TEST_F(NullDeviceTest, LostUntilRegainedWhenNoCheckCountIsGiven) {
    platform::d3d9::LoseDevices();
    // Five checks in a row do not bring the device back, unlike the counted loss, which ends after
    // its given number of checks.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    platform::d3d9::RegainDevices();
    // Regaining leads to the state that waits for a reset, not straight back to D3D_OK.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
}

TEST_F(NullDeviceTest, ResetTakesTheNewBackBufferSize) {
    parameters_.BackBufferWidth = 800;
    parameters_.BackBufferHeight = 600;
    ASSERT_EQ(device_->Reset(&parameters_), D3D_OK);
    // GetBackBuffer hands out a reference that the caller owns, so the surface is released at the
    // end.
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 800u);
    EXPECT_EQ(desc.Height, 600u);
    back->Release();
}

TEST_F(NullDeviceTest, BufferLocksStayInsideTheBuffer) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer, nullptr),
              D3D_OK);
    void* data = nullptr;
    // Bytes 60 to 67 would run past the 64 in the buffer; the next lock starts exactly at the end,
    // where not even one byte is left.
    EXPECT_EQ(buffer->Lock(60, 8, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(64, 1, &data, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL) << "nothing was locked";
    // This lock covers bytes 16 to 31 and its pointer already includes the offset. The
    // whole-buffer lock below checks both edges: byte 15 keeps its initial zero, bytes 16 and 31
    // hold the pattern.
    ASSERT_EQ(buffer->Lock(16, 16, &data, 0), D3D_OK);
    std::memset(data, 0xAB, 16);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK) << "0, 0 locks the whole buffer";
    EXPECT_EQ(static_cast<uint8_t*>(data)[15], 0);
    EXPECT_EQ(static_cast<uint8_t*>(data)[16], 0xAB);
    EXPECT_EQ(static_cast<uint8_t*>(data)[31], 0xAB);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    D3DVERTEXBUFFER_DESC desc;
    buffer->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 64u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Usage, D3DUSAGE_WRITEONLY);
    buffer->Release();

    IDirect3DIndexBuffer9* indices = nullptr;
    // A colour format is no index format; index buffers take 16-bit or 32-bit indices.
    EXPECT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &indices, nullptr),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->CreateIndexBuffer(1200, D3DUSAGE_DYNAMIC, D3DFMT_INDEX32, D3DPOOL_DEFAULT, &indices,
                                         nullptr),
              D3D_OK);
    D3DINDEXBUFFER_DESC indexDesc;
    indices->GetDesc(&indexDesc);
    EXPECT_EQ(indexDesc.Format, D3DFMT_INDEX32);
    EXPECT_EQ(indexDesc.Size, 1200u);
    indices->Release();
}

// The forced results are set once the device exists, so they do not touch the fixture's own
// creation, and TearDown resets the adapter for the next test. A failed creation leaves the
// caller's pointer null.
TEST_F(NullDeviceTest, CreationFailuresCanBeForced) {
    NullAdapter().createBufferResult = D3DERR_OUTOFVIDEOMEMORY;
    IDirect3DVertexBuffer9* buffer = nullptr;
    EXPECT_EQ(device_->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(buffer, nullptr);
    NullAdapter().createTextureResult = D3DERR_OUTOFVIDEOMEMORY;
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3DERR_OUTOFVIDEOMEMORY);
}

TEST_F(NullDeviceTest, DeclarationsAreCheckedAndReadBack) {
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {1, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          {2, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    UINT count = 0;
    // Without an array the call only reports the number of elements, which tells a caller how much
    // room the second call needs.
    ASSERT_EQ(declaration->GetDeclaration(nullptr, &count), D3D_OK);
    EXPECT_EQ(count, 4u) << "three elements and the end marker";
    D3DVERTEXELEMENT9 back[4];
    declaration->GetDeclaration(back, &count);
    EXPECT_EQ(std::memcmp(back, elements, sizeof elements), 0);
    declaration->Release();

    // The two elements lie at different offsets but share usage and usage index, so a shader input
    // could not tell them apart.
    const D3DVERTEXELEMENT9 repeated[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    EXPECT_EQ(device_->CreateVertexDeclaration(repeated, &declaration), D3DERR_INVALIDCALL);
    // Streams are numbered from 0 to 15.
    const D3DVERTEXELEMENT9 badStream[] = {{16, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                           D3DDECL_END()};
    EXPECT_EQ(device_->CreateVertexDeclaration(badStream, &declaration), D3DERR_INVALIDCALL);
    // An array without its end marker is cut off at the longest declaration the device takes.
    D3DVERTEXELEMENT9 endless[MAXD3DDECLLENGTH + 1];
    // Each element gets an offset and a usage index of its own, so that none repeats another. The
    // array is one element longer than the limit, which keeps reads up to the limit inside it.
    for (UINT i = 0; i <= MAXD3DDECLLENGTH; ++i)
        endless[i] = {0, static_cast<WORD>(i * 4), D3DDECLTYPE_FLOAT1,
                      0, D3DDECLUSAGE_TEXCOORD,    static_cast<BYTE>(i)};
    EXPECT_EQ(device_->CreateVertexDeclaration(endless, &declaration), D3DERR_INVALIDCALL);
}

// Adds a position-only declaration, a buffer of six 12-byte vertices and one of six 16-bit
// indices, enough for two separate triangles. Nothing is bound here: each test binds what it
// needs. The fixture owns one reference to each object.
class NullDrawTest : public NullDeviceTest {
protected:
    void SetUp() override {
        NullDeviceTest::SetUp();
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              D3DDECL_END()};
        ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration_), D3D_OK);
        ASSERT_EQ(device_->CreateVertexBuffer(12 * 6, 0, 0, D3DPOOL_MANAGED, &vertices_, nullptr), D3D_OK);
        ASSERT_EQ(device_->CreateIndexBuffer(2 * 6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_, nullptr),
                  D3D_OK);
    }
    // The bindings are cleared before the references are dropped, and the base class comes last
    // because it releases the device and expects no reference to remain.
    void TearDown() override {
        device_->SetVertexDeclaration(nullptr);
        device_->SetStreamSource(0, nullptr, 0, 0);
        device_->SetIndices(nullptr);
        declaration_->Release();
        vertices_->Release();
        indices_->Release();
        NullDeviceTest::TearDown();
    }
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    IDirect3DVertexBuffer9* vertices_ = nullptr;
    IDirect3DIndexBuffer9* indices_ = nullptr;
};

// Each refusal is followed by the one step that removes its cause (scene, declaration, stream,
// indices), so the order matters: a step moved up would let a draw fail for another reason than
// the one named.
TEST_F(NullDrawTest, DrawsAreCheckedAgainstSceneDeclarationAndBuffers) {
    platform::d3d9::ResetDeviceStats(device_);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "outside a scene";
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "no declaration";
    device_->SetVertexDeclaration(declaration_);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL) << "no stream";
    device_->SetStreamSource(0, vertices_, 0, 12);
    // Two triangles need vertices 0 to 5, exactly the buffer's 72 bytes at a stride of 12.
    // Starting at vertex 1 would need vertex 6.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL)
        << "one vertex past the end";
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3DERR_INVALIDCALL)
        << "no indices";
    device_->SetIndices(indices_);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3D_OK);
    // Starting at index 3, two triangles need indices 3 to 8, but the buffer ends at 5.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 3, 2), D3DERR_INVALIDCALL)
        << "indices past the end";
    // The base vertex is added to the range: 1 plus vertices 0 to 5 reaches vertex 6.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 6, 0, 2), D3DERR_INVALIDCALL)
        << "vertices past the end";
    void* data = nullptr;
    ASSERT_EQ(vertices_->Lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL) << "vertices locked";
    vertices_->Unlock();
    ASSERT_EQ(indices_->Lock(0, 0, &data, 0), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3DERR_INVALIDCALL)
        << "indices locked";
    indices_->Unlock();
    // The indices themselves must stay inside the declared vertex range.
    const WORD pointing[6] = {0, 1, 2, 3, 4, 6};
    ASSERT_EQ(indices_->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, pointing, sizeof pointing);
    indices_->Unlock();
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3DERR_INVALIDCALL)
        << "index 6 of six vertices";
    // One triangle reads indices 0, 1 and 2 only, so the bad sixth index does not matter. With two
    // vertices declared, as in the next draw, index 2 is already outside.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 1), D3D_OK) << "first triangle";
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 2, 0, 1), D3DERR_INVALIDCALL)
        << "index 2 outside the two vertices declared";
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    const auto* stats = GetDeviceStats(device_);
    // Only accepted draws count: two triangles unindexed, two indexed, then one indexed, which
    // makes three calls and five primitives.
    EXPECT_EQ(stats->drawCalls, 3u);
    EXPECT_EQ(stats->primitives, 5u);
}

// What the benchmarks compare draw calls with: a draw counts as a change when the texture of
// stage 0 or the scissor changed since the frame's previous draw.
TEST_F(NullDrawTest, DrawChangesCountTextureAndScissorChangesAndEachFramesFirstDraw) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    device_->SetVertexDeclaration(declaration_);
    device_->SetStreamSource(0, vertices_, 0, 12);
    platform::d3d9::ResetDeviceStats(device_);
    const RECT first{0, 0, 10, 10}, second{0, 0, 20, 10};
    // Each step runs just before one draw, and the draw compares the state it finds with that of
    // the draw before it.
    const std::function<void()> steps[] = {
        [] {},                                                            // first of the frame
        [] {},                                                            // unchanged
        [&] { device_->SetTexture(0, texture); },                         // texture
        [&] { device_->SetTexture(0, texture); },                         // the same again
        [&] { device_->SetScissorRect(&first); },                         // a rectangle, test off
        [&] { device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE); },  // clip on
        [&] { device_->SetScissorRect(&first); },                         // the same clip
        [&] { device_->SetScissorRect(&second); },                        // another clip
        [&] {
            // Present ends the frame, so the next draw counts although texture and clip are the
            // same as before.
            device_->EndScene();
            device_->Present(nullptr, nullptr, nullptr, nullptr);
            device_->BeginScene();
        },  // the next frame
    };
    // Running totals after each draw. The rectangle set while the scissor test is off adds nothing
    // (still 2); turning the test on makes it take effect (3), and setting an equal rectangle
    // again leaves it at 3.
    const uint64_t changes[] = {1, 1, 2, 2, 2, 3, 3, 4, 5};
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
        EXPECT_EQ(GetDeviceStats(device_)->drawChanges, changes[i]) << "after step " << i;
    }
    device_->EndScene();
    // The stage lets go of the texture before the test drops its own reference.
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(NullDrawTest, DrawingFromMemoryUnbindsStreamZero) {
    device_->SetVertexDeclaration(declaration_);
    device_->SetStreamSource(0, vertices_, 0, 12);
    const float triangle[9] = {};
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12), D3D_OK);
    device_->EndScene();
    // The variables start with values the call must overwrite, so a GetStreamSource that wrote
    // nothing would fail the checks.
    IDirect3DVertexBuffer9* bound = vertices_;
    UINT offset = 1, stride = 1;
    device_->GetStreamSource(0, &bound, &offset, &stride);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(stride, 0u);
}

TEST_F(NullDeviceTest, ClearFillsTheViewportOfTheTarget) {
    // Covers columns 10 to 39 and rows 20 to 59; right and bottom edges are exclusive, as they are
    // for the scissor rectangle below.
    const D3DVIEWPORT9 viewport{10, 20, 30, 40, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL)
        << "D16 has no stencil";
    const RECT scissor{30, 50, 60, 70};
    device_->SetScissorRect(&scissor);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    // The clear reaches only the overlap of viewport and scissor rectangle: columns 30 to 39, rows
    // 50 to 59.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    IDirect3DSurface9* back = nullptr;
    device_->GetRenderTarget(0, &back);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData copies into a system-memory surface of the same size and format, which
    // can then be locked for reading.
    ASSERT_EQ(
        device_->CreateOffscreenPlainSurface(640, 480, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
        D3D_OK);
    ASSERT_EQ(device_->GetRenderTargetData(back, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The pitch counts bytes, so rows are stepped over in bytes before the result is read as a
    // 32-bit pixel.
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                  y * locked.Pitch + x * 4);
    };
    EXPECT_EQ(pixel(10, 20), 0xFF336699u);
    EXPECT_EQ(pixel(29, 59), 0xFF336699u);
    EXPECT_EQ(pixel(30, 50), 0xFF0000FFu) << "inside viewport and scissor rectangle";
    EXPECT_EQ(pixel(39, 59), 0xFF0000FFu);
    // Column 40 is inside the scissor rectangle but one past the viewport, so it still holds the
    // zero it had before either clear.
    EXPECT_EQ(pixel(40, 50), 0u) << "scissor rectangle outside the viewport";
    EXPECT_EQ(pixel(40, 59), 0u);
    EXPECT_EQ(pixel(9, 20), 0u);
    copy->UnlockRect();
    copy->Release();
    back->Release();
    // 600 + 100 is 700, past the 640 columns of the target.
    const D3DVIEWPORT9 tooLarge{600, 0, 100, 10, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&tooLarge), D3DERR_INVALIDCALL);
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would pass a plain comparison of the sum
    // with the width.
    const D3DVIEWPORT9 wrapsAround{0xFFFFFFF0u, 0, 0x20, 10, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&wrapsAround), D3DERR_INVALIDCALL);
}

// A state block captured with the 640 x 480 back buffer brings its viewport back onto a smaller
// target; a clear then covers that target and nothing past it.
TEST_F(NullDeviceTest, ClearStaysInsideATargetSmallerThanTheViewport) {
    // Captured while the back buffer is still the target, so that the block holds its large
    // viewport.
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(device_->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* small = nullptr;
    target->GetSurfaceLevel(0, &small);
    IDirect3DSurface9* back = nullptr;
    // Keeps a reference to the back buffer so that it can be bound again at the end.
    device_->GetRenderTarget(0, &back);
    ASSERT_EQ(device_->SetRenderTarget(0, small), D3D_OK);
    // Setting a render target fits the viewport to it, so the block has to be applied afterwards
    // to make the viewport larger than the target.
    ASSERT_EQ(block->Apply(), D3D_OK);
    D3DVIEWPORT9 viewport{};
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 640u);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(
        device_->CreateOffscreenPlainSurface(32, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
        D3D_OK);
    ASSERT_EQ(device_->GetRenderTargetData(small, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The last texel, column 31 of row 15, shows that the clear reached the far corner.
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                 15 * locked.Pitch + 31 * 4),
              0xFF00FF00u);
    copy->UnlockRect();
    copy->Release();
    // The back buffer is bound again before the small target's references are released.
    device_->SetRenderTarget(0, back);
    back->Release();
    small->Release();
    target->Release();
    block->Release();
}

TEST_F(NullDeviceTest, StateBlockBringsCapturedStatesBack) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(device_->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Stage 1 was disabled when the block was captured, so applying it has to undo this later
    // change as well.
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device_->SetTexture(0, nullptr);
    texture->Release();  // the block keeps it alive
    platform::d3d9::ResetDeviceStats(device_);
    ASSERT_EQ(block->Apply(), D3D_OK);
    EXPECT_EQ(GetDeviceStats(device_)->renderStateWrites, 0u) << "applying is not counted as calls";
    DWORD value = 0;
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, TRUE);
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, D3DTOP_DISABLE);
    // GetTexture adds a reference for the caller, released further down. The same pointer coming
    // back shows that the block held this very texture.
    IDirect3DBaseTexture9* bound = nullptr;
    device_->GetTexture(0, &bound);
    EXPECT_EQ(bound, texture);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Capture replaces the stored values with the current ones: the block now holds FALSE, and
    // applying it undoes the TRUE set in between.
    ASSERT_EQ(block->Capture(), D3D_OK);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    block->Apply();
    device_->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, FALSE);
    bound->Release();
    device_->SetTexture(0, nullptr);
    block->Release();
}

TEST_F(NullDeviceTest, TexturesLockTheirLevelsAndBuildMips) {
    IDirect3DTexture9* texture = nullptr;
    // Asking for 0 levels creates the full chain: 4 x 2, 2 x 1 and 1 x 1, hence three.
    ASSERT_EQ(device_->CreateTexture(4, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 16);
    auto* texels = static_cast<uint32_t*>(locked.pBits);
    // White and black columns alternate, so each 2 x 2 block averages two of each: 510 / 4 is
    // 127.5, rounded to 128 (0x80). The last level averages equal greys and keeps that value;
    // alpha stays 0xFF.
    for (int i = 0; i < 8; ++i) texels[i] = (i % 2) ? 0xFF000000 : 0xFFFFFFFF;
    texture->UnlockRect(0);
    texture->GenerateMipSubLevels();
    ASSERT_EQ(texture->LockRect(2, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), 0xFF808080u);
    texture->UnlockRect(2);
    // The right edge of 5 lies past the level's four columns. Level 3, tried next, is one past the
    // last of the three.
    const RECT outside{2, 0, 5, 1};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(3, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    texture->Release();
    IDirect3DTexture9* target = nullptr;
    // Render targets have to live in the default pool.
    EXPECT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &target, nullptr),
              D3DERR_INVALIDCALL);
}

// A level takes its whole content without a copy: until then it reads as zeros, then the lock
// finds the very bytes given. Bytes of another size, a locked level and a level out of range are
// refused and stay with the caller.
TEST_F(NullDeviceTest, LevelsTakeTheirWholeContentWithoutACopy) {
    IDirect3DTexture9* texture = nullptr;
    // Level 0 takes 4 x 2 x 4 = 32 bytes and level 1 takes 2 x 1 x 4 = 8, the sizes that the calls
    // below meet or miss.
    ASSERT_EQ(device_->CreateTexture(4, 2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* level1 = static_cast<const uint8_t*>(locked.pBits);
    EXPECT_EQ(std::count(level1, level1 + 8, 0), 8);
    texture->UnlockRect(1);

    std::vector<uint8_t> bits(32);
    // No byte is zero, so the content cannot be mistaken for an untouched level.
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i + 1);
    // The vector is about to be moved away, so a copy is kept for comparing content, and the
    // address for showing that the level took over the same memory.
    const std::vector<uint8_t> given = bits;
    const uint8_t* where = bits.data();
    EXPECT_TRUE(platform::d3d9::TakeLevelBits(texture, 0, std::move(bits)));
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.pBits, where);
    EXPECT_TRUE(std::equal(given.begin(), given.end(), static_cast<const uint8_t*>(locked.pBits)));
    EXPECT_FALSE(platform::d3d9::TakeLevelBits(texture, 0, std::vector<uint8_t>(32))) << "locked";
    texture->UnlockRect(0);

    std::vector<uint8_t> short_bits(7, 1);
    EXPECT_FALSE(platform::d3d9::TakeLevelBits(texture, 1, std::move(short_bits)));
    // A refused call must not move from its argument: all seven bytes are still with the caller.
    EXPECT_EQ(short_bits.size(), 7u);
    EXPECT_FALSE(platform::d3d9::TakeLevelBits(texture, 2, std::vector<uint8_t>(2, 1)));
    texture->Release();
}

}  // namespace
