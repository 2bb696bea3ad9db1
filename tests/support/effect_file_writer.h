#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Effect files (".rvm") written in memory field by field from their byte offsets, not from the
// client's record types, so that a slip in one does not hide in the other. Every value a test
// does not set has the form a working effect would have.
namespace testsupport {

// The 376-byte key record of a part, an emitter or a track key.
struct EffectKeySpec {
    uint8_t kind = 0;  // 0 mesh part, else emitter
    std::string name;  // written in 64 bytes; longer text fills them without a terminator
    std::string texturePath;
    std::array<float, 3> position{0.0f, 0.0f, 0.0f};
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};  // x, y, z, w
    uint8_t flag = 0;
    uint8_t visible = 1;
    float colourLevel = 0.0f;
};

// The 56-byte header of a mesh part: by default drawn with its texture as it is, double-sided.
struct EffectHeaderSpec {
    uint8_t depthTest = 1;
    uint8_t depthWrite = 1;
    uint32_t alphaFunction = 7;
    uint8_t alphaReference = 0;
    int32_t cullingMode = 0;
    uint32_t sourceBlend = 1;
    uint32_t destinationBlend = 0;
    std::array<uint8_t, 4> colourBytes{255, 255, 255, 255};  // as stored: blue, green, red, alpha
    uint32_t colourOperation = 0;                            // take source 1
    uint32_t colourBlendKind = 0;
    uint32_t colourSource1 = 1;  // the texture
    uint32_t colourSource2 = 2;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
    float rotation = 0.0f;
};

// The 356-byte emission parameters (their first 96 bytes; 260 zero bytes follow).
struct EffectEmitterParametersSpec {
    float life = 1.0f;
    float lifeVariance = 0.0f;
    float speed = 0.0f;
    float speedVariance = 0.0f;
    float spread = 0.0f;
    float rate = 0.0f;
    std::array<float, 3> startColour{1.0f, 1.0f, 1.0f};
    std::array<float, 3> colourVariance{0.0f, 0.0f, 0.0f};
    std::array<float, 3> endColour{1.0f, 1.0f, 1.0f};
    float alphaStart = 1.0f;
    float alphaVariance = 0.0f;
    float alphaEnd = 1.0f;
    float sizeStart = 1.0f;
    float sizeVariance = 0.0f;
    float sizeEnd = 1.0f;
    float gravityStart = 0.0f;
    float gravityVariance = 0.0f;
    float gravityEnd = 0.0f;
};

struct EffectPartSpec {
    std::string mesh;     // the bytes of a .X file
    std::string texture;  // the bytes of an image file
    EffectHeaderSpec header;
    EffectKeySpec key;
};

struct EffectEmitterSpec {
    std::string texture;
    EffectEmitterParametersSpec parameters;
    EffectKeySpec key;  // kind 1 unless set otherwise
};

struct EffectTrackSpec {
    std::string name;  // written in 64 bytes, as a key's name
    std::vector<std::pair<uint32_t, EffectKeySpec>> keys;
};

struct EffectFileSpec {
    std::vector<EffectPartSpec> parts;
    std::vector<EffectEmitterSpec> emitters;
    std::vector<EffectTrackSpec> tracks;
};

// The whole file: counts, part records, emitter records, the animation section.
std::string WriteEffectFile(const EffectFileSpec& spec);

// Where each record of a file written from `spec` begins, and its end: the offsets at which a
// cut leaves only whole records before it.
std::vector<size_t> EffectRecordBoundaries(const EffectFileSpec& spec);

// A .X text file of a square of edge 2 * half in the x-y plane around the origin, textured
// corner to corner, in the frame "Square". With `animationMs` above 0 it carries the animation
// set "Pulse" of that length (the frame moves up by 1 and back), so its mesh has a skeleton.
std::string SquareMeshX(float half, uint32_t animationMs = 0);

// An uncompressed 32-bit Targa image of one colour (0xAARRGGBB), top row first.
std::string SolidTga(int width, int height, uint32_t argb);
// A round spot: the colour at the centre fading to clear at the edge.
std::string SpotTga(int size, uint32_t rgb);

// A key of the given kind and name at a position, the other fields as for a new key.
EffectKeySpec EffectKey(uint8_t kind, const std::string& name, std::array<float, 3> position = {0, 0, 0});

// One small square part of that name in one colour, held in place by a track with keys at 0 and
// `lengthMs`: an effect that ends that long after it shows unless it is held.
EffectFileSpec SquareEffect(const std::string& name, uint32_t argb, uint32_t lengthMs);

// A projectile: the mesh part "ball" (a square of edge 1 with an orange texture "ball_tex",
// drawn additively) and the emitter "trail" (a yellow spot "trail_tex", 80 particles a second
// that live 0.6 s, spray out up to 60 degrees from the up axis and turn red as they fade), each
// moved by a track with keys at 0 and 1000 ms from
// x = -2 to x = 2. The keys' colour levels stay 1.
EffectFileSpec ProjectileEffect();

}  // namespace testsupport
