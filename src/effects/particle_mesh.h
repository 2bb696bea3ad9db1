#pragma once
#include <cstdint>
#include <string>

namespace v3d {
class Mesh;
}

// The quads an emitter's mesh has room for: 100 particles of two triangles and four vertices.
inline constexpr uint32_t kParticleMeshPrimitives = 200;
inline constexpr uint32_t kParticleMeshVertices = 400;

// The buffers' layout: stream 0 positions, stream 1 packed ARGB colours, stream 2 texture
// coordinates, and 16-bit indices.
struct ParticleTexcoord {
    float u;
    float v;
};
static_assert(sizeof(ParticleTexcoord) == 8);

// Makes the emitter's mesh under the name, replacing a mesh of that name: an empty mesh with
// one sub-mesh of dynamic buffers sized for the quads above. Null without the engine's
// managers; a mesh without a sub-mesh when the buffers could not be made.
v3d::Mesh* CreateParticleMesh(const std::string& name);
