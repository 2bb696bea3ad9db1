#pragma once
#include "platform/d3d9/d3d9_types.h"

// Conversions between flexible vertex formats, element arrays and vertex sizes.

constexpr UINT MAX_FVF_DECL_SIZE = MAXD3DDECLLENGTH + 1;

// Fills the element array (end marker included); D3DERR_INVALIDCALL for a format it cannot express.
HRESULT D3DXDeclaratorFromFVF(DWORD fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);
UINT D3DXGetFVFVertexSize(DWORD fvf);
// Size of one vertex of the given stream: the end of its furthest element.
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* declaration, DWORD stream);
// Byte size of one element type (0 for D3DDECLTYPE_UNUSED and unknown types).
UINT D3DXGetDeclTypeSize(BYTE type);
