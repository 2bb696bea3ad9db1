#pragma once
#include <cstdint>

namespace v3d {
class Mesh;
}  // namespace v3d

// One vertex of the shadow quad: position, diffuse colour (ARGB) and texture coordinates.
struct ShadowQuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(ShadowQuadVertex) == 24);

// The mesh "shadow": a unit square lying just above the ground (y 0.01), two triangles, white
// with alpha 0xAF. Every object's shadow and the ground decals are entities of it. Null, after
// an engine error report, when its buffers cannot be made or filled.
v3d::Mesh* CreateShadowQuad();
