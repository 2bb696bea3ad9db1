/*
 * Builds effect files, meshes and Targa images as byte strings for tests. The Put helpers append
 * fields to one growing string, and the record writers among them check their own length and abort
 * on a mismatch, since a missing byte would shift everything behind it. WriteEffectFile strings
 * the records together from a spec; EffectRecordBoundaries repeats the same sizes as arithmetic,
 * so a change of layout has to be made in both. SquareEffect and ProjectileEffect only fill specs,
 * which become bytes through WriteEffectFile.
 */
#include "support/effect_file_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {

// Shifting out the low byte first fixes the order whatever the host's own: 376 (0x178) becomes 78
// 01 00 00.
void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutF32(std::string& out, float value) {
    uint32_t bits = 0;
    // Copying the bits keeps the float's pattern, where a cast would convert it to an integer: 1.0
    // is stored as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// A text field of `size` bytes: the text, then zeros; a text of the field's size or more fills it
// without a terminator.
void PutText(std::string& out, const std::string& text, size_t size) {
    std::string field = text.substr(0, std::min(text.size(), size));
    field.resize(size, '\0');
    out += field;
}

// Offsets 0 to 375.
void PutKey(std::string& out, const EffectKeySpec& key) {
    const size_t start = out.size();
    out.push_back(static_cast<char>(key.kind));     // 0
    PutText(out, key.name, 64);                     // 1
    PutText(out, key.texturePath, 260);             // 65
    // The kind byte, 64 and 260 end at 325, so three zeros bring the floats to a multiple of four.
    out.append(3, '\0');                            // 325
    for (float v : key.position) PutF32(out, v);    // 328
    for (float v : key.scale) PutF32(out, v);       // 340
    for (float v : key.rotation) PutF32(out, v);    // 352
    out.push_back(static_cast<char>(key.flag));     // 368
    out.push_back(static_cast<char>(key.visible));  // 369
    out.append(2, '\0');                            // 370
    PutF32(out, key.colourLevel);                   // 372
    if (out.size() - start != 376) std::abort();
}

// Offsets 0 to 55.
void PutHeader(std::string& out, const EffectHeaderSpec& header) {
    const size_t start = out.size();
    out.push_back(static_cast<char>(header.depthTest));                        // 0
    out.push_back(static_cast<char>(header.depthWrite));                       // 1
    out.append(2, '\0');                                                       // 2
    PutU32(out, header.alphaFunction);                                         // 4
    out.push_back(static_cast<char>(header.alphaReference));                   // 8
    out.append(3, '\0');                                                       // 9
    PutU32(out, static_cast<uint32_t>(header.cullingMode));                    // 12
    PutU32(out, header.sourceBlend);                                           // 16
    PutU32(out, header.destinationBlend);                                      // 20
    // Single bytes in stored order, blue first, so they do not go through PutU32 as one colour
    // value.
    for (uint8_t b : header.colourBytes) out.push_back(static_cast<char>(b));  // 24
    PutU32(out, header.colourOperation);                                       // 28
    PutU32(out, header.colourBlendKind);                                       // 32
    PutU32(out, header.colourSource1);                                         // 36
    PutU32(out, header.colourSource2);                                         // 40
    PutF32(out, header.offsetU);                                               // 44
    PutF32(out, header.offsetV);                                               // 48
    PutF32(out, header.rotation);                                              // 52
    if (out.size() - start != 56) std::abort();
}

// Offsets 0 to 355.
void PutParameters(std::string& out, const EffectEmitterParametersSpec& p) {
    const size_t start = out.size();
    // The order in the braces is the order in the file. Swapping two floats keeps the length
    // right, so the check at the end would not notice it.
    for (float v : {p.life, p.lifeVariance, p.speed, p.speedVariance, p.spread, p.rate}) PutF32(out, v);  // 0
    for (float v : p.startColour) PutF32(out, v);     // 24
    for (float v : p.colourVariance) PutF32(out, v);  // 36
    for (float v : p.endColour) PutF32(out, v);       // 48
    for (float v : {p.alphaStart, p.alphaVariance, p.alphaEnd, p.sizeStart, p.sizeVariance, p.sizeEnd,
                    p.gravityStart, p.gravityVariance, p.gravityEnd})
        PutF32(out, v);     // 60
    out.append(260, '\0');  // 96
    if (out.size() - start != 356) std::abort();
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

// The 18 bytes before the texels. Width and height go into 16 bits each, so an edge can be 65535
// at most.
std::string TgaHeader(int width, int height) {
    std::string out;
    out.push_back(0);  // no image id
    out.push_back(0);  // no colour map
    out.push_back(2);  // uncompressed true colour
    out.append(5, '\0');
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, static_cast<uint16_t>(width));
    PutU16(out, static_cast<uint16_t>(height));
    out.push_back(32);
    out.push_back(0x28);  // top row first, eight alpha bits
    return out;
}

// Targa stores blue, green, red, alpha, the reverse of how the value reads: 0xFFFF8020 gives 20 80
// FF FF.
void PutTexel(std::string& out, uint32_t argb) {
    out.push_back(static_cast<char>(argb & 0xFF));
    out.push_back(static_cast<char>((argb >> 8) & 0xFF));
    out.push_back(static_cast<char>((argb >> 16) & 0xFF));
    out.push_back(static_cast<char>(argb >> 24));
}

}  // namespace

std::string WriteEffectFile(const EffectFileSpec& spec) {
    std::string out;
    PutU32(out, static_cast<uint32_t>(spec.parts.size()));
    PutU32(out, static_cast<uint32_t>(spec.emitters.size()));
    for (const EffectPartSpec& part : spec.parts) {
        // Both lengths come before both payloads, so the texture and the header can be found
        // without parsing the mesh.
        PutU32(out, static_cast<uint32_t>(part.mesh.size()));
        PutU32(out, static_cast<uint32_t>(part.texture.size()));
        out += part.mesh;
        out += part.texture;
        PutHeader(out, part.header);
        PutKey(out, part.key);
    }
    for (const EffectEmitterSpec& emitter : spec.emitters) {
        PutU32(out, static_cast<uint32_t>(emitter.texture.size()));
        out += emitter.texture;
        PutParameters(out, emitter.parameters);
        PutKey(out, emitter.key);
    }
    // The track count stands here, not beside the other two at the top, and is written even when
    // it is zero.
    PutU32(out, static_cast<uint32_t>(spec.tracks.size()));
    for (const EffectTrackSpec& track : spec.tracks) {
        PutText(out, track.name, 64);
        PutU32(out, static_cast<uint32_t>(track.keys.size()));
        for (const auto& [time, key] : track.keys) {
            PutU32(out, time);
            PutKey(out, key);
        }
    }
    return out;
}

std::vector<size_t> EffectRecordBoundaries(const EffectFileSpec& spec) {
    std::vector<size_t> out;
    size_t at = 8;
    out.push_back(at);
    for (const EffectPartSpec& part : spec.parts) {
        // Two lengths, the payloads, then header and key: a first part with empty mesh and texture
        // moves the offset from 8 to 448.
        at += 8 + part.mesh.size() + part.texture.size() + 56 + 376;
        out.push_back(at);
    }
    for (const EffectEmitterSpec& emitter : spec.emitters) {
        at += 4 + emitter.texture.size() + 356 + 376;
        out.push_back(at);
    }
    at += 4;
    out.push_back(at);
    for (const EffectTrackSpec& track : spec.tracks) {
        // A track with two keys takes 64 + 4 + 2 * 380 = 828 bytes. The last offset listed equals
        // the size of the written file.
        at += 64 + 4 + track.keys.size() * (4 + 376);
        out.push_back(at);
    }
    return out;
}

std::string SquareMeshX(float half, uint32_t animationMs) {
    const std::string h = Number(half);
    const std::string m = Number(-half);
    std::string text = "xof 0303txt 0032\n";
    if (animationMs > 0) text += "AnimTicksPerSecond { 1000; }\n";
    text += "Frame Square {\n FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n";
    // The corners run bottom left, bottom right, top right, top left; the texture coordinates
    // below keep that order, with v growing downwards.
    text += " Mesh SquareMesh {\n  4;\n  " + m + ";" + m + ";0.0;,\n  " + h + ";" + m + ";0.0;,\n  " + h +
            ";" + h + ";0.0;,\n  " + m + ";" + h + ";0.0;;\n";
    // Both triangles turn clockwise seen from -z, in line with the normal (0, 0, -1).
    text += "  2;\n  3;0,2,1;,\n  3;0,3,2;;\n";
    text += "  MeshNormals { 1; 0.0;0.0;-1.0;; 2; 3;0,0,0;, 3;0,0,0;; }\n";
    text += "  MeshTextureCoords { 4; 0.0;1.0;, 1.0;1.0;, 1.0;0.0;, 0.0;0.0;; }\n";
    text +=
        "  MeshMaterialList { 1; 2; 0, 0;;\n   Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 1.0;1.0;1.0;; "
        "}\n"
        "  }\n";
    text += " }\n}\n";
    if (animationMs > 0) {
        const std::string end = std::to_string(animationMs);
        // Times are in ticks, 1000 to the second, hence milliseconds. The division drops the
        // remainder: a length of 1000 gives position keys at 0, 500 and 1000 with y at 0, 1 and 0,
        // and 1001 also has its middle at 500.
        const std::string middle = std::to_string(animationMs / 2);
        text +=
            "AnimationSet Pulse {\n Animation {\n  { Square }\n  AnimationKey { 2; 3;\n   "
            "0;3;0.0,0.0,0.0;;,\n   " +
            middle + ";3;0.0,1.0,0.0;;,\n   " + end + ";3;0.0,0.0,0.0;;;\n  }\n }\n}\n";
    }
    return text;
}

std::string SolidTga(int width, int height, uint32_t argb) {
    std::string out = TgaHeader(width, height);
    for (int i = 0; i < width * height; ++i) PutTexel(out, argb);
    return out;
}

std::string SpotTga(int size, uint32_t rgb) {
    std::string out = TgaHeader(size, size);
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Scaled by half the edge, 8 for size 16, so that distance 1 is the border; the added
            // half also keeps a size of 1 from dividing by zero.
            const float dx = (static_cast<float>(x) - centre) / (centre + 0.5f);
            const float dy = (static_cast<float>(y) - centre) / (centre + 0.5f);
            // At size 16 the corners lie farther than 1 from the centre and would go negative
            // without the clamp. The four middle texels reach alpha 232, not 255, because the
            // centre at 7.5 falls between them.
            const float strength = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const auto alpha = static_cast<uint32_t>(strength * 255.0f);
            // Only alpha fades; clear texels keep the full colour, so filtering at the rim mixes
            // in no black.
            PutTexel(out, (alpha << 24) | (rgb & 0xFFFFFF));
        }
    }
    return out;
}

EffectKeySpec EffectKey(uint8_t kind, const std::string& name, std::array<float, 3> position) {
    EffectKeySpec key;
    key.kind = kind;
    key.name = name;
    key.position = position;
    return key;
}

EffectFileSpec SquareEffect(const std::string& name, uint32_t argb, uint32_t lengthMs) {
    EffectFileSpec spec;
    EffectPartSpec square;
    square.mesh = SquareMeshX(0.5f);
    square.texture = SolidTga(2, 2, argb);
    square.key = EffectKey(0, name);
    square.key.texturePath = "Effect\\textures\\" + name + ".tga";
    spec.parts.push_back(square);
    EffectTrackSpec track;
    // The name is what joins a track to its part in the spec, so it has to equal the name in the
    // part's key.
    track.name = name;
    track.keys.emplace_back(0, EffectKey(0, name));
    track.keys.emplace_back(lengthMs, EffectKey(0, name));
    spec.tracks.push_back(track);
    return spec;
}

EffectFileSpec ProjectileEffect() {
    EffectFileSpec spec;
    EffectPartSpec ball;
    ball.mesh = SquareMeshX(0.5f);
    ball.texture = SpotTga(16, 0xFF8020);
    ball.header.depthWrite = 0;
    ball.header.sourceBlend = 4;  // source alpha
    ball.header.destinationBlend = 1;
    ball.key = EffectKey(0, "ball");
    ball.key.texturePath = "Effect\\textures\\ball_tex.tga";
    ball.key.colourLevel = 1.0f;
    spec.parts.push_back(ball);

    EffectEmitterSpec trail;
    trail.texture = SpotTga(16, 0xFFE040);
    trail.parameters.life = 0.6f;
    trail.parameters.speed = 5.0f;
    trail.parameters.speedVariance = 1.0f;
    trail.parameters.spread = 60.0f;
    // With a life of 0.6 s this keeps about 48 particles alive at once.
    trail.parameters.rate = 80.0f;
    trail.parameters.endColour = {1.0f, 0.3f, 0.0f};
    trail.parameters.alphaEnd = 0.0f;
    trail.parameters.sizeStart = 0.5f;
    trail.parameters.sizeEnd = 0.5f;
    trail.parameters.gravityStart = trail.parameters.gravityEnd = -0.05f;
    trail.key = EffectKey(1, "trail");
    // Forward slashes here and backslashes for the ball, so one file carries both forms of path.
    trail.key.texturePath = "Effect/textures/trail_tex.tga";
    trail.key.colourLevel = 1.0f;
    spec.emitters.push_back(trail);

    // Name and kind must agree with the two keys above. Both tracks cover 4 units in 1000 ms, so
    // ball and trail move together.
    for (const auto& [name, kind] : {std::pair<const char*, uint8_t>{"ball", 0}, {"trail", 1}}) {
        EffectTrackSpec track;
        track.name = name;
        for (const auto& [time, x] : {std::pair<uint32_t, float>{0, -2.0f}, {1000, 2.0f}}) {
            EffectKeySpec key = EffectKey(kind, name, {x, 0.0f, 0.0f});
            // A new key has level 0, so each track key needs it set, not just the keys of the part
            // and the emitter.
            key.colourLevel = 1.0f;
            track.keys.emplace_back(time, key);
        }
        spec.tracks.push_back(track);
    }
    return spec;
}

}  // namespace testsupport
