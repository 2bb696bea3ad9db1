#pragma once
#include "platform/d3d9/d3d9_resources.h"

namespace platform::d3d9 {

constexpr UINT kMaxTextureStages = 8;
constexpr UINT kMaxSamplers = 16;
constexpr UINT kMaxStreams = 16;
constexpr UINT kMaxWorldMatrices = 256;
constexpr UINT kMaxShaderConstants = 256;

struct StreamBinding {
    IDirect3DVertexBuffer9* buffer = nullptr;
    UINT offset = 0;
    UINT stride = 0;
};

// Everything the device remembers between calls that a state block captures. Object pointers
// hold one reference each (see DeviceStateReferences).
struct DeviceState {
    DWORD renderStates[D3DRS_COUNT];
    DWORD stageStates[kMaxTextureStages][D3DTSS_COUNT];
    DWORD samplerStates[kMaxSamplers][D3DSAMP_COUNT];
    D3DMATRIX view;
    D3DMATRIX projection;
    D3DMATRIX textureMatrices[kMaxTextureStages];
    D3DMATRIX world[kMaxWorldMatrices];
    IDirect3DBaseTexture9* textures[kMaxSamplers];
    D3DVIEWPORT9 viewport;
    RECT scissor;
    StreamBinding streams[kMaxStreams];
    IDirect3DIndexBuffer9* indices;
    IDirect3DVertexDeclaration9* declaration;
    DWORD fvf;
    IDirect3DVertexShader9* vertexShader;
    float constants[kMaxShaderConstants][4];
    BOOL softwareVertexProcessing;
};

// The Direct3D defaults for a device whose back buffer is width x height.
void SetDefaultState(DeviceState& state, bool autoDepthStencil, UINT width, UINT height);
// AddRef (or Release) every object the state points to.
void AddStateReferences(const DeviceState& state);
void ReleaseStateReferences(DeviceState& state);

const D3DMATRIX& IdentityMatrix();
inline DWORD FloatBits(float value) {
    DWORD bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline float BitsFloat(DWORD bits) {
    float value;
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace platform::d3d9
