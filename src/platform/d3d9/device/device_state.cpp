/*
 * Fills a DeviceState with its starting values and manages the object references it holds.
 * SetDefaultState writes render states, then stages, samplers, matrices and bindings, leaving each
 * object pointer null. AddStateReferences and ReleaseStateReferences walk the same set of
 * pointers, so that one undoes the counts the other took.
 */
#include "platform/d3d9/device/device_state.h"

#include <cstring>

namespace platform::d3d9 {

// One shared instance that lives until the program ends; SetDefaultState copies it into each
// matrix slot.
const D3DMATRIX& IdentityMatrix() {
    static const D3DMATRIX identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    return identity;
}

namespace {

// The array is indexed by the D3DRS_ values themselves and must hold D3DRS_COUNT entries. States
// with a float value are stored as the float's bits, so 1.0f becomes 0x3F800000 and not the
// integer 1.
void SetRenderStateDefaults(DWORD* rs, bool autoDepthStencil) {
    // A state not listed below keeps zero, which reads as FALSE or as 0.0f; alpha blending, for
    // example, starts off.
    std::memset(rs, 0, sizeof(DWORD) * D3DRS_COUNT);
    // Depth testing starts on just for a device that gets its own depth buffer.
    rs[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = FloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
    rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    rs[D3DRS_DEBUGMONITORTOKEN] = 0xBAADCAFE;
    rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
    // The four low bits enable writes to red, green, blue and alpha.
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_POSITIONDEGREE] = 3;
    rs[D3DRS_NORMALDEGREE] = 1;
    rs[D3DRS_MINTESSELLATIONLEVEL] = FloatBits(1.0f);
    rs[D3DRS_MAXTESSELLATIONLEVEL] = FloatBits(1.0f);
    rs[D3DRS_ADAPTIVETESS_Z] = FloatBits(1.0f);
    rs[D3DRS_CCW_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_COLORWRITEENABLE1] = 0xF;
    rs[D3DRS_COLORWRITEENABLE2] = 0xF;
    rs[D3DRS_COLORWRITEENABLE3] = 0xF;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
}

}  // namespace

// Overwrites object pointers without releasing them, so the state may be uninitialized memory; a
// state that still holds references must go through ReleaseStateReferences first.
void SetDefaultState(DeviceState& state, bool autoDepthStencil, UINT width, UINT height) {
    SetRenderStateDefaults(state.renderStates, autoDepthStencil);
    for (UINT stage = 0; stage < kMaxTextureStages; ++stage) {
        DWORD* ts = state.stageStates[stage];
        std::memset(ts, 0, sizeof(DWORD) * D3DTSS_COUNT);
        // Stage 0 multiplies the texture by the current colour, which at the first stage is the
        // diffuse colour. The disabled colour operation at stage 1 ends the cascade there.
        ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the coordinate set of its own number, so stage 3 reads set 3.
        ts[D3DTSS_TEXCOORDINDEX] = stage;
        ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (UINT sampler = 0; sampler < kMaxSamplers; ++sampler) {
        DWORD* ss = state.samplerStates[sampler];
        std::memset(ss, 0, sizeof(DWORD) * D3DSAMP_COUNT);
        ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DSAMP_MAXANISOTROPY] = 1;
    }
    state.view = IdentityMatrix();
    state.projection = IdentityMatrix();
    for (D3DMATRIX& m : state.textureMatrices) m = IdentityMatrix();
    for (D3DMATRIX& m : state.world) m = IdentityMatrix();
    for (auto& texture : state.textures) texture = nullptr;
    // Viewport and scissor both cover the whole back buffer: 640 x 480 gives a scissor of 0, 0,
    // 640, 480, with right and bottom exclusive. The depth range is 0 to 1.
    state.viewport = {0, 0, width, height, 0.0f, 1.0f};
    state.scissor = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    for (StreamBinding& stream : state.streams) stream = StreamBinding{};
    state.indices = nullptr;
    state.declaration = nullptr;
    state.fvf = 0;
    state.vertexShader = nullptr;
    std::memset(state.constants, 0, sizeof state.constants);
    state.softwareVertexProcessing = FALSE;
}

// Counts per slot, not per object: a texture bound to two samplers gains two references, matching
// the two that ReleaseStateReferences drops. Empty slots are skipped.
void AddStateReferences(const DeviceState& state) {
    for (auto* texture : state.textures)
        if (texture) texture->AddRef();
    for (const StreamBinding& stream : state.streams)
        if (stream.buffer) stream.buffer->AddRef();
    if (state.indices) state.indices->AddRef();
    if (state.declaration) state.declaration->AddRef();
    if (state.vertexShader) state.vertexShader->AddRef();
}

// Each pointer is cleared once released, so a second call finds nothing to release. Stream offsets
// and strides are left as they were.
void ReleaseStateReferences(DeviceState& state) {
    for (auto*& texture : state.textures)
        if (texture) texture->Release(), texture = nullptr;
    for (StreamBinding& stream : state.streams)
        if (stream.buffer) stream.buffer->Release(), stream.buffer = nullptr;
    if (state.indices) state.indices->Release(), state.indices = nullptr;
    if (state.declaration) state.declaration->Release(), state.declaration = nullptr;
    if (state.vertexShader) state.vertexShader->Release(), state.vertexShader = nullptr;
}

}  // namespace platform::d3d9
