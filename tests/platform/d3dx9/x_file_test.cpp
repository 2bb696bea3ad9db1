/*
 * Checks the loading of X files and the meshes, skins and animations that come out of it. Tests
 * load a sample file, or text held in memory, into a LoadedX and then look at its result, frames,
 * mesh containers and controller. Describe flattens a load into text so that different forms of
 * one file can be compared as strings. The tests of damaged input also read the allocator's live
 * counts, which must be back at zero after a failed load. Animation and skinning are checked by
 * numbers worked out from the character's bind pose and keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/d3d9/null_device_fixture.h"
#include "support/temp_dir.h"
#include "support/testdata.h"
#include "x_test_allocator.h"

namespace {

std::filesystem::path Sample(const std::string& name) {
    return testsupport::ContentDir() / "Characters" / "sample" / name;
}

// Prints four decimals per value. Anything smaller than 5e-5 is set to zero first, because a tiny
// negative would print as "-0.0000" and differ from "0.0000" as text.
std::string Matrix(const D3DXMATRIX& m) {
    std::ostringstream out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f ", std::fabs(m.m[r][c]) < 5e-5f ? 0.0f : m.m[r][c]);
            out << text;
        }
    }
    return out.str();
}

// Everything a load produced that must not depend on the file's form, as text.
std::string Describe(const LoadedX& loaded) {
    // The order is fixed as frames, meshes with materials and bones, then animation sets, so two
    // loads give equal text only if they list things in the same order too. A missing name prints
    // as "-".
    std::ostringstream out;
    for (D3DXFRAME* frame : loaded.frames()) {
        out << "frame " << (frame->Name ? frame->Name : "-") << " " << Matrix(frame->TransformationMatrix)
            << "\n";
    }
    for (D3DXMESHCONTAINER* c : loaded.containers()) {
        ID3DXMesh* mesh = c->MeshData.pMesh;
        out << "mesh " << (c->Name ? c->Name : "-") << " v" << mesh->GetNumVertices() << " f"
            << mesh->GetNumFaces() << " fvf" << mesh->GetFVF() << "\n";
        const float* vertices = nullptr;
        mesh->LockVertexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<float**>(&vertices)));
        // The vertex is read as a row of floats, which fits the character's position, normal and
        // texture coordinates. A format with packed colours or bone indices would need its own
        // printing.
        const size_t floats = mesh->GetNumVertices() * mesh->GetNumBytesPerVertex() / 4;
        for (size_t i = 0; i < floats; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f ", vertices[i]);
            out << text;
        }
        mesh->UnlockVertexBuffer();
        const uint16_t* indices = nullptr;
        // The indices are read as 16-bit values, so a mesh made with 32-bit indices can't go
        // through here.
        mesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<uint16_t**>(&indices)));
        out << "\nindices";
        for (DWORD i = 0; i < mesh->GetNumFaces() * 3; ++i) out << " " << indices[i];
        mesh->UnlockIndexBuffer();
        DWORD* attributes = nullptr;
        mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes);
        out << "\nattributes";
        for (DWORD i = 0; i < mesh->GetNumFaces(); ++i) out << " " << attributes[i];
        out << "\nmaterials " << c->NumMaterials;
        // Diffuse blue and the texture name are what tells materials apart in this text; other
        // material fields are not compared.
        for (DWORD i = 0; i < c->NumMaterials; ++i) {
            out << " " << c->pMaterials[i].MatD3D.Diffuse.b << "/"
                << (c->pMaterials[i].pTextureFilename ? c->pMaterials[i].pTextureFilename : "-");
        }
        out << "\n";
        if (ID3DXSkinInfo* skin = c->pSkinInfo) {
            for (DWORD b = 0; b < skin->GetNumBones(); ++b) {
                // GetBoneInfluence fills arrays the caller provides, so both are sized from the
                // influence count first.
                std::vector<DWORD> v(skin->GetNumBoneInfluences(b));
                std::vector<float> w(v.size());
                skin->GetBoneInfluence(b, v.data(), w.data());
                out << "bone " << skin->GetBoneName(b) << " " << Matrix(*skin->GetBoneOffsetMatrix(b));
                for (size_t i = 0; i < v.size(); ++i) out << " " << v[i] << ":" << w[i];
                out << "\n";
            }
        }
    }
    if (ID3DXAnimationController* controller = loaded.controller) {
        for (UINT s = 0; s < controller->GetNumAnimationSets(); ++s) {
            ID3DXAnimationSet* set = nullptr;
            controller->GetAnimationSet(s, &set);
            out << "set " << set->GetName() << " " << set->GetPeriod() << "\n";
            for (UINT a = 0; a < set->GetNumAnimations(); ++a) {
                const char* name = nullptr;
                set->GetAnimationNameByIndex(a, &name);
                // The last time, 1.9, lies past Wave's period of one second and just inside Walk's
                // two.
                for (double t : {0.0, 0.3, 0.5, 0.75, 1.9}) {
                    D3DXVECTOR3 scale, translation;
                    D3DXQUATERNION rotation;
                    set->GetSRT(t, a, &scale, &rotation, &translation);
                    D3DXMATRIX m;
                    // Comparing the composed matrix rather than the quaternion matters because q
                    // and -q are the same turn but would print differently.
                    D3DXMatrixScaleRotateTranslate(&m, &scale, &rotation, &translation);
                    out << " " << name << "@" << t << " " << Matrix(m) << "\n";
                }
            }
            // GetAnimationSet handed over a reference, which ends here for each set.
            set->Release();
        }
    }
    return out.str();
}

class XFileTest : public NullDeviceTest {};

// The text form supplies the expected description, and each other form is loaded into a fresh
// LoadedX and has to match it. The form's name is added to each message, since the loop would
// otherwise hide which file failed.
TEST_F(XFileTest, EveryFormOfTheCharacterReadsTheSame) {
    LoadedX text;
    LoadX(device_, Sample("character.tms"), text);
    ASSERT_EQ(text.result, D3D_OK);
    const std::string expected = Describe(text);
    for (const char* form :
         {"character_bin.tms", "character_tzip.tms", "character_bzip.tms", "character_f64.tms"}) {
        LoadedX other;
        LoadX(device_, Sample(form), other);
        ASSERT_EQ(other.result, D3D_OK) << form;
        EXPECT_EQ(Describe(other), expected) << form;
    }
}

// Walks one load from the frame tree to the mesh, its materials and its skin. The ASSERT lines
// guard pointers and counts that later lines dereference or index.
TEST_F(XFileTest, CharacterHierarchySkinAndMaterials) {
    LoadedX loaded;
    LoadX(device_, Sample("character.tms"), loaded);
    ASSERT_EQ(loaded.result, D3D_OK);
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_STREQ(loaded.root->Name, "Body");
    D3DXFRAME* arm = D3DXFrameFind(loaded.root, "Arm");
    ASSERT_NE(arm, nullptr);
    // Row 3 of a D3DX matrix holds the translation, so this is Arm standing one unit up from its
    // parent.
    EXPECT_FLOAT_EQ(arm->TransformationMatrix.m[3][1], 1.0f);
    EXPECT_EQ(D3DXFrameFind(loaded.root, "Leg"), nullptr);
    EXPECT_EQ(D3DXFrameFind(loaded.root, "Hip")->pFrameFirstChild, arm);

    const auto containers = loaded.containers();
    ASSERT_EQ(containers.size(), 1u);
    D3DXMESHCONTAINER* column = containers[0];
    EXPECT_STREQ(column->Name, "ColumnMesh");
    // Twelve positions; each corner of the end rings meets three normals, of the middle ring two.
    EXPECT_EQ(column->MeshData.pMesh->GetNumVertices(), 32u);
    // Ten quads, each split into two triangles.
    EXPECT_EQ(column->MeshData.pMesh->GetNumFaces(), 20u);
    EXPECT_EQ(column->MeshData.pMesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    ASSERT_EQ(column->NumMaterials, 2u);
    EXPECT_STREQ(column->pMaterials[0].pTextureFilename, "skin.dds");
    // The second material is a reference to a top-level one.
    EXPECT_FLOAT_EQ(column->pMaterials[1].MatD3D.Diffuse.b, 0.9f);
    EXPECT_EQ(column->pMaterials[1].pTextureFilename, nullptr);
    // Neighbouring triangles of one quad see each other.
    EXPECT_EQ(std::count(column->pAdjacency, column->pAdjacency + 60, 1u), 1);

    ID3DXSkinInfo* skin = column->pSkinInfo;
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->GetNumBones(), 2u);
    EXPECT_STREQ(skin->GetBoneName(0), "Hip");
    EXPECT_STREQ(skin->GetBoneName(1), "Arm");
    // The offset matrix takes a vertex from mesh space into the bone's space, so it undoes the
    // bind pose: Arm sits at y = 1, hence -1.
    EXPECT_FLOAT_EQ(skin->GetBoneOffsetMatrix(1)->m[3][1], -1.0f);
    // Every copy of a weighted position carries the weight: 12 + 8 vertices each.
    EXPECT_EQ(skin->GetNumBoneInfluences(0), 20u);
    // A ring has four positions, so an end ring gives 4 x 3 = 12 copies and the middle ring 4 x 2
    // = 8. The middle ring is counted for both bones, which is why 20 + 20 exceeds the 32 vertices
    // by 8.
    EXPECT_EQ(skin->GetNumBoneInfluences(1), 20u);
    DWORD most = 0;
    skin->GetMaxVertexInfluences(&most);
    // Two is reached on the middle ring, which hangs on Hip and Arm at once.
    EXPECT_EQ(most, 2u);
}

TEST_F(XFileTest, PolygonsBecomeFansOfTriangles) {
    LoadedX loaded;
    LoadX(device_, testsupport::ContentDir() / "Map" / "props" / "polygons.tms", loaded);
    ASSERT_EQ(loaded.result, D3D_OK);
    ID3DXMesh* mesh = loaded.containers().at(0)->MeshData.pMesh;
    ASSERT_EQ(mesh->GetNumFaces(), 6u);
    const uint16_t* indices = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, reinterpret_cast<void**>(const_cast<uint16_t**>(&indices)));
    // Copied while the buffer is locked, because the pointer is not valid after the unlock.
    const std::vector<uint16_t> got(indices, indices + 18);
    mesh->UnlockIndexBuffer();
    // A polygon of n corners gives n - 2 triangles, all sharing its first vertex and running down
    // from its last. Vertices 0 to 4 give three triangles, 5 to 8 two and 9 to 11 one, which makes
    // the six faces and 18 indices.
    const std::vector<uint16_t> fans = {0, 4, 3, 0, 3, 2, 0, 2, 1, 5, 8, 7, 5, 7, 6, 9, 11, 10};
    EXPECT_EQ(got, fans);
    // No controller is made for a file without animation.
    EXPECT_EQ(loaded.controller, nullptr);
}

TEST_F(XFileTest, AnimationSetsInFileOrderWithTheirRates) {
    LoadedX character;
    LoadX(device_, Sample("character.tms"), character);
    ASSERT_NE(character.controller, nullptr);
    ASSERT_EQ(character.controller->GetNumAnimationSets(), 2u);
    ID3DXAnimationSet* set = nullptr;
    character.controller->GetAnimationSet(0, &set);
    EXPECT_STREQ(set->GetName(), "Wave");
    EXPECT_DOUBLE_EQ(set->GetPeriod(), 1.0);
    // Each getter hands over a reference and the next call overwrites the pointer, so the set is
    // released before the variable is used again.
    set->Release();
    character.controller->GetAnimationSet(1, &set);
    EXPECT_STREQ(set->GetName(), "Walk");
    EXPECT_DOUBLE_EQ(set->GetPeriod(), 2.0);
    set->Release();
    // Set 0 starts on track 0.
    ASSERT_EQ(character.controller->GetTrackAnimationSet(0, &set), D3D_OK);
    EXPECT_STREQ(set->GetName(), "Wave");
    set->Release();

    // Without AnimTicksPerSecond a key at 4800 lies one second in.
    LoadedX rigid;
    LoadX(device_, testsupport::ContentDir() / "Map" / "props" / "rigid.tms", rigid);
    ASSERT_EQ(rigid.result, D3D_OK);
    ASSERT_NE(rigid.controller, nullptr);
    rigid.controller->GetAnimationSet(0, &set);
    EXPECT_STREQ(set->GetName(), "Open");
    EXPECT_DOUBLE_EQ(set->GetPeriod(), 1.0);
    set->Release();
    EXPECT_EQ(rigid.containers().size(), 2u);
}

// One controller is driven through the whole test, so each step starts from the track positions,
// speeds and matrices the one before it left. Moving or removing a step changes the numbers
// expected further down.
TEST_F(XFileTest, ControllerPosesFramesAtKnownTimes) {
    LoadedX loaded;
    LoadX(device_, Sample("character.tms"), loaded);
    ID3DXAnimationController* controller = loaded.controller;
    ASSERT_NE(controller, nullptr);
    D3DXFRAME* arm = D3DXFrameFind(loaded.root, "Arm");
    D3DXFRAME* hip = D3DXFrameFind(loaded.root, "Hip");
    // The sine and cosine of 45 degrees, about 0.7071.
    const float half = std::sqrt(0.5f);

    // A quarter second into Wave: halfway to the 90-degree key, the bind translation kept.
    controller->AdvanceTime(0.25, nullptr);
    // The 90-degree key is at half a second, so 0.25 gives 45 degrees. Row 0 is the turned x axis:
    // its cosine in the first column, its sine in the second.
    EXPECT_NEAR(arm->TransformationMatrix.m[0][0], half, 1e-5);
    EXPECT_NEAR(arm->TransformationMatrix.m[0][1], half, 1e-5);
    EXPECT_NEAR(arm->TransformationMatrix.m[3][1], 1.0f, 1e-6);
    // Hip is not animated by Wave and keeps its matrix.
    D3DXMATRIX identity;
    EXPECT_EQ(Matrix(hip->TransformationMatrix), Matrix(*D3DXMatrixIdentity(&identity)));

    // The set loops: a whole period later the pose is the same.
    const std::string at_quarter = Matrix(arm->TransformationMatrix);
    controller->AdvanceTime(1.0, nullptr);
    EXPECT_EQ(Matrix(arm->TransformationMatrix), at_quarter);
    D3DXTRACK_DESC desc{};
    controller->GetTrackDesc(0, &desc);
    // The track's position keeps counting, 0.25 + 1.0, and is not wrapped to the period; the
    // looping happens when the set is sampled.
    EXPECT_DOUBLE_EQ(desc.Position, 1.25);

    // Speed scales the advance; a disabled track leaves the outputs alone.
    controller->SetTrackSpeed(0, 2.0f);
    // At double speed 0.125 moves the track by 0.25, from 1.25 to 1.5. That is half a second into
    // the second loop, on the 90-degree key, where the sine is 1.
    controller->AdvanceTime(0.125, nullptr);
    EXPECT_NEAR(arm->TransformationMatrix.m[0][1], 1.0f, 1e-5);
    controller->SetTrackEnable(0, FALSE);
    // Position 0 would bring the arm back to its starting pose if the track still wrote its
    // outputs. The sine staying at 1 shows that it doesn't.
    controller->SetTrackPosition(0, 0.0);
    controller->AdvanceTime(0.0, nullptr);
    EXPECT_NEAR(arm->TransformationMatrix.m[0][1], 1.0f, 1e-5);

    // Two tracks of equal weight: Wave at 90 degrees and Walk (no turn) blend to 45 degrees;
    // Walk alone moves the hip half of its way at half its period.
    ID3DXAnimationSet* walk = nullptr;
    controller->GetAnimationSetByName("Walk", &walk);
    ASSERT_NE(walk, nullptr);
    // Undoes the disabling and the double speed from above, then sets Wave on its 90-degree key at
    // 0.5 and Walk at the middle of its two seconds.
    controller->SetTrackEnable(0, TRUE);
    controller->SetTrackSpeed(0, 1.0f);
    controller->SetTrackPosition(0, 0.5);
    controller->SetTrackAnimationSet(1, walk);
    controller->SetTrackEnable(1, TRUE);
    controller->SetTrackPosition(1, 1.0);
    // Gives back the reference from the lookup; the controller goes on using the set.
    walk->Release();
    // Advancing by zero evaluates the tracks at the positions just set without moving them.
    controller->AdvanceTime(0.0, nullptr);
    // Scale is applied before the turn, so the y scale from Walk doesn't reach row 0 and the plain
    // sine can be compared.
    EXPECT_NEAR(arm->TransformationMatrix.m[0][1], half, 1e-4);
    EXPECT_NEAR(hip->TransformationMatrix.m[3][0], 0.5f, 1e-5);
    // Scale 1.5 along y at half of Walk, averaged with Wave's 1: 1.25.
    const float y_scale = std::sqrt(arm->TransformationMatrix.m[1][0] * arm->TransformationMatrix.m[1][0] +
                                    arm->TransformationMatrix.m[1][1] * arm->TransformationMatrix.m[1][1]);
    // Row 1 is the turned y axis, and its length is the y scale whatever the angle. The turn is
    // about z, so the third component is zero and can be left out of the root.
    EXPECT_NEAR(y_scale, 1.25f, 1e-4);
    EXPECT_EQ(controller->GetAnimationSetByName("Run", &walk), D3DERR_NOTFOUND);
}

// The clone gets the original's own limits for outputs, sets, tracks and events, so there is room
// for everything it copies. Advancing it by 0.5 must move its track and leave the original's at 0.
TEST_F(XFileTest, CloneKeepsItsOwnTracks) {
    LoadedX loaded;
    LoadX(device_, Sample("character_bin.tms"), loaded);
    ID3DXAnimationController* clone = nullptr;
    ASSERT_EQ(loaded.controller->CloneAnimationController(
                  loaded.controller->GetMaxNumAnimationOutputs(), loaded.controller->GetMaxNumAnimationSets(),
                  loaded.controller->GetMaxNumTracks(), loaded.controller->GetMaxNumEvents(), &clone),
              D3D_OK);
    clone->AdvanceTime(0.5, nullptr);
    D3DXTRACK_DESC original{}, copy{};
    loaded.controller->GetTrackDesc(0, &original);
    clone->GetTrackDesc(0, &copy);
    EXPECT_DOUBLE_EQ(original.Position, 0.0);
    EXPECT_DOUBLE_EQ(copy.Position, 0.5);
    EXPECT_EQ(clone->GetNumAnimationSets(), 2u);
    clone->Release();
}

// Converts the character's mesh to blended vertices, checks the layout, then skins it with a
// hand-made palette. The numbers depend on which ring a vertex belongs to: 0 is in the lower, 4 in
// the middle and 8 in the upper one.
TEST_F(XFileTest, ConversionKeepsGlobalBonesAndSkinsOnTheCpu) {
    LoadedX loaded;
    LoadX(device_, Sample("character.tms"), loaded);
    D3DXMESHCONTAINER* column = loaded.containers().at(0);
    ID3DXMesh* converted = nullptr;
    DWORD influences = 0, combinations = 0;
    ID3DXBuffer* table = nullptr;
    // A palette of one entry still keeps the skin's own bone numbers in the vertices.
    ASSERT_EQ(column->pSkinInfo->ConvertToIndexedBlendedMesh(column->MeshData.pMesh, D3DXMESH_MANAGED, 1,
                                                             column->pAdjacency, nullptr, nullptr, nullptr,
                                                             &influences, &combinations, &table, &converted),
              D3D_OK);
    table->Release();
    EXPECT_EQ(influences, 2u);
    EXPECT_EQ(combinations, 2u);  // one per material
    // Position 12, one weight 4, four bone indices 4, normal 12 and texture coordinates 8 make 40
    // bytes. Two influences need one stored weight, as the last is what remains up to 1.
    ASSERT_EQ(converted->GetNumBytesPerVertex(), 12u + 4 + 4 + 12 + 8);
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    converted->GetDeclaration(declaration);
    EXPECT_EQ(declaration[1].Usage, D3DDECLUSAGE_BLENDWEIGHT);
    EXPECT_EQ(declaration[2].Usage, D3DDECLUSAGE_BLENDINDICES);

    // Mirrors the converted vertex byte for byte, because the locked buffer is read through it.
    // The size check catches padding or a changed field.
    struct Vertex {
        float x, y, z, weight;
        uint8_t bones[4];
        float nx, ny, nz, u, v;
    };
    static_assert(sizeof(Vertex) == 40);
    Vertex* vertices = nullptr;
    converted->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
    // Vertex 8 (upper ring) follows Arm alone; vertex 4 (middle) both by half.
    EXPECT_EQ(vertices[8].bones[0], 1);
    EXPECT_FLOAT_EQ(vertices[8].weight, 1.0f);
    EXPECT_FLOAT_EQ(vertices[4].weight, 0.5f);

    // Arm raised by one: the upper ring rises by one, the middle by half, the lower stays.
    D3DXMATRIX palette[2];
    D3DXMatrixIdentity(&palette[0]);
    D3DXMatrixIdentity(&palette[1]);
    palette[1].m[3][1] = 1.0f;
    std::vector<Vertex> skinned(converted->GetNumVertices());
    ASSERT_EQ(
        SkinBlendedVertices(declaration, palette, 2, vertices, skinned.data(), converted->GetNumVertices()),
        D3D_OK);
    EXPECT_FLOAT_EQ(skinned[8].y, 3.0f);
    // Half stays at y = 1 with Hip and half goes to 2 with Arm: 0.5 x 1 + 0.5 x 2 = 1.5. The upper
    // ring follows Arm fully, from 2 to 3.
    EXPECT_FLOAT_EQ(skinned[4].y, 1.5f);
    EXPECT_FLOAT_EQ(skinned[0].y, 0.0f);
    EXPECT_FLOAT_EQ(skinned[8].u, vertices[8].u);
    // The buffer stays locked until here because skinning and the comparison above both read from
    // it.
    converted->UnlockVertexBuffer();
    converted->Release();
}

// Each case: a change to the character's text that makes the file unreadable.
struct BrokenCase {
    // A label for failure messages, the text to look for and what replaces its first occurrence.
    // The search text has to match the sample exactly, spaces and line breaks included.
    const char* what;
    const char* find;
    const char* replace;
};

// Each kind of damage must end in an error code, with nothing left allocated. The cases cover
// edited text, cut binary data, a damaged compressed file and headers that can't be read or have
// nothing after them.
TEST_F(XFileTest, MalformedFilesFailCleanly) {
    const std::string text = ReadBytes(Sample("character.tms"));
    // Several cases miss by one: with 12 positions the highest valid index is 11, so 12 is the
    // first one outside, and two materials allow 0 and 1 but not 2.
    const BrokenCase cases[] = {
        {"face index outside the mesh", "4,8,9,10,11;", "4,8,9,10,12;"},
        {"vertex count beyond the data", " 12;\n  -0.25", " 13;\n  -0.25"},
        {"normal faces not matching", "  10,4,0,0,0,0,", "  9,4,0,0,0,0,"},
        {"texture coordinate count", "MeshTextureCoords {\n   12;", "MeshTextureCoords {\n   11;"},
        {"material index outside the list", "0,0,0,0,0,0,0,0,1,1;", "0,0,0,0,0,0,0,0,1,2;"},
        {"value that is not a number", "10.000000;", "ten;"},
        {"unclosed object", "Header {\n 1,0,1;\n}", "Header {\n 1,0,1;\n"},
        {"key of the wrong size", "   50,4;", "   50,3;"},
        {"more keys than written", "   0,3;\n   0,4;", "   0,9;\n   0,4;"},
    };
    for (const auto& broken : cases) {
        // A fresh copy each time, so that every case carries one fault and not those before it.
        std::string bad = text;
        const size_t at = bad.find(broken.find);
        // If the sample changes and the search text is gone, the test stops here; otherwise
        // replace would be called with npos and throw.
        ASSERT_NE(at, std::string::npos) << broken.what;
        bad.replace(at, std::strlen(broken.find), broken.replace);
        LoadedX loaded;
        LoadXFromMemory(device_, bad, loaded);
        EXPECT_EQ(loaded.result, D3DXERR_INVALIDDATA) << broken.what;
        EXPECT_EQ(loaded.root, nullptr) << broken.what;
        // Frames and containers made before the error was met have to be given back by the loader,
        // as the caller receives no root to free them through.
        EXPECT_EQ(loaded.allocator.live_frames, 0) << broken.what;
        EXPECT_EQ(loaded.allocator.live_containers, 0) << broken.what;
    }

    // Every cut of the binary form, and a flipped byte in each compressed block, fail.
    const std::string binary = ReadBytes(Sample("character_bin.tms"));
    // Goes up in steps of seven from the empty file and stops short of the full size, which would
    // load. Cuts may fall in the header or in the data, so any failure code is accepted.
    for (size_t length = 0; length < binary.size(); length += 7) {
        LoadedX loaded;
        LoadXFromMemory(device_, binary.substr(0, length), loaded);
        EXPECT_TRUE(FAILED(loaded.result)) << length;
        EXPECT_EQ(loaded.allocator.live_frames + loaded.allocator.live_containers, 0) << length;
    }
    std::string compressed = ReadBytes(Sample("character_bzip.tms"));
    // XOR with a nonzero value changes the byte whatever the sample holds there.
    compressed[compressed.size() / 2] = static_cast<char>(compressed[compressed.size() / 2] ^ 0x5A);
    LoadedX corrupt;
    LoadXFromMemory(device_, compressed, corrupt);
    EXPECT_EQ(corrupt.result, D3DXERR_INVALIDDATA);

    // The header is 16 characters: magic, version, format and float size. The entries include an
    // unknown format, a float size of 16 and a valid header with no objects behind it.
    const std::string others[] = {"", "xof 0303zzz 0032", "xof 0303txt 0016", "xof 0303txt 0032\n"};
    for (const auto& bytes : others) {
        LoadedX loaded;
        LoadXFromMemory(device_, bytes, loaded);
        EXPECT_TRUE(FAILED(loaded.result)) << bytes;
    }
}

TEST_F(XFileTest, FilesWithoutMeshesOrWithDeepNestingAreRefused) {
    LoadedX frames_only;
    LoadXFromMemory(device_, "xof 0303txt 0032\nFrame A { Frame B { } }\n", frames_only);
    // The text parses, so the code is E_FAIL and not the one for invalid data; what it lacks is a
    // mesh. The two frames must still be freed.
    EXPECT_EQ(frames_only.result, E_FAIL);
    EXPECT_EQ(frames_only.allocator.live_frames, 0);

    std::string deep = "xof 0303txt 0032\n";
    // A reader that recursed for each level without a limit could run out of stack here. The load
    // has to come back with an error code instead.
    for (int i = 0; i < 5000; ++i) deep += "Frame {";
    LoadedX nested;
    LoadXFromMemory(device_, deep, nested);
    EXPECT_EQ(nested.result, D3DXERR_INVALIDDATA);
}

TEST_F(XFileTest, UnknownTemplatesAndObjectsAreSkipped) {
    // Widget has a template but no meaning to the loader, and Gadget has no template at all, at
    // top level inside Widget and again inside the mesh. Both comment styles, // and #, stand
    // between objects. The mesh after them must still be read whole: three vertices and one
    // triangle.
    const std::string text =
        "xof 0303txt 0032\n"
        "template Widget { <01234567-0000-0000-0000-000000000000> DWORD a; array FLOAT b[a]; [...] }\n"
        "Widget { 2; 1.0, 2.0;; Gadget { 5; } }\n"
        "// a comment\n# another\n"
        "Mesh Lone { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; Gadget { 7; } }\n";
    LoadedX loaded;
    LoadXFromMemory(device_, text, loaded);
    ASSERT_EQ(loaded.result, D3D_OK);
    // A mesh outside any frame gets an unnamed frame of its own.
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_EQ(loaded.root->Name, nullptr);
    ASSERT_EQ(loaded.containers().size(), 1u);
    EXPECT_EQ(loaded.containers()[0]->MeshData.pMesh->GetNumFaces(), 1u);
}

// Unlike a face index outside the mesh, which fails the load, a skin weight on a vertex that
// doesn't exist costs just that weight.
TEST_F(XFileTest, SkinWeightOutsideTheMeshIsDroppedAndLogged) {
    const std::string text = ReadBytes(Sample("character.tms"));
    std::string bad = text;
    // The bone's name is part of the search text, which ties the edit to Arm's list of eight
    // positions: four of the middle ring and four of the upper.
    const std::string weights = "\"Arm\";\n   8;\n   4,5,6,7,8,9,10,11;";
    const size_t at = bad.find(weights);
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, weights.size(), "\"Arm\";\n   8;\n   4,5,6,7,8,9,10,4000000;");
    testing::internal::CaptureStderr();
    LoadedX loaded;
    LoadXFromMemory(device_, bad, loaded);
    // Fetched before the first ASSERT that follows, so that the capture of stderr is ended even if
    // the test returns there.
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(loaded.result, D3D_OK);
    EXPECT_NE(log.find("1 skin weights"), std::string::npos) << log;
    // Position 11 had three copies; they lost their Arm weight.
    EXPECT_EQ(loaded.containers()[0]->pSkinInfo->GetNumBoneInfluences(1), 17u);
}

// The real files: all read, except the three the README lists as refusable.
TEST_F(XFileTest, RealFilesImportOrAreRefusedCleanly) {
    ASSERT_TRUE(testsupport::TestdataFound());
    // A nonzero container count is compared exactly. For a file that loads, 0 means that at least
    // one is required and the number is left open; for a refused file the last two fields are not
    // looked at.
    struct Expectation {
        const char* file;
        bool loads;
        size_t containers;
        bool animated;
    };
    const Expectation files[] = {
        {"BCN_Epileptic.X", true, 0, true},
        {"Testwuson.X", true, 0, true},
        {"anim_test.x", true, 0, true},
        {"fromtruespace_bin32.x", true, 0, false},
        {"kwxport_test_cubewithvcolors.x", true, 1, false},
        {"test.x", true, 1, false},
        {"TestFormatDetection", true, 1, false},
        {"test_cube_binary.x", true, 1, false},
        {"test_cube_compressed.x", true, 1, false},
        {"test_cube_text.x", true, 1, false},
        {"empty.x", false, 0, false},
        {"OV_GetNextToken", false, 0, false},
    };
    for (const auto& expected : files) {
        LoadedX loaded;
        LoadX(device_, RealXFiles() / expected.file, loaded);
        EXPECT_EQ(SUCCEEDED(loaded.result), expected.loads) << expected.file;
        if (!expected.loads) continue;
        EXPECT_GE(loaded.containers().size(), 1u) << expected.file;
        if (expected.containers != 0) {
            EXPECT_EQ(loaded.containers().size(), expected.containers) << expected.file;
        }
        // Checked both ways: a file marked as not animated must come back without a controller.
        EXPECT_EQ(loaded.controller != nullptr, expected.animated) << expected.file;
    }
    // The weight far outside the mesh is dropped; the file reads.
    LoadedX oob;
    testing::internal::CaptureStderr();
    LoadX(device_, RealXFiles() / "malformed_skinweights_oob.x", oob);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(oob.result, D3D_OK);
    EXPECT_NE(log.find("dropped"), std::string::npos);
}

}  // namespace
