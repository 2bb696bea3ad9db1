#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "effects/emitter_parameters.h"

// The records of an effect file (".rvm"), little-endian and packed as they are stored, and the
// reader that checks every count and size against the bytes the file holds. The file carries
// mesh parts (an embedded .X mesh and its texture), emitters (a texture and emission
// parameters) and the animation tracks that move them.

#pragma pack(push, 1)

// How a mesh part is drawn: its render pass and the pass's first texture state. Blend, compare
// and operation codes are the engine's.
struct EffectPartHeader {
    uint8_t depthTest;
    uint8_t depthWrite;
    uint8_t reserved2[2];
    uint32_t alphaFunction;
    uint8_t alphaReference;
    uint8_t reserved9[3];
    int32_t cullingMode;
    uint32_t sourceBlend;
    uint32_t destinationBlend;
    uint8_t colour[4];  // blue, green, red, alpha: the packed ARGB word as it lies in memory
    uint32_t colourOperation;
    uint32_t colourBlendKind;
    uint32_t colourSource1;
    uint32_t colourSource2;
    float offsetU;
    float offsetV;
    float rotation;
};
static_assert(sizeof(EffectPartHeader) == 56);
static_assert(offsetof(EffectPartHeader, alphaFunction) == 4);
static_assert(offsetof(EffectPartHeader, alphaReference) == 8);
static_assert(offsetof(EffectPartHeader, cullingMode) == 12);
static_assert(offsetof(EffectPartHeader, colour) == 24);
static_assert(offsetof(EffectPartHeader, colourBlendKind) == 32);
static_assert(offsetof(EffectPartHeader, offsetU) == 44);
static_assert(offsetof(EffectPartHeader, rotation) == 52);

// The placement of a part or emitter: its record's key, and each key of an animation track.
struct AnimKey {
    uint8_t kind = 0;  // 0 a mesh part, anything else an emitter
    char name[64] = {};
    // Only the text between its last "\" or "/" and its last "." is used, as the texture's name.
    char texturePath[260] = {};
    uint8_t reserved325[3] = {};
    float position[3] = {};
    float scale[3] = {};
    float rotation[4] = {};  // x, y, z, w
    uint8_t flag = 0;        // carried along, never read
    uint8_t visible = 1;
    uint8_t reserved370[2] = {};
    float colourLevel = 0.0f;
};
static_assert(sizeof(AnimKey) == 376);
static_assert(offsetof(AnimKey, name) == 1);
static_assert(offsetof(AnimKey, texturePath) == 65);
static_assert(offsetof(AnimKey, position) == 328);
static_assert(offsetof(AnimKey, scale) == 340);
static_assert(offsetof(AnimKey, rotation) == 352);
static_assert(offsetof(AnimKey, flag) == 368);
static_assert(offsetof(AnimKey, visible) == 369);
static_assert(offsetof(AnimKey, colourLevel) == 372);

#pragma pack(pop)

// A mesh part as read: the bytes of its .X file and of its image file, its header and its key.
struct EffectPartRecord {
    std::vector<uint8_t> mesh;
    std::vector<uint8_t> texture;
    EffectPartHeader header{};
    AnimKey key;
};

struct EffectEmitterRecord {
    std::vector<uint8_t> texture;
    EmitterParameters parameters{};
    AnimKey key;
};

// One track of the animation section: the part or emitter it moves, and its keys in file order
// with their times in milliseconds.
struct EffectTrackRecord {
    std::string name;
    std::vector<std::pair<uint32_t, AnimKey>> keys;
};

// A whole effect file in file order.
struct EffectFileContents {
    std::vector<EffectPartRecord> parts;
    std::vector<EffectEmitterRecord> emitters;
    std::vector<EffectTrackRecord> tracks;
};

// Smallest sizes of each record, by which the counts are bounded before anything is made.
constexpr size_t kEffectPartFixedBytes = 8 + sizeof(EffectPartHeader) + sizeof(AnimKey);
constexpr size_t kEffectEmitterFixedBytes = 4 + sizeof(EmitterParameters) + sizeof(AnimKey);
constexpr size_t kEffectTrackFixedBytes = 64 + 4;
constexpr size_t kEffectKeyBytes = 4 + sizeof(AnimKey);

// Where a file was refused: what was being read and at which byte offset.
struct EffectFileError {
    std::string what;
    size_t offset = 0;
};

// Reads the sections in file order. False, with the reason and offset in `error` and `out`
// emptied, for a file that ends early or whose counts or sizes ask for more bytes than are
// left. Bytes after the animation section are not looked at.
bool ParseEffectFile(std::span<const uint8_t> bytes, EffectFileContents& out, EffectFileError& error);

// A name or path field as text: up to the first zero byte, at most size - 1 characters (the
// field's last byte is its terminator).
std::string EffectFieldText(const char* field, size_t size);

// The texture name a key's path gives: the text between its last "\" or "/" and its last ".";
// the whole remainder when no "." follows the last separator.
std::string EffectTextureName(const AnimKey& key);
