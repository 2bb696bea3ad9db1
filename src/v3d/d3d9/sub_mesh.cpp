/*
 * Works out how many primitives a plain run of vertices gives; integer division drops leftovers,
 * so 7 vertices of code 3 give 2.
 */
#include "v3d/d3d9/sub_mesh.h"

namespace v3d {

int64_t PrimitiveCountWithoutIndices(int32_t primitive_type, uint32_t vertex_count) {
    switch (primitive_type) {
        case 0:
        case 5:
            return 0;
        case 1:
        case 2:
            return vertex_count / 2;
        case 3:
            return vertex_count / 3;
        case 4:
            return vertex_count >= 2 ? vertex_count - 2 : 0;
        default:
            return -1;
    }
}

}  // namespace v3d
