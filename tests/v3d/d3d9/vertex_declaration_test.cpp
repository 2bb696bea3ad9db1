/*
 * Checks how a list of vertex elements turns into a Direct3D 9 declaration, running on a null
 * device so that no graphics hardware is needed. Elements are added to a declaration, which marks
 * it dirty; asking for the device object then translates them, and DeviceElements reads the result
 * back for comparison. Further tests cover copying, the limit on the number of elements, the
 * vertex size over several streams, wrapping a ready array, and the results when creation fails or
 * no device exists.
 */
#include <gtest/gtest.h>

#include "null_device_support.h"
#include "platform/d3d9/vertex_format.h"
#include "v3d/d3d9/d3d9_vertex_declaration.h"

namespace {

using namespace v3d;

// The buffer has one slot more than MAXD3DDECLLENGTH because that constant leaves out the end
// marker. The count read back includes the marker, so a declaration of seven elements yields a
// vector of eight.
std::vector<D3DVERTEXELEMENT9> DeviceElements(IDirect3DVertexDeclaration9* declaration) {
    std::vector<D3DVERTEXELEMENT9> elements(MAXD3DDECLLENGTH + 1);
    UINT count = static_cast<UINT>(elements.size());
    EXPECT_EQ(declaration->GetDeclaration(elements.data(), &count), D3D_OK);
    elements.resize(count);
    return elements;
}

TEST(VertexElement, SizesFollowTheTypeCodes) {
    // Each pair is a raw type code and its expected size in bytes. Codes 12 and 255 check that a
    // code without a size gives 0.
    const std::pair<uint8_t, uint32_t> cases[] = {{0, 4},  {1, 8},  {2, 12}, {3, 16}, {4, 4},
                                                  {5, 2},  {6, 4},  {7, 6},  {8, 8},  {9, 4},
                                                  {10, 4}, {11, 4}, {12, 0}, {255, 0}};
    for (auto [type, size] : cases) {
        // The cast to int makes a failure print the code as a number; a uint8_t would be streamed
        // as a character.
        EXPECT_EQ(VertexElement(0, 0, type, 0, 0).get_size(), size) << int(type);
    }
}

TEST(VertexDeclaration, CopyReplacesTheElementsInOrderAndRefusesNull) {
    VertexDeclaration source;
    source.add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    source.add_element(0, 12, VET_COLOUR, VES_DIFFUSE, 0);
    source.add_element(1, 0, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    v3dtest::NullDevice device;
    D3D9VertexDeclaration copy(device.get());
    // The copy starts with an unrelated element and is translated once. That shows the old element
    // is replaced rather than added to, and clears the dirty flag so that copy_from can be seen to
    // set it again.
    copy.add_element(3, 3, VET_FLOAT1, VES_NORMAL, 3);
    copy.get_d3d_declaration();
    ASSERT_FALSE(copy.is_dirty());

    EXPECT_EQ(copy.copy_from(&source), 1);
    ASSERT_EQ(copy.get_element_count(), 3u);
    EXPECT_TRUE(copy.is_dirty());
    const auto& elements = copy.get_elements();
    EXPECT_EQ(elements[0]->type, VET_FLOAT3);
    EXPECT_EQ(elements[1]->offset, 12);
    EXPECT_EQ(elements[2]->source, 1);

    // A refused source returns -1 and must leave the three copied elements in place.
    EXPECT_EQ(copy.copy_from(nullptr), -1);
    EXPECT_EQ(copy.get_element_count(), 3u);
    // Emptying the target before reading the source would lose everything here, since both are the
    // same object.
    EXPECT_EQ(copy.copy_from(&copy), 1) << "a copy from itself keeps the elements";
    EXPECT_EQ(copy.get_element_count(), 3u);
}

TEST(VertexDeclaration, AThirtySecondElementIsRefused) {
    v3dtest::ErrorBoxes boxes;
    v3dtest::NullDevice device;
    D3D9VertexDeclaration declaration(device.get());
    // Fills offsets 0 to 120 in steps of 4, so the refused element below would have followed
    // directly at 124.
    for (uint16_t i = 0; i < 31; ++i) {
        ASSERT_EQ(declaration.add_element(0, static_cast<uint16_t>(i * 4), VET_FLOAT1, VES_BLEND_WEIGHTS,
                                          static_cast<uint8_t>(i)),
                  1);
    }
    EXPECT_EQ(declaration.add_element(0, 124, VET_FLOAT1, VES_BLEND_WEIGHTS, 0), -1);
    EXPECT_EQ(declaration.get_element_count(), 31u);
    // The refusal is reported in exactly one box, and the 31 accepted additions raise none.
    EXPECT_EQ(boxes.count(), 1u);
    ASSERT_NE(declaration.get_d3d_declaration(), nullptr) << "the full array with its end marker is made";
    // 31 elements and the end marker make 32.
    EXPECT_EQ(DeviceElements(declaration.get_d3d_declaration()).size(), 32u);
}

TEST(D3D9VertexDeclaration, ColoursAndCoordinateSetsAreNumberedByTheirPlace) {
    v3dtest::NullDevice device;
    D3D9VertexDeclaration declaration(device.get());
    declaration.add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    // The indices 5 and 7 given to the two colours are not expected back: colours count up in
    // order of appearance and become 0 and 1. The two coordinate sets, both added with index 0,
    // likewise become 0 and 1, while the blend indices keep their given 2.
    declaration.add_element(0, 12, VET_COLOUR, VES_DIFFUSE, 5);
    declaration.add_element(0, 16, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    declaration.add_element(0, 24, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    declaration.add_element(0, 32, VET_COLOUR, VES_SPECULAR, 7);
    declaration.add_element(0, 36, VET_UBYTE4, VES_BLEND_INDICES, 2);
    declaration.add_element(0, 40, VET_SHORT1, VES_NORMAL, 0);
    EXPECT_FALSE(declaration.is_created()) << "made lazily";

    IDirect3DVertexDeclaration9* d3d = declaration.get_d3d_declaration();
    ASSERT_NE(d3d, nullptr);
    auto elements = DeviceElements(d3d);
    ASSERT_EQ(elements.size(), 8u);
    struct Expected {
        BYTE type;
        BYTE usage;
        BYTE index;
    };
    const Expected expected[] = {
        {D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0}, {D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
        {D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0}, {D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1},
        {D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1},  {D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 2},
        {D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0},
    };
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(elements[i].Type, expected[i].type) << i;
        EXPECT_EQ(elements[i].Usage, expected[i].usage) << i;
        EXPECT_EQ(elements[i].UsageIndex, expected[i].index) << i;
        EXPECT_EQ(elements[i].Method, 0) << i;
    }
    EXPECT_EQ(elements[7].Stream, 0xFF) << "end marker";
    EXPECT_EQ(elements[7].Type, D3DDECLTYPE_UNUSED);
    // Comparing the pointers shows that a clean declaration hands out the same device object
    // again.
    EXPECT_EQ(declaration.get_d3d_declaration(), d3d) << "unchanged elements are not translated again";

    // An element added after translation makes the declaration dirty, so the next request builds a
    // new object: eight elements and the marker make 9.
    declaration.add_element(1, 0, VET_FLOAT1, VES_BLEND_WEIGHTS, 0);
    EXPECT_TRUE(declaration.is_dirty());
    EXPECT_EQ(DeviceElements(declaration.get_d3d_declaration()).size(), 9u);
}

TEST(D3D9VertexDeclaration, VertexSizeCountsEveryStream) {
    v3dtest::NullDevice device;
    D3D9VertexDeclaration declaration(device.get());
    declaration.add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    declaration.add_element(1, 0, VET_COLOUR, VES_DIFFUSE, 0);
    declaration.add_element(2, 0, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    // The qualified name bypasses virtual dispatch and runs the base class's calculation; the next
    // line runs the derived one. Both must give 12 + 4 + 8 = 24, where stream 0 alone would give
    // 12.
    EXPECT_EQ(declaration.VertexDeclaration::get_vertex_size(), 24u);
    EXPECT_EQ(declaration.get_vertex_size(), 24u);

    D3D9VertexDeclaration one_stream(device.get());
    one_stream.add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    one_stream.add_element(0, 12, VET_COLOUR, VES_DIFFUSE, 0);
    one_stream.add_element(0, 16, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    one_stream.add_element(0, 24, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    // 12 + 4 + 8 + 8 = 32, with all elements in one stream.
    EXPECT_EQ(one_stream.get_vertex_size(), 32u);
}

TEST(D3D9VertexDeclaration, AWrappedArrayIsMadeAtOnceAndHasNoElements) {
    v3dtest::NullDevice device;
    const D3DVERTEXELEMENT9 array[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                       D3DDECL_END()};
    // This constructor takes a finished device array, so the object exists before anyone asks for
    // it. The engine's own element list stays empty, which is why both the count and the vertex
    // size are 0.
    D3D9VertexDeclaration wrapped(array, device.get());
    EXPECT_TRUE(wrapped.is_created());
    EXPECT_NE(wrapped.get_d3d_declaration(), nullptr);
    EXPECT_EQ(wrapped.get_element_count(), 0u);
    EXPECT_EQ(wrapped.get_vertex_size(), 0u);
}

TEST(D3D9VertexDeclaration, AFailedTranslationReportsAndBindsNothing) {
    v3dtest::ErrorBoxes boxes;
    v3dtest::NullDevice device;
    D3D9VertexDeclaration declaration(device.get());
    declaration.add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    declaration.add_element(0, 12, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    // The forced result sits in the null adapter, outside this declaration, so it stays in force
    // until ResetNullAdapter is called below; without that call it would leak into later tests.
    platform::d3d9::NullAdapter().createDeclarationResult = D3DERR_OUTOFVIDEOMEMORY;
    EXPECT_EQ(declaration.get_d3d_declaration(), nullptr);
    EXPECT_TRUE(boxes.any_contains("CreateVertexShader() is failed!"));
    // 12 bytes of position and 8 of coordinates give 20 without any device object.
    EXPECT_EQ(declaration.get_vertex_size(), 20u) << "falls back to the elements' own sizes";
    platform::d3d9::ResetNullAdapter();

    // Without a device the elements can still be added, but the translation yields null.
    D3D9VertexDeclaration without_device(nullptr);
    without_device.add_element(0, 0, VET_FLOAT3, VES_POSITION, 0);
    EXPECT_EQ(without_device.get_d3d_declaration(), nullptr);
}

}  // namespace
