/*
 * Turns the bit fields of a flexible vertex format into an element array for stream 0, and element
 * arrays into vertex sizes. Elements are appended in the fixed order in which such a vertex lies
 * in memory, each starting where the one before it ends. The vertex size of a format is measured
 * on the array built from it, so both conversions share one table of type sizes.
 */
#include "platform/d3d9/vertex_format.h"

#include <algorithm>

namespace {

D3DDECLTYPE FloatType(UINT count) {
    switch (count) {
        case 1:
            return D3DDECLTYPE_FLOAT1;
        case 2:
            return D3DDECLTYPE_FLOAT2;
        case 3:
            return D3DDECLTYPE_FLOAT3;
        default:
            return D3DDECLTYPE_FLOAT4;
    }
}

// Each coordinate set has two bits, starting at bit 16, so set 1 is read from bits 18 and 19. The
// bits are a code, not a count: zero means two floats, which is the default case.
UINT TexCoordFloats(DWORD fvf, UINT index) {
    switch ((fvf >> (index * 2 + 16)) & 3) {
        case D3DFVF_TEXTUREFORMAT1:
            return 1;
        case D3DFVF_TEXTUREFORMAT3:
            return 3;
        case D3DFVF_TEXTUREFORMAT4:
            return 4;
        default:
            return 2;
    }
}

}  // namespace

// Offsets and vertex sizes both rest on this table: a type that yields 0 would leave the next
// element at the same offset.
UINT D3DXGetDeclTypeSize(BYTE type) {
    switch (type) {
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_D3DCOLOR:
        case D3DDECLTYPE_UBYTE4:
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_UBYTE4N:
        case D3DDECLTYPE_SHORT2N:
        case D3DDECLTYPE_USHORT2N:
        case D3DDECLTYPE_UDEC3:
        case D3DDECLTYPE_DEC3N:
        case D3DDECLTYPE_FLOAT16_2:
            return 4;
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_SHORT4:
        case D3DDECLTYPE_SHORT4N:
        case D3DDECLTYPE_USHORT4N:
        case D3DDECLTYPE_FLOAT16_4:
            return 8;
        case D3DDECLTYPE_FLOAT3:
            return 12;
        case D3DDECLTYPE_FLOAT4:
            return 16;
        default:
            return 0;
    }
}

// A refused format may leave the array partly written and without its end marker, so use it only
// on success.
HRESULT D3DXDeclaratorFromFVF(DWORD fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) {
    if (!declaration) return D3DERR_INVALIDCALL;
    UINT count = 0;
    WORD offset = 0;
    auto add = [&](D3DDECLTYPE type, D3DDECLUSAGE usage, BYTE index) {
        declaration[count++] = {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index};
        offset = static_cast<WORD>(offset + D3DXGetDeclTypeSize(type));
    };
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    } else if (position == D3DFVF_XYZRHW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
    } else if (position == D3DFVF_XYZW) {
        add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
    } else if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        // The XYZB codes go up in steps of 2 from just above XYZRHW: XYZB1 is 6, (6 - 4) / 2 = 1,
        // and XYZB5 is 14, giving 5.
        UINT betas = (position - D3DFVF_XYZRHW) / 2;
        const bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        // The last beta then holds packed indices instead of a weight. XYZB5 is accepted only in
        // this form, as four weights and the indices; five weights fit no float type.
        if (lastIsIndices) --betas;
        if (betas > 4) return D3DERR_INVALIDCALL;
        if (betas > 0) add(FloatType(betas), D3DDECLUSAGE_BLENDWEIGHT, 0);
        if (lastIsIndices)
            add((fvf & D3DFVF_LASTBETA_UBYTE4) ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR,
                D3DDECLUSAGE_BLENDINDICES, 0);
    } else if (position != 0) {
        // A format without any position bits passes and simply gets no position element.
        return D3DERR_INVALIDCALL;
    }
    if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (fvf & D3DFVF_PSIZE) add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (fvf & D3DFVF_SPECULAR) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    const UINT textures = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field is four bits wide and can say up to 15.
    if (textures > 8) return D3DERR_INVALIDCALL;
    for (UINT i = 0; i < textures; ++i)
        add(FloatType(TexCoordFloats(fvf, i)), D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(i));
    declaration[count] = D3DDECL_END();
    return D3D_OK;
}

UINT D3DXGetFVFVertexSize(DWORD fvf) {
    D3DVERTEXELEMENT9 elements[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(fvf, elements))) return 0;
    return D3DXGetDeclVertexSize(elements, 0);
}

// Takes the furthest end instead of adding sizes, so gaps and element order don't matter.
// Position, diffuse and one two-float coordinate set end at 12, 16 and 24, giving 24.
UINT D3DXGetDeclVertexSize(const D3DVERTEXELEMENT9* declaration, DWORD stream) {
    if (!declaration) return 0;
    UINT size = 0;
    for (UINT i = 0; i < MAXD3DDECLLENGTH && declaration[i].Stream != 0xFF; ++i)
        if (declaration[i].Stream == stream)
            size = std::max(size, declaration[i].Offset + D3DXGetDeclTypeSize(declaration[i].Type));
    return size;
}
