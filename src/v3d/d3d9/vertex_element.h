#pragma once
#include <cstdint>

namespace v3d {

// Element type codes.
constexpr uint8_t VET_FLOAT1 = 0;
constexpr uint8_t VET_FLOAT2 = 1;
constexpr uint8_t VET_FLOAT3 = 2;
constexpr uint8_t VET_FLOAT4 = 3;
constexpr uint8_t VET_COLOUR = 4;
constexpr uint8_t VET_SHORT1 = 5;
constexpr uint8_t VET_SHORT2 = 6;
constexpr uint8_t VET_SHORT3 = 7;
constexpr uint8_t VET_SHORT4 = 8;
constexpr uint8_t VET_UBYTE4 = 9;
constexpr uint8_t VET_COLOUR_ARGB = 10;
constexpr uint8_t VET_COLOUR_ABGR = 11;

// Element semantic codes.
constexpr uint8_t VES_POSITION = 0;
constexpr uint8_t VES_NORMAL = 1;
constexpr uint8_t VES_DIFFUSE = 2;
constexpr uint8_t VES_SPECULAR = 3;
constexpr uint8_t VES_TEXTURE_COORDINATES = 4;
constexpr uint8_t VES_TANGENT = 5;
constexpr uint8_t VES_BINORMAL = 6;
constexpr uint8_t VES_BLEND_WEIGHTS = 7;
constexpr uint8_t VES_BLEND_INDICES = 8;

// One entry of a vertex layout: where in which stream's vertex a value of a type lies.
class VertexElement {
public:
    VertexElement(uint16_t source, uint16_t offset, uint8_t type, uint8_t semantic, uint8_t index)
        : source(source), offset(offset), type(type), semantic(semantic), index(index) {}
    // Bytes of the type; 0 for codes that name no type.
    virtual uint32_t get_size() const;
    virtual ~VertexElement() = default;

    uint16_t source;
    uint16_t offset;
    uint8_t type;
    uint8_t semantic;
    uint8_t index;
};

}  // namespace v3d
