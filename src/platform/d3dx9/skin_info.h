#pragma once
#include "platform/d3dx9/d3dx_mesh.h"
#include "platform/d3dx9/math_types.h"

// The bones of a skinned mesh: a palette range used by a group of faces after conversion.
struct D3DXBONECOMBINATION {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
    DWORD* BoneId;  // palette entry -> bone number; UINT32_MAX where unused
};

// Which vertices each bone moves, by how much, and the bone's offset matrix (from the mesh into
// the bone's space).
class ID3DXSkinInfo : public IUnknown {
public:
    virtual DWORD GetNumBones() = 0;
    virtual DWORD GetNumVertices() = 0;
    // Null for a bone number out of range.
    virtual const char* GetBoneName(DWORD bone) = 0;
    virtual HRESULT SetBoneName(DWORD bone, const char* name) = 0;
    virtual D3DXMATRIX* GetBoneOffsetMatrix(DWORD bone) = 0;
    virtual HRESULT SetBoneOffsetMatrix(DWORD bone, const D3DXMATRIX* offset) = 0;
    virtual DWORD GetNumBoneInfluences(DWORD bone) = 0;
    // Vertex numbers must lie below the vertex count.
    virtual HRESULT SetBoneInfluence(DWORD bone, DWORD count, const DWORD* vertices,
                                     const float* weights) = 0;
    virtual HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) = 0;
    // The most bones any one vertex depends on (at most four count after conversion).
    virtual HRESULT GetMaxVertexInfluences(DWORD* max) = 0;
    // A copy of the mesh whose vertices carry their blend weights (one float per influence but
    // the last) and four blend indices (UBYTE4) right after the position. The indices are the
    // skin's own bone numbers, so the whole skin is one palette whatever `palette_size`; the
    // combination table has one entry per attribute listing the first `palette_size` bones.
    // Each vertex keeps its four strongest influences, their weights scaled to sum to one; a
    // vertex no bone names follows bone 0. Skins of more than 256 bones cannot be indexed in
    // four bytes and are refused.
    virtual HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh* mesh, DWORD options, DWORD palette_size,
                                                const DWORD* adjacency_in, DWORD* adjacency_out,
                                                DWORD* face_remap, ID3DXBuffer** vertex_remap,
                                                DWORD* max_vertex_influences, DWORD* bone_combination_count,
                                                ID3DXBuffer** bone_combinations, ID3DXMesh** out) = 0;
};

HRESULT D3DXCreateSkinInfo(DWORD vertices, const D3DVERTEXELEMENT9* declaration, DWORD bones,
                           ID3DXSkinInfo** skin);

// Skins vertices that carry their own blend weights and indices (as converted above): each
// position and normal becomes the weighted sum of itself under its bones' palette matrices;
// other bytes are copied. An index at or beyond `bone_count` contributes nothing.
HRESULT SkinBlendedVertices(const D3DVERTEXELEMENT9* declaration, const D3DXMATRIX* palette, DWORD bone_count,
                            const void* source, void* target, DWORD vertex_count);
