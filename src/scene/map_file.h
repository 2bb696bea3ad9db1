#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The records of a map file (".hmp"), little-endian and packed as they are stored, and the
// reader that checks every count and size against the bytes the file holds.

#pragma pack(push, 1)

struct MapHeader {
    uint16_t width;   // cells along x, west to east
    uint16_t height;  // cells along z, north to south
    float cellSizeX;
    float cellSizeZ;
    uint32_t reserved12;
    char folderPath[256];  // ends in "/"; its last component is the map's folder under Map
    uint8_t reserved272[1024];
    uint32_t value1296;
    uint8_t reserved1300[8];
};
static_assert(sizeof(MapHeader) == 1308);
static_assert(offsetof(MapHeader, folderPath) == 16);
static_assert(offsetof(MapHeader, value1296) == 1296);

// Render settings for the scene node of the same name. Blend, compare and operation codes
// are the engine's.
struct MapMaterial {
    char name[20];
    uint8_t depthTest;
    uint8_t depthWrite;
    uint8_t reserved22[2];
    uint32_t alphaFunction;
    uint8_t alphaReference;
    uint8_t reserved29[3];
    int32_t cullingMode;
    uint32_t sourceBlend;
    uint32_t destinationBlend;
    uint32_t reserved44;
    uint32_t colourOperation;
    uint32_t colourBlendKind;
    uint32_t colourSource1;
    uint32_t colourSource2;
    float offsetU;
    float offsetV;
    float rotation;
};
static_assert(sizeof(MapMaterial) == 76);
static_assert(offsetof(MapMaterial, cullingMode) == 32);
static_assert(offsetof(MapMaterial, colourBlendKind) == 52);
static_assert(offsetof(MapMaterial, rotation) == 72);

struct MapNodeRecord {
    float position[3];
    float scale[3];
    float orientation[4];  // x, y, z, w
    char texturePath[64];
    char meshPath[64];
    char name[64];
    char parentName[64];  // "root" for a node directly under the scene's root
};
static_assert(sizeof(MapNodeRecord) == 296);
static_assert(offsetof(MapNodeRecord, texturePath) == 40);
static_assert(offsetof(MapNodeRecord, parentName) == 232);

// One vertex of the ground geometry section.
struct GroundVertex {
    float position[3];
    uint32_t colour;
    float uv[4][2];
};
static_assert(sizeof(GroundVertex) == 48);

#pragma pack(pop)

// The largest map: its walk grid fills the 2048 x 2048 buffer.
constexpr uint32_t kMapMaxCells = 128;
constexpr uint32_t kSubCellsPerCell = 16;
constexpr uint32_t kWalkGridBytes = 2048 * 2048;
constexpr uint32_t kCoarseGridBytes = kMapMaxCells * kMapMaxCells;
// A ground block covers 16 x 16 cells; the file stores six vertices per cell.
constexpr uint32_t kBlockCells = 256;
constexpr uint32_t kFileVerticesPerCell = 6;
constexpr uint32_t kBlockFileBytes = kBlockCells * kFileVerticesPerCell * sizeof(GroundVertex);
constexpr uint32_t kMaxGroundBlocks = 300;
// Ground blocks are named this followed by their number in four digits.
constexpr const char* kGroundBlockPrefix = "_terrain_";

// A map file read whole, its sections pointing into the bytes handed to ParseMapFile.
struct MapFileContents {
    MapHeader header{};
    float angle = 0.0f;
    std::vector<MapMaterial> materials;
    std::vector<MapNodeRecord> nodes;
    std::span<const uint8_t> walkGrid;  // 16 * height rows of 16 * width bytes
    // Only with the ground section asked for: the file's block count and its blocks' bytes.
    uint32_t groundBlockCount = 0;
    std::span<const uint8_t> ground;
};

// The whole file at the data path, read at once into a buffer of its size. False when it can't
// be opened or read.
bool ReadMapFileBytes(const std::string& path, std::vector<uint8_t>& out);

// Reads the sections in file order. With `withGround` the ground geometry section follows the
// walk grid and is read too; otherwise nothing after the walk grid is looked at. False, with
// the reason in `error`, for a file that is short, whose width or height is 0 or above 128, or
// whose counts ask for more bytes than are left.
bool ParseMapFile(std::span<const uint8_t> bytes, bool withGround, MapFileContents& out, std::string& error);

// A name field as text: up to the first zero byte, at most size - 1 characters (the field's last
// byte is its terminator).
std::string FieldText(const char* field, size_t size);
