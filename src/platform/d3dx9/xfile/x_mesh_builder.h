#pragma once
#include <string>
#include <vector>

#include "platform/d3dx9/mesh_hierarchy.h"
#include "platform/d3dx9/xfile/x_object.h"

namespace xfile {

struct BuiltMaterial {
    D3DMATERIAL9 material{};
    std::string texture;
    bool has_texture = false;
};

struct BuiltBone {
    std::string name;
    D3DXMATRIX offset{};
    std::vector<DWORD> vertices;
    std::vector<float> weights;
};

// A Mesh object turned into what a D3DX mesh holds: one vertex layout (position, then normal,
// colour and texture coordinates when the file has them, then the elements of declaration
// data), vertices split where a position has more than one normal, polygons as triangle fans,
// one material number per triangle, and the skin with its weights on the split vertices.
struct BuiltMesh {
    std::string name;
    std::vector<D3DVERTEXELEMENT9> declaration;  // with the end marker
    DWORD vertex_size = 0;
    DWORD vertex_count = 0;
    std::vector<unsigned char> vertices;
    std::vector<DWORD> indices;     // three per triangle
    std::vector<DWORD> attributes;  // one per triangle
    std::vector<BuiltMaterial> materials;
    std::vector<BuiltBone> bones;
    DWORD dropped_weights = 0;
};

// False, with the reason, when a count or an index of the object disagrees with its data.
bool BuildMesh(const XObject& mesh, BuiltMesh& out, std::string& error);

}  // namespace xfile
