#pragma once
#include "platform/d3d9/d3d9_resources.h"

// A reference-counted block of bytes handed out by the D3DX helpers.
class ID3DXBuffer : public IUnknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};

// A zeroed buffer of `size` bytes.
HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer);
