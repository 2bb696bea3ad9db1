#pragma once
#include "platform/d3d9/direct3d_device9.h"
#include "platform/d3dx9/math_types.h"

// The constant table of a vertex shader: where each uniform of the shader lives in the device's
// float constant registers. A matrix occupies one register per column (the column-major packing
// of the original); an int or float takes the x component of one register; arrays are packed.
// Set* write through IDirect3DDevice9::SetVertexShaderConstantF.

using D3DXHANDLE = const char*;

enum D3DXREGISTER_SET : uint32_t { D3DXRS_BOOL = 0, D3DXRS_INT4 = 1, D3DXRS_FLOAT4 = 2, D3DXRS_SAMPLER = 3 };
enum D3DXPARAMETER_CLASS : uint32_t {
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
};
enum D3DXPARAMETER_TYPE : uint32_t { D3DXPT_BOOL = 1, D3DXPT_INT = 2, D3DXPT_FLOAT = 3 };

struct D3DXCONSTANT_DESC {
    const char* Name;
    D3DXREGISTER_SET RegisterSet;
    UINT RegisterIndex;
    UINT RegisterCount;  // of the whole constant, all elements
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;  // 1 for a non-array
    UINT StructMembers;
    UINT Bytes;
    const void* DefaultValue;
};

class ID3DXConstantTable : public IUnknown {
public:
    // Top-level constants only (parent null); null for an unknown name.
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) = 0;
    // count: in, room in desc; out, descriptions written (always 1 here).
    virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc, UINT* count) = 0;
    virtual HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE constant, const D3DXMATRIX* matrix) = 0;
    // Writes at most as many matrices as the array holds.
    virtual HRESULT SetMatrixArray(IDirect3DDevice9* device, D3DXHANDLE constant, const D3DXMATRIX* matrices,
                                   UINT count) = 0;
    virtual HRESULT SetInt(IDirect3DDevice9* device, D3DXHANDLE constant, INT value) = 0;
    virtual HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE constant, float value) = 0;
};

// Reads the uniforms of NUL-terminated shader text (as given to CreateVertexShader).
// D3DERR_INVALIDCALL for null arguments or text without any uniform.
HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** table);
