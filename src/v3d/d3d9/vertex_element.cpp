/*
 * Maps an element's type code to its size in bytes, the component size times the component count:
 * VET_SHORT3 is 3 x 2 = 6, while a colour takes 4 in all.
 */
#include "v3d/d3d9/vertex_element.h"

namespace v3d {

uint32_t VertexElement::get_size() const {
    switch (type) {
        case VET_FLOAT1:
            return 4;
        case VET_FLOAT2:
            return 8;
        case VET_FLOAT3:
            return 12;
        case VET_FLOAT4:
            return 16;
        case VET_COLOUR:
        case VET_COLOUR_ARGB:
        case VET_COLOUR_ABGR:
        case VET_UBYTE4:
        case VET_SHORT2:
            return 4;
        case VET_SHORT1:
            return 2;
        case VET_SHORT3:
            return 6;
        case VET_SHORT4:
            return 8;
        default:
            return 0;
    }
}

}  // namespace v3d
