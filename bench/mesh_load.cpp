// Load time of a skinned mesh of 20,000 vertices in the text and the binary .X forms: the
// reader alone, and the engine's whole import (reader, conversion for the skinning shader,
// wrapping) on the null device.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "null_bench_device.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/xfile/x_file_parser.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/dot_x_mesh_serializer.h"
#include "v3d/d3d9/mesh.h"

namespace {

// Builds one skinned grid in memory, writes it out as a text and as a binary .X file, and times
// how long each takes to load. Both writers take the same grid and emit the same frames, mesh,
// normals, texture coordinates and skin weights in the same order, so a change to one needs its
// twin in the other for the timings to stay comparable. Each finished string then goes through the
// bare parser or through the engine's import on a null device.
constexpr int kColumns = 100;
constexpr int kRows = 200;  // 20,000 vertices

struct Grid {
    std::vector<float> positions, normals, uvs;
    std::vector<uint32_t> faces;  // count, then indices, per face
    // Vertex numbers for the two bones. Each list runs parallel to its weight list: entry i of
    // lower_weights belongs to vertex lower[i].
    std::vector<uint32_t> lower, upper;
    std::vector<float> lower_weights, upper_weights;
};

// Lays the vertices out row by row, so vertex v is r * 100 + c and its neighbour in the next row
// is v + 100. The quads number 199 * 99 = 19,701, one fewer than the points in each direction.
Grid MakeGrid() {
    Grid g;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const uint32_t v = static_cast<uint32_t>(r * kColumns + c);
            g.positions.insert(g.positions.end(), {c * 0.01f, r * 0.01f, 0.001f * static_cast<float>(c % 7)});
            g.normals.insert(g.normals.end(), {0.0f, 0.0f, -1.0f});
            g.uvs.insert(g.uvs.end(), {c / float(kColumns), r / float(kRows)});
            // Runs from 0 in the first row to exactly 1 in the last. The two weights of a vertex
            // are 1 - up and up, which add to 1, and a zero weight is left out: row 0 hangs on the
            // lower bone alone, row 199 on the upper alone, and each bone lists 19,900 vertices.
            const float up = r / float(kRows - 1);
            if (up < 1.0f) {
                g.lower.push_back(v);
                g.lower_weights.push_back(1.0f - up);
            }
            if (up > 0.0f) {
                g.upper.push_back(v);
                g.upper_weights.push_back(up);
            }
            if (r + 1 < kRows && c + 1 < kColumns) {
                // For v = 0 this appends 4, 0, 100, 101, 1: the corner count, then the corners in
                // order around the quad.
                g.faces.insert(g.faces.end(), {4u, v, v + kColumns, v + kColumns + 1, v + 1});
            }
        }
    }
    return g;
}

// Holds only while each face is a quad stored as five numbers.
size_t FaceCount(const Grid& g) { return g.faces.size() / 5; }

// Frame High sits inside Low, and Low inside Root. The mesh is a child of Root beside Low, and the
// skin weights refer to the two frames by name.
std::string Text(const Grid& g) {
    std::string out =
        "xof 0303txt 0032\nFrame Root {\n Frame Low { Frame High { FrameTransformMatrix { "
        "1,0,0,0,0,1,0,0,0,0,1,0,0,1,0,1;; } } }\n Mesh Grid {\n";
    char number[48];
    auto floats = [&](const std::vector<float>& values, int group) {
        for (size_t i = 0; i < values.size(); ++i) {
            // A semicolon ends each number, and the last of a group also gets the comma that
            // separates vectors. With a group of 3, the third value ends in ";,". Six decimals
            // round the value, so a weight of 1/199 is written as 0.005025, while the binary form
            // keeps the float's exact bits.
            std::snprintf(number, sizeof number, "%.6f%s", values[i], (i + 1) % group == 0 ? ";,\n" : ";");
            out += number;
        }
    };
    auto faces = [&]() {
        out += std::to_string(FaceCount(g)) + ";\n";
        for (size_t i = 0; i < g.faces.size(); i += 5) {
            out += "4;" + std::to_string(g.faces[i + 1]) + "," + std::to_string(g.faces[i + 2]) + "," +
                   std::to_string(g.faces[i + 3]) + "," + std::to_string(g.faces[i + 4]) + ";,\n";
        }
    };
    out += std::to_string(g.positions.size() / 3) + ";\n";
    floats(g.positions, 3);
    faces();
    out += "MeshNormals {\n" + std::to_string(g.normals.size() / 3) + ";\n";
    floats(g.normals, 3);
    // There is one normal per vertex, so the normals' face list is the same as the mesh's.
    faces();
    out += "}\nMeshTextureCoords {\n" + std::to_string(g.uvs.size() / 2) + ";\n";
    floats(g.uvs, 2);
    out += "}\n";
    auto skin = [&](const char* bone, const std::vector<uint32_t>& vertices,
                    const std::vector<float>& weights) {
        out += std::string("SkinWeights {\n\"") + bone + "\";\n" + std::to_string(vertices.size()) + ";\n";
        for (uint32_t v : vertices) out += std::to_string(v) + ",\n";
        floats(weights, 1);
        out += "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;\n}\n";
    };
    skin("Low", g.lower, g.lower_weights);
    skin("High", g.upper, g.upper_weights);
    return out + "}\n}\n";
}

// Copies the bytes in the host's order, which gives the little-endian stream the format expects on
// a little-endian host.
void Word(std::string& out, uint16_t w) { out.append(reinterpret_cast<const char*>(&w), 2); }
void Dword(std::string& out, uint32_t d) { out.append(reinterpret_cast<const char*>(&d), 4); }
void Name(std::string& out, const std::string& name) {
    Word(out, 1);
    Dword(out, static_cast<uint32_t>(name.size()));
    out += name;
}
// The number after the token counts values, not bytes; the raw 32-bit values follow without
// separators.
void Integers(std::string& out, const std::vector<uint32_t>& values) {
    Word(out, 6);
    Dword(out, static_cast<uint32_t>(values.size()));
    out.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
}
void Floats(std::string& out, const std::vector<float>& values) {
    Word(out, 7);
    Dword(out, static_cast<uint32_t>(values.size()));
    out.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
}

// Writes the text form's structure as tokens: 10 and 11 stand where the text has its opening and
// closing braces, and names and number lists carry their length in front. The tokens start right
// after the 16-byte header.
std::string Binary(const Grid& g) {
    std::string out = "xof 0303bin 0032";
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<float> high = identity;
    // Element 13 is the y translation of a row-major matrix, matching the 1 in the text form's
    // matrix.
    high[13] = 1.0f;
    Name(out, "Frame");
    Name(out, "Root");
    Word(out, 10);
    Name(out, "Frame");
    Name(out, "Low");
    Word(out, 10);
    Name(out, "Frame");
    Name(out, "High");
    Word(out, 10);
    Name(out, "FrameTransformMatrix");
    Word(out, 10);
    Floats(out, high);
    Word(out, 11);
    Word(out, 11);
    Word(out, 11);
    Name(out, "Mesh");
    Name(out, "Grid");
    Word(out, 10);
    // The braces make a vector of one element holding the face count; parentheses would make
    // 19,701 zeros. The faces follow in the same list, 1 + 19,701 * 5 = 98,506 integers.
    std::vector<uint32_t> faces = {static_cast<uint32_t>(FaceCount(g))};
    faces.insert(faces.end(), g.faces.begin(), g.faces.end());
    Integers(out, {static_cast<uint32_t>(g.positions.size() / 3)});
    Floats(out, g.positions);
    Integers(out, faces);
    Name(out, "MeshNormals");
    Word(out, 10);
    Integers(out, {static_cast<uint32_t>(g.normals.size() / 3)});
    Floats(out, g.normals);
    Integers(out, faces);
    Word(out, 11);
    Name(out, "MeshTextureCoords");
    Word(out, 10);
    Integers(out, {static_cast<uint32_t>(g.uvs.size() / 2)});
    Floats(out, g.uvs);
    Word(out, 11);
    auto skin = [&](const char* bone, const std::vector<uint32_t>& vertices,
                    const std::vector<float>& weights) {
        Name(out, "SkinWeights");
        Word(out, 10);
        Word(out, 2);
        Dword(out, static_cast<uint32_t>(std::strlen(bone)));
        out += bone;
        Word(out, 20);
        Integers(out, {static_cast<uint32_t>(vertices.size())});
        Integers(out, vertices);
        Floats(out, weights);
        Floats(out, identity);
        Word(out, 11);
    };
    skin("Low", g.lower, g.lower_weights);
    skin("High", g.upper, g.upper_weights);
    Word(out, 11);
    Word(out, 11);
    return out;
}

const std::string& TextFile() {
    // Built on the first call and kept, so repeated runs of a benchmark and the parse and import
    // pair share one string, and making it stays out of the timed loop.
    static const std::string text = Text(MakeGrid());
    return text;
}

const std::string& BinaryFile() {
    static const std::string binary = Binary(MakeGrid());
    return binary;
}

void Parse(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        // A fresh document per iteration, so the time includes freeing the previous result as well
        // as parsing.
        xfile::XDocument document;
        std::string error;
        const bool ok =
            xfile::ParseXFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), document, error);
        if (!ok) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void Import(benchmark::State& state, const std::string& file) {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = MakeNullBenchDevice(&d3d);
    {
        // This scope destroys the serializer and then the buffer manager before the device they
        // were given is released below.
        v3d::D3D9BaseBufferManager buffers(device);
        v3d::DotXMeshSerializer serializer(device);
        for (auto _ : state) {
            v3d::Mesh* mesh = nullptr;
            if (serializer.import_mesh_from_memory(file.data(), static_cast<uint32_t>(file.size()), &mesh) !=
                1) {
                state.SkipWithError("import failed");
                break;
            }
            // Freed inside the loop, so the import time includes destroying the mesh and meshes do
            // not pile up over the iterations.
            delete mesh;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    device->Release();
    d3d->Release();
}

void BM_ParseText(benchmark::State& state) { Parse(state, TextFile()); }
void BM_ParseBinary(benchmark::State& state) { Parse(state, BinaryFile()); }
void BM_ImportText(benchmark::State& state) { Import(state, TextFile()); }
void BM_ImportBinary(benchmark::State& state) { Import(state, BinaryFile()); }

BENCHMARK(BM_ParseText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBinary)->Unit(benchmark::kMillisecond);

}  // namespace
