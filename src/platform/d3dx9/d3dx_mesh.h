#pragma once
#include "platform/d3d9/direct3d_device9.h"
#include "platform/d3d9/vertex_format.h"
#include "platform/d3dx9/d3dx_buffer.h"

// Mesh options: index size and where the buffers live.
constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
constexpr DWORD D3DXMESH_MANAGED = 0x220;
// Optimisation flags.
constexpr DWORD D3DXMESHOPT_COMPACT = 0x01000000;
constexpr DWORD D3DXMESHOPT_ATTRSORT = 0x02000000;
constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000;

// A triangle list with one vertex buffer of one declaration, an index buffer and one attribute
// (material number) per face.
class ID3DXMesh : public IUnknown {
public:
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    // 0 when the declaration has no vertex-format equivalent.
    virtual DWORD GetFVF() = 0;
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) = 0;
    virtual DWORD GetNumBytesPerVertex() = 0;
    virtual DWORD GetOptions() = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // Each hands out one reference.
    virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) = 0;
    virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) = 0;
    virtual HRESULT LockVertexBuffer(DWORD flags, void** data) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD flags, void** data) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;
    virtual HRESULT LockAttributeBuffer(DWORD flags, DWORD** data) = 0;
    virtual HRESULT UnlockAttributeBuffer() = 0;
    // Renames the meaning of the vertex bytes: the new declaration must describe a vertex of
    // the same size.
    virtual HRESULT UpdateSemantics(const D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) = 0;
    // A copy with the faces grouped by attribute (in order of attribute, stable), vertices
    // unchanged; the options of the copy are `flags` without the optimisation bits.
    virtual HRESULT Optimize(DWORD flags, const DWORD* adjacency_in, DWORD* adjacency_out, DWORD* face_remap,
                             ID3DXBuffer** vertex_remap, ID3DXMesh** mesh) = 0;
};

// An empty mesh of the given size on the device. 16-bit indices unless D3DXMESH_32BIT; more
// than 65535 vertices need it.
HRESULT D3DXCreateMesh(DWORD faces, DWORD vertices, DWORD options, const D3DVERTEXELEMENT9* declaration,
                       IDirect3DDevice9* device, ID3DXMesh** mesh);
// The vertex format of a declaration; D3DERR_INVALIDCALL when it has none.
HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* declaration, DWORD* fvf);
// Elements before the end marker; MAX_FVF_DECL_SIZE when there is none within that many.
UINT D3DXGetDeclLength(const D3DVERTEXELEMENT9* declaration);
