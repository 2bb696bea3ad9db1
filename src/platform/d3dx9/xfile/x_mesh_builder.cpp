/*
 * Converts a Mesh object into flat arrays ready for Direct3D: interleaved vertices with their
 * declaration, a triangle list, one material number per triangle, and bones with weights.
 * BuildMesh reads positions and faces first, since the child objects are checked against their
 * counts, and then gathers the children in whatever order they come. Next it splits vertices that
 * need more than one normal, lays out and writes the vertex data, and cuts polygons into
 * triangles. Bones come last, because each weight must also reach the copies made by the split.
 * The helpers return false with a reason in error when the data do not add up.
 */
#include "platform/d3dx9/xfile/x_mesh_builder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace xfile {

namespace {

// Marks a vertex that has no normal yet and a skin index that could not be read. As the largest
// uint32_t it is at or above any position count, so range checks treat it as outside the mesh.
constexpr uint32_t kNone = UINT32_MAX;

// A face as a run in the flat corner list. A triangle followed by a quad gives {0, 3} and {3, 4}.
struct Polygon {
    size_t first;  // into the corner list
    uint32_t count;
};

// Polygons as a list of corners: count, then that many indices, for each face.
bool ReadFaces(XValueReader& reader, uint32_t limit, std::vector<uint32_t>& corners,
               std::vector<Polygon>& faces, std::string& error) {
    uint32_t face_count = 0;
    // Each face needs at least one number, its own corner count, so this bounds the count before
    // memory is reserved for it.
    if (!reader.count(face_count) || face_count > reader.numbers_left()) {
        error = "a face count beyond the data";
        return false;
    }
    faces.reserve(face_count);
    corners.reserve(static_cast<size_t>(face_count) * 3);
    for (uint32_t f = 0; f < face_count; ++f) {
        uint32_t count = 0;
        if (!reader.count(count) || count > reader.numbers_left()) {
            error = "a face cut short";
            return false;
        }
        // Recorded before the corners are added, while the list size is still the start of this
        // face. Faces with fewer than three corners are kept here too, so that face numbers stay
        // in step with the normals and the material list.
        faces.push_back({corners.size(), count});
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t index = 0;
            // The limit is the number of positions for the mesh's own faces and the number of
            // normals for the faces of MeshNormals.
            if (!reader.count(index) || index >= limit) {
                error = "a face index outside the mesh";
                return false;
            }
            corners.push_back(index);
        }
    }
    return true;
}

bool ReadMatrix(XValueReader& reader, D3DXMATRIX& out) { return reader.floats(&out.m[0][0], 16); }

// Takes red, green, blue, alpha and packs them as D3DCOLOR, with alpha in the top byte. The clamp
// keeps a channel from spilling into its neighbour, and adding 0.5 rounds to nearest: {1, 0.5, 0,
// 1} gives 0xFFFF8000.
DWORD PackColour(const float rgba[4]) {
    auto channel = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return static_cast<DWORD>(v * 255.0f + 0.5f);
    };
    return (channel(rgba[3]) << 24) | (channel(rgba[0]) << 16) | (channel(rgba[1]) << 8) | channel(rgba[2]);
}

// Per-position data from DeclData or FVFData: elements at offsets in a source vertex.
struct ExtraData {
    // The offsets here refer to the source vertex in words; BuildMesh assigns new ones for the
    // output.
    std::vector<D3DVERTEXELEMENT9> elements;
    DWORD stride = 0;
    // The vertices one after another, stride bytes each, one for each position.
    std::vector<uint32_t> words;
};

// Reads four numbers per element, then a word count and the words. The data hold no offsets;
// elements are taken as packed in the order listed.
bool ReadDeclData(const XObject& object, uint32_t vertex_count, ExtraData& out, std::string& error) {
    XValueReader reader(object);
    uint32_t element_count = 0;
    // With at most 64 elements of at most 16 bytes the offset reaches 1024, well within a WORD.
    if (!reader.count(element_count) || element_count > 64) {
        error = "declaration data with a bad element count";
        return false;
    }
    WORD offset = 0;
    for (uint32_t i = 0; i < element_count; ++i) {
        uint32_t type = 0, method = 0, usage = 0, usage_index = 0;
        // The size lookup sees just the low byte of type, so the separate test against 255 is
        // needed: 258 would otherwise pass as type 2.
        if (!reader.count(type) || !reader.count(method) || !reader.count(usage) ||
            !reader.count(usage_index) || D3DXGetDeclTypeSize(static_cast<BYTE>(type)) == 0 || type > 255 ||
            usage > 13 || usage_index > 255) {
            error = "declaration data with a bad element";
            return false;
        }
        out.elements.push_back({0, offset, static_cast<BYTE>(type), static_cast<BYTE>(method),
                                static_cast<BYTE>(usage), static_cast<BYTE>(usage_index)});
        offset = static_cast<WORD>(offset + D3DXGetDeclTypeSize(static_cast<BYTE>(type)));
    }
    out.stride = offset;
    uint32_t word_count = 0;
    // The words must cover each position exactly: a stride of 12 and 10 vertices need 30 words.
    // The products are 64-bit so that a large count cannot wrap round to a match.
    if (!reader.count(word_count) ||
        static_cast<uint64_t>(word_count) * 4 != static_cast<uint64_t>(out.stride) * vertex_count ||
        word_count > reader.numbers_left()) {
        error = "declaration data whose size does not match the vertices";
        return false;
    }
    out.words.resize(word_count);
    for (uint32_t& word : out.words) reader.count(word);
    return true;
}

// Does the same job as ReadDeclData, but the layout comes from one vertex-format code, which D3DX
// expands into elements.
bool ReadFvfData(const XObject& object, uint32_t vertex_count, ExtraData& out, std::string& error) {
    XValueReader reader(object);
    uint32_t fvf = 0;
    uint32_t word_count = 0;
    D3DVERTEXELEMENT9 elements[MAX_FVF_DECL_SIZE];
    if (!reader.count(fvf) || FAILED(D3DXDeclaratorFromFVF(fvf, elements)) || !reader.count(word_count)) {
        error = "vertex-format data with a bad format";
        return false;
    }
    // The expanded declaration ends with an entry of stream 0xFF, which is a marker and is not
    // copied.
    for (UINT i = 0; i < MAX_FVF_DECL_SIZE && elements[i].Stream != 0xFF; ++i)
        out.elements.push_back(elements[i]);
    out.stride = D3DXGetFVFVertexSize(fvf);
    if (static_cast<uint64_t>(word_count) * 4 != static_cast<uint64_t>(out.stride) * vertex_count ||
        word_count > reader.numbers_left()) {
        error = "vertex-format data whose size does not match the vertices";
        return false;
    }
    out.words.resize(word_count);
    for (uint32_t& word : out.words) reader.count(word);
    return true;
}

// The eleven numbers are four for diffuse, one for power, three for specular and three for
// emissive. Ambient is not among them and is set to black. If several texture names are present,
// the last one stands.
bool ReadMaterial(const XObject& object, BuiltMaterial& out, std::string& error) {
    XValueReader reader(object);
    float values[11];
    if (!reader.floats(values, 11)) {
        error = "a material cut short";
        return false;
    }
    D3DMATERIAL9& m = out.material;
    m.Diffuse = {values[0], values[1], values[2], values[3]};
    m.Power = values[4];
    m.Specular = {values[5], values[6], values[7], 1.0f};
    m.Emissive = {values[8], values[9], values[10], 1.0f};
    m.Ambient = {0, 0, 0, 1};
    for (const auto& child : object.children) {
        const XObject* texture = child->resolved();
        if (texture != nullptr && texture->type == "TextureFilename" && !texture->strings.empty()) {
            out.texture = texture->strings.front();
            out.has_texture = true;
        }
    }
    return true;
}

// Fills one material number per face and a list of exactly material_count materials, so that each
// stored number has an entry.
bool ReadMaterialList(const XObject& object, size_t face_count, std::vector<uint32_t>& face_materials,
                      std::vector<BuiltMaterial>& materials, std::string& error) {
    XValueReader reader(object);
    uint32_t material_count = 0;
    uint32_t index_count = 0;
    if (!reader.count(material_count) || !reader.count(index_count) || index_count > reader.numbers_left() ||
        index_count > face_count || material_count > 65536) {
        error = "a material list whose counts disagree with the mesh";
        return false;
    }
    // Faces start on material 0, which stands if the list gives no indices. With four faces and
    // the indices 0 and 2, the result is 0, 2, 2, 2.
    face_materials.resize(face_count, 0);
    for (uint32_t i = 0; i < index_count; ++i) {
        uint32_t index = 0;
        if (!reader.count(index) || index >= material_count) {
            error = "a face material outside the material list";
            return false;
        }
        face_materials[i] = index;
    }
    // Exporters that write fewer indices than faces mean the last one for the rest.
    for (size_t i = index_count; i < face_count && index_count > 0; ++i)
        face_materials[i] = face_materials[index_count - 1];
    for (const auto& child : object.children) {
        // A material may be written inside the list or referenced by name; both come out of
        // resolved() the same way.
        const XObject* material = child->resolved();
        if (material == nullptr || material->type != "Material") continue;
        BuiltMaterial built;
        if (!ReadMaterial(*material, built, error)) return false;
        materials.push_back(std::move(built));
    }
    // Surplus materials are cut and absent ones are filled with grey. With three declared and two
    // found, material 2 is grey, and faces that use it still have a valid entry.
    if (materials.size() > material_count) materials.resize(material_count);
    BuiltMaterial grey;
    grey.material.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    grey.material.Ambient = {0, 0, 0, 1};
    materials.resize(material_count, grey);
    return true;
}

// Reads one bone: its name, a count, that many position indices, that many weights and the offset
// matrix. positions and bone.weights come back in step, holding the kept entries alone.
// bone.vertices stays empty for BuildMesh to fill, and dropped adds up over all bones.
bool ReadSkinWeights(const XObject& object, uint32_t position_count, BuiltBone& bone, DWORD& dropped,
                     std::vector<uint32_t>& positions, std::string& error) {
    XValueReader reader(object);
    uint32_t count = 0;
    // One check covers the indices, the weights and the sixteen matrix numbers together, which is
    // why the reads below do not test for running out.
    if (!reader.string(bone.name) || !reader.count(count) ||
        static_cast<uint64_t>(count) * 2 + 16 > reader.numbers_left()) {
        error = "skin weights whose count disagrees with their data";
        return false;
    }
    positions.resize(count);
    for (uint32_t& index : positions) {
        if (!reader.count(index)) index = kNone;
    }
    // All weights are read before any entry is dropped, because weight i belongs to index i of the
    // full list and the matrix follows the last weight.
    std::vector<float> weights(count);
    reader.floats(weights.data(), count);
    ReadMatrix(reader, bone.offset);
    bone.weights.clear();
    bone.vertices.clear();
    std::vector<uint32_t> kept;
    for (uint32_t i = 0; i < count; ++i) {
        // An index outside the mesh costs its own weight and not the whole mesh; the loader
        // reports the total.
        if (positions[i] >= position_count) {
            ++dropped;
            continue;
        }
        kept.push_back(positions[i]);
        bone.weights.push_back(weights[i]);
    }
    positions = std::move(kept);
    return true;
}

}  // namespace

// Starts from an empty result, so out may be reused. After a false return its contents are partial
// and should be discarded.
bool BuildMesh(const XObject& mesh, BuiltMesh& out, std::string& error) {
    out = BuiltMesh{};
    out.name = mesh.name;
    XValueReader reader(mesh);
    uint32_t position_count = 0;
    // Three numbers per position; the product is taken in 64 bits so that a huge count cannot wrap
    // and pass.
    if (!reader.count(position_count) || static_cast<uint64_t>(position_count) * 3 > reader.numbers_left()) {
        error = "a vertex count beyond the data";
        return false;
    }
    std::vector<float> positions(static_cast<size_t>(position_count) * 3);
    reader.floats(positions.data(), positions.size());
    std::vector<uint32_t> corners;
    std::vector<Polygon> faces;
    // Continues with the same reader, as the faces follow directly after the positions.
    if (!ReadFaces(reader, position_count, corners, faces, error)) return false;

    std::vector<float> normals;
    std::vector<uint32_t> normal_corners;
    std::vector<float> uvs;
    std::vector<DWORD> colours;
    std::vector<uint32_t> face_materials;
    ExtraData extra;
    bool has_extra = false;
    std::vector<const XObject*> skin_objects;
    for (const auto& child : mesh.children) {
        const XObject* object = child->resolved();
        if (object == nullptr) continue;
        XValueReader data(*object);
        // Normals come with their own face list, whose indices select normals. The corner count of
        // each face must agree with the mesh, so that entry c of both corner lists means the same
        // corner.
        if (object->type == "MeshNormals") {
            uint32_t count = 0;
            if (!data.count(count) || static_cast<uint64_t>(count) * 3 > data.numbers_left()) {
                error = "a normal count beyond the data";
                return false;
            }
            normals.resize(static_cast<size_t>(count) * 3);
            data.floats(normals.data(), normals.size());
            std::vector<Polygon> normal_faces;
            if (!ReadFaces(data, count, normal_corners, normal_faces, error)) return false;
            bool matches = normal_faces.size() == faces.size();
            for (size_t f = 0; matches && f < faces.size(); ++f)
                matches = normal_faces[f].count == faces[f].count;
            if (!matches) {
                error = "normal faces that do not match the mesh faces";
                return false;
            }
        } else if (object->type == "MeshTextureCoords") {
            uint32_t count = 0;
            // Texture coordinates carry no indices and go by position, so their count must match
            // exactly.
            if (!data.count(count) || count != position_count ||
                static_cast<uint64_t>(count) * 2 > data.numbers_left()) {
                error = "texture coordinates that do not match the vertices";
                return false;
            }
            uvs.resize(static_cast<size_t>(count) * 2);
            data.floats(uvs.data(), uvs.size());
        } else if (object->type == "MeshVertexColors") {
            uint32_t count = 0;
            if (!data.count(count) || static_cast<uint64_t>(count) * 5 > data.numbers_left()) {
                error = "a vertex colour count beyond the data";
                return false;
            }
            // Colours come with a position index and may cover part of the mesh; positions not
            // listed stay opaque white. If an index repeats, the later colour wins.
            colours.assign(position_count, 0xFFFFFFFFu);
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t index = 0;
                float rgba[4];
                if (!data.count(index) || index >= position_count || !data.floats(rgba, 4)) {
                    error = "a vertex colour outside the mesh";
                    return false;
                }
                colours[index] = PackColour(rgba);
            }
        } else if (object->type == "MeshMaterialList") {
            if (!ReadMaterialList(*object, faces.size(), face_materials, out.materials, error)) return false;
        } else if (object->type == "SkinWeights") {
            // Kept for the end, since the vertex copies that must share these weights are not
            // known yet.
            skin_objects.push_back(object);
        } else if (object->type == "DeclData" && !has_extra) {
            if (!ReadDeclData(*object, position_count, extra, error)) return false;
            has_extra = true;
        } else if (object->type == "FVFData" && !has_extra) {
            if (!ReadFvfData(*object, position_count, extra, error)) return false;
            has_extra = true;
        }
    }

    // Vertex i is position i with the normal of its first corner; another normal at the same
    // position makes a copy of the vertex.
    std::vector<uint32_t> source(position_count);
    for (uint32_t i = 0; i < position_count; ++i) source[i] = i;
    // Grows together with source, so both have one entry per output vertex: the position it came
    // from and the normal it carries.
    std::vector<uint32_t> vertex_normal(position_count, kNone);
    std::vector<uint32_t> corner_vertex(corners.size());
    std::unordered_map<uint64_t, uint32_t> copies;
    // Suppose position 5 of 8 is used with normals 1, 2, 1, 2. The first corner gives vertex 5
    // normal 1, the second creates vertex 8, the third uses vertex 5 again and the fourth finds
    // vertex 8 in copies. Normals are compared by index, not by value.
    for (size_t c = 0; c < corners.size(); ++c) {
        const uint32_t p = corners[c];
        corner_vertex[c] = p;
        if (normal_corners.empty()) continue;
        const uint32_t n = normal_corners[c];
        if (vertex_normal[p] == kNone || vertex_normal[p] == n) {
            vertex_normal[p] = n;
            continue;
        }
        // Position in the upper half and normal in the lower, so each pair has a key of its own.
        const uint64_t key = (static_cast<uint64_t>(p) << 32) | n;
        // The proposed number is the next free vertex. It is stored only if the pair is new, and
        // then the pushes below create exactly that vertex.
        auto [it, added] = copies.emplace(key, static_cast<uint32_t>(source.size()));
        if (added) {
            source.push_back(p);
            vertex_normal.push_back(n);
        }
        corner_vertex[c] = it->second;
    }
    out.vertex_count = static_cast<DWORD>(source.size());

    // The layout.
    WORD offset = 0;
    // Appends an element and returns the offset at which it starts. After a FLOAT3 position at 0,
    // a normal lands at 12 and the next element at 24.
    auto add = [&](BYTE type, BYTE usage, BYTE index) {
        out.declaration.push_back({0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index});
        offset = static_cast<WORD>(offset + D3DXGetDeclTypeSize(type));
        return static_cast<WORD>(offset - D3DXGetDeclTypeSize(type));
    };
    auto has = [&](BYTE usage, BYTE index) {
        return std::any_of(out.declaration.begin(), out.declaration.end(), [&](const D3DVERTEXELEMENT9& e) {
            return e.Usage == usage && e.UsageIndex == index;
        });
    };
    add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    // An absent element gets offset 0, which would be the position, so the writes below repeat the
    // same emptiness test before using it.
    const WORD normal_offset = normals.empty() ? 0 : add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    const WORD colour_offset = colours.empty() ? 0 : add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    const WORD uv_offset = uvs.empty() ? 0 : add(D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0);
    struct ExtraCopy {
        WORD from, to, size;
    };
    std::vector<ExtraCopy> extra_copies;
    for (const auto& e : extra.elements) {
        // The mesh's own data win over an extra element of the same usage and index, and the first
        // of two equal extra elements wins over the second.
        if (e.Usage == D3DDECLUSAGE_POSITION || has(e.Usage, e.UsageIndex)) continue;
        // Keeps one slot free for the end marker added after the loop.
        if (out.declaration.size() + 1 >= MAX_FVF_DECL_SIZE) break;
        const WORD to = add(e.Type, e.Usage, e.UsageIndex);
        extra_copies.push_back({e.Offset, to, static_cast<WORD>(D3DXGetDeclTypeSize(e.Type))});
    }
    out.declaration.push_back(D3DDECL_END());
    out.vertex_size = offset;

    // Zero-filled, so a vertex that no corner gave a normal keeps a zero one.
    out.vertices.assign(static_cast<size_t>(out.vertex_count) * out.vertex_size, 0);
    for (DWORD v = 0; v < out.vertex_count; ++v) {
        unsigned char* vertex = out.vertices.data() + static_cast<size_t>(v) * out.vertex_size;
        // Apart from the normal, all data are looked up by position, so a copy differs from its
        // original in the normal alone.
        const uint32_t p = source[v];
        std::memcpy(vertex, &positions[static_cast<size_t>(p) * 3], 12);
        if (!normals.empty() && vertex_normal[v] != kNone) {
            std::memcpy(vertex + normal_offset, &normals[static_cast<size_t>(vertex_normal[v]) * 3], 12);
        }
        if (!colours.empty()) std::memcpy(vertex + colour_offset, &colours[p], 4);
        if (!uvs.empty()) std::memcpy(vertex + uv_offset, &uvs[static_cast<size_t>(p) * 2], 8);
        const unsigned char* extra_vertex = reinterpret_cast<const unsigned char*>(extra.words.data()) +
                                            static_cast<size_t>(p) * extra.stride;
        for (const auto& copy : extra_copies)
            std::memcpy(vertex + copy.to, extra_vertex + copy.from, copy.size);
    }

    // Fans of triangles; faces of fewer than three corners draw nothing and are left out.
    out.indices.reserve(corners.size() * 3);
    out.attributes.reserve(corners.size());
    for (size_t f = 0; f < faces.size(); ++f) {
        const Polygon& face = faces[f];
        // Every triangle starts at the first corner: a quad a, b, c, d gives a, b, c and a, c, d.
        // Writing the test as i + 1 < count rather than i < count - 1 keeps a face with no corners
        // from wrapping round.
        for (uint32_t i = 1; i + 1 < face.count; ++i) {
            out.indices.push_back(corner_vertex[face.first]);
            out.indices.push_back(corner_vertex[face.first + i]);
            out.indices.push_back(corner_vertex[face.first + i + 1]);
            out.attributes.push_back(face_materials.empty() ? 0 : face_materials[f]);
        }
    }
    if (out.indices.empty()) {
        error = "a mesh without triangles";
        return false;
    }
    // Reached when there is no material list or it declares no materials. One white material is
    // added and all triangles point to it, so material numbers have something to refer to.
    if (out.materials.empty()) {
        BuiltMaterial white;
        white.material.Diffuse = {1, 1, 1, 1};
        white.material.Ambient = {0, 0, 0, 1};
        out.materials.push_back(white);
        std::fill(out.attributes.begin(), out.attributes.end(), 0);
    }

    // Weights follow their position into every copy of it.
    std::vector<std::vector<uint32_t>> copies_of(source.size() > position_count ? position_count : 0);
    for (uint32_t v = position_count; v < source.size(); ++v) copies_of[source[v]].push_back(v);
    for (const XObject* object : skin_objects) {
        BuiltBone bone;
        std::vector<uint32_t> weighted;
        if (!ReadSkinWeights(*object, position_count, bone, out.dropped_weights, weighted, error))
            return false;
        // The weights are taken out and written back with the copies included, which keeps
        // vertices and weights in step. If position 5 has weight 0.7 and a copy at vertex 8, the
        // bone lists vertices 5 and 8 with 0.7 each, so the split does not tear when the bone
        // moves.
        std::vector<float> weights = std::move(bone.weights);
        bone.weights.clear();
        bone.vertices.reserve(weighted.size());
        bone.weights.reserve(weighted.size());
        for (size_t i = 0; i < weighted.size(); ++i) {
            bone.vertices.push_back(weighted[i]);
            bone.weights.push_back(weights[i]);
            if (copies_of.empty()) continue;
            for (uint32_t copy : copies_of[weighted[i]]) {
                bone.vertices.push_back(copy);
                bone.weights.push_back(weights[i]);
            }
        }
        out.bones.push_back(std::move(bone));
    }
    return true;
}

}  // namespace xfile
