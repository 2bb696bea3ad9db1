/*
 * Writes effect files in memory from a spec, runs them through ParseEffectFile and compares the
 * records that come back with the values put in. FullSpec supplies the well-formed sample, which
 * one test reads back field by field and two others cut short or overwrite in place.
 * EffectRecordBoundaries gives the offsets for that damage, so it has to be given the same spec
 * the bytes were written from. The remaining cases cover an empty effect, text that fills its
 * fixed-size field and the reduction of a texture path to a bare name.
 */
#include "effects/effect_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "support/effect_file_writer.h"

namespace {

using testsupport::EffectFileSpec;
using testsupport::EffectKeySpec;

// Returns a view, not a copy, so the string has to outlive every use of the span. A temporary
// argument lasts only until the end of the full expression that holds the call.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Goes by the vector's length rather than a terminator, so zero bytes would be kept and compared
// too.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A file with two parts, two emitters and two tracks whose every field has a value of its own.
EffectFileSpec FullSpec() {
    EffectFileSpec spec;
    for (int i = 0; i < 2; ++i) {
        testsupport::EffectPartSpec part;
        part.mesh = "mesh bytes " + std::to_string(i);
        // Part 0 gets "aaaaa" and part 1 "bbbbbb". The lengths differ as well as the letters, so a
        // size taken from the wrong record shows up in the comparison.
        part.texture = std::string(5 + i, static_cast<char>('a' + i));
        part.header.depthTest = 0;
        part.header.depthWrite = 1;
        part.header.alphaFunction = 12 + i;
        part.header.alphaReference = 200;
        part.header.cullingMode = -7;
        part.header.sourceBlend = 5;
        part.header.destinationBlend = 6;
        part.header.colourBytes = {1, 2, 3, 4};
        part.header.colourOperation = 8;
        part.header.colourBlendKind = 9;
        part.header.colourSource1 = 10;
        part.header.colourSource2 = 11;
        part.header.offsetU = 0.25f;
        part.header.offsetV = -0.5f;
        part.header.rotation = 1.5f;
        part.key = testsupport::EffectKey(0, "part" + std::to_string(i), {1.0f + i, 2.0f, 3.0f});
        part.key.texturePath = "x\\y\\tex" + std::to_string(i) + ".dds";
        part.key.scale = {4.0f, 5.0f, 6.0f};
        part.key.rotation = {0.1f, 0.2f, 0.3f, 0.9f};
        part.key.flag = 7;
        part.key.visible = 0;
        part.key.colourLevel = 0.75f;
        spec.parts.push_back(part);
    }
    for (int i = 0; i < 2; ++i) {
        testsupport::EffectEmitterSpec emitter;
        emitter.texture = "emitter texture " + std::to_string(i);
        emitter.parameters.life = 2.0f + i;
        emitter.parameters.rate = 30.0f;
        emitter.parameters.startColour = {0.1f, 0.2f, 0.3f};
        emitter.parameters.endColour = {0.4f, 0.5f, 0.6f};
        emitter.parameters.gravityEnd = -1.25f;
        emitter.key = testsupport::EffectKey(1, "emitter" + std::to_string(i));
        spec.emitters.push_back(emitter);
    }
    for (int i = 0; i < 2; ++i) {
        testsupport::EffectTrackSpec track;
        track.name = "part" + std::to_string(i);
        // The keys are named k0 and k1, unlike the track, so a track name read out of a key would
        // be noticed. The second key's time is 250 for track 0 and 251 for track 1.
        track.keys = {{0, testsupport::EffectKey(0, "k0")},
                      {250 + i, testsupport::EffectKey(0, "k1", {9, 8, 7})}};
        spec.tracks.push_back(track);
    }
    return spec;
}

// The checks below look at index 1 of each list. The second record is found only if the first
// one's variable-length data was stepped over by exactly the right amount.
TEST(EffectFile, ReadsEveryFieldTheWriterPutsAtItsOffset) {
    const EffectFileSpec spec = FullSpec();
    const std::string bytes = testsupport::WriteEffectFile(spec);
    EffectFileContents file;
    EffectFileError error;
    ASSERT_TRUE(ParseEffectFile(Bytes(bytes), file, error)) << error.what << " at " << error.offset;
    // These sizes are asserted, not just expected, because the code below indexes element 1 and
    // would run out of bounds on a shorter list.
    ASSERT_EQ(file.parts.size(), 2u);
    ASSERT_EQ(file.emitters.size(), 2u);
    ASSERT_EQ(file.tracks.size(), 2u);

    const EffectPartRecord& part = file.parts[1];
    EXPECT_EQ(Text(part.mesh), "mesh bytes 1");
    EXPECT_EQ(Text(part.texture), "bbbbbb");
    EXPECT_EQ(part.header.depthTest, 0);
    EXPECT_EQ(part.header.depthWrite, 1);
    // FullSpec writes 12 + i, so part 1 holds 13.
    EXPECT_EQ(part.header.alphaFunction, 13u);
    EXPECT_EQ(part.header.alphaReference, 200);
    EXPECT_EQ(part.header.cullingMode, -7);
    EXPECT_EQ(part.header.sourceBlend, 5u);
    EXPECT_EQ(part.header.destinationBlend, 6u);
    EXPECT_EQ(part.header.colour[0], 1);
    EXPECT_EQ(part.header.colour[3], 4);
    EXPECT_EQ(part.header.colourOperation, 8u);
    EXPECT_EQ(part.header.colourBlendKind, 9u);
    EXPECT_EQ(part.header.colourSource1, 10u);
    EXPECT_EQ(part.header.colourSource2, 11u);
    EXPECT_FLOAT_EQ(part.header.offsetU, 0.25f);
    EXPECT_FLOAT_EQ(part.header.offsetV, -0.5f);
    EXPECT_FLOAT_EQ(part.header.rotation, 1.5f);

    const AnimKey& key = part.key;
    EXPECT_EQ(key.kind, 0);
    EXPECT_EQ(EffectFieldText(key.name, sizeof key.name), "part1");
    // The path written was x\y\tex1.dds; the directories and the extension are both dropped.
    EXPECT_EQ(EffectTextureName(key), "tex1");
    EXPECT_FLOAT_EQ(key.position[0], 2.0f);
    EXPECT_FLOAT_EQ(key.position[2], 3.0f);
    EXPECT_FLOAT_EQ(key.scale[1], 5.0f);
    EXPECT_FLOAT_EQ(key.rotation[0], 0.1f) << "x comes first";
    EXPECT_FLOAT_EQ(key.rotation[3], 0.9f) << "w comes last";
    EXPECT_EQ(key.flag, 7);
    EXPECT_EQ(key.visible, 0);
    EXPECT_FLOAT_EQ(key.colourLevel, 0.75f);

    const EffectEmitterRecord& emitter = file.emitters[1];
    EXPECT_EQ(Text(emitter.texture), "emitter texture 1");
    EXPECT_FLOAT_EQ(emitter.parameters.life, 3.0f);
    EXPECT_FLOAT_EQ(emitter.parameters.rate, 30.0f);
    EXPECT_FLOAT_EQ(emitter.parameters.startColour[2], 0.3f);
    EXPECT_FLOAT_EQ(emitter.parameters.endColour[0], 0.4f);
    EXPECT_FLOAT_EQ(emitter.parameters.gravityEnd, -1.25f);
    EXPECT_EQ(emitter.key.kind, 1);
    EXPECT_EQ(EffectFieldText(emitter.key.name, sizeof emitter.key.name), "emitter1");

    const EffectTrackRecord& track = file.tracks[1];
    EXPECT_EQ(track.name, "part1");
    ASSERT_EQ(track.keys.size(), 2u);
    EXPECT_EQ(track.keys[1].first, 251u);
    EXPECT_FLOAT_EQ(track.keys[1].second.position[0], 9.0f);
}

TEST(EffectFile, TheTwelveByteEmptyEffectIsValid) {
    const std::string bytes = testsupport::WriteEffectFile({});
    // Three 4-byte counts, for parts, emitters and tracks, are all that remains when there are no
    // records.
    ASSERT_EQ(bytes.size(), 12u);
    EffectFileContents file;
    EffectFileError error;
    EXPECT_TRUE(ParseEffectFile(Bytes(bytes), file, error));
    EXPECT_TRUE(file.parts.empty() && file.emitters.empty() && file.tracks.empty());
}

// Every cut of a file short of its end fails and leaves nothing read, whether it falls on a
// record's boundary or inside one.
TEST(EffectFile, EveryTruncationIsRefusedWithItsOffset) {
    const EffectFileSpec spec = FullSpec();
    const std::string bytes = testsupport::WriteEffectFile(spec);
    std::vector<size_t> cuts = testsupport::EffectRecordBoundaries(spec);
    // The last boundary is the end of the file. It is removed because a cut there leaves the file
    // whole, and that parses.
    ASSERT_EQ(cuts.back(), bytes.size());
    cuts.pop_back();
    // Iterates over a copy because the loop appends to cuts, which could reallocate the vector
    // under its own iterators. For a boundary at 8, the added cuts are 9 and 14.
    for (size_t cut : std::vector<size_t>(cuts)) {
        cuts.push_back(cut + 1);
        cuts.push_back(cut + 6);
    }
    // The two extremes: no bytes at all, and a file lacking only its last byte.
    cuts.push_back(0);
    cuts.push_back(bytes.size() - 1);
    for (size_t cut : cuts) {
        EffectFileContents file;
        EffectFileError error;
        EXPECT_FALSE(ParseEffectFile(Bytes(bytes.substr(0, cut)), file, error)) << "cut at " << cut;
        // The reported offset may equal the cut, where the data runs out, but may not lie beyond
        // it.
        EXPECT_LE(error.offset, cut) << error.what;
        EXPECT_TRUE(file.parts.empty() && file.emitters.empty() && file.tracks.empty()) << "cut at " << cut;
    }
}

// Each case overwrites one 32-bit field of an otherwise valid file. Matching the error text shows
// that the bad number is refused at its own field, not later when some record runs out of data.
TEST(EffectFile, CountsAndSizesBeyondTheBytesLeftAreRefused) {
    const std::string bytes = testsupport::WriteEffectFile(FullSpec());
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // The part count and emitter count take the first 8 bytes. A part opens with its two sizes,
    // hence firstPart and firstPart + 4 in the cases.
    const size_t firstPart = 8;
    // With two parts and two emitters, boundary 2 is where the first emitter starts and boundary 4
    // is where the track count stands.
    const size_t firstEmitter = testsupport::EffectRecordBoundaries(FullSpec())[2];
    const size_t tracks = testsupport::EffectRecordBoundaries(FullSpec())[4];
    // The huge values also probe 32-bit arithmetic: 0x80000000 times any even record size wraps to
    // 0, which would look as if it fits. The whole file's size is too large for a texture because
    // the bytes before it are already used. The key count of track 0 follows the 4-byte track
    // count and a 64-byte name.
    const Case cases[] = {
        {"mesh part count", 0, 10},
        {"mesh part count", 0, 0xFFFFFFFFu},
        {"emitter count", 4, 0x80000000u},
        {"mesh part 0 mesh and texture sizes", firstPart, 0xFFFFFFF0u},
        {"mesh part 0 mesh and texture sizes", firstPart + 4, static_cast<uint32_t>(bytes.size())},
        {"emitter 0 texture size", firstEmitter, 0xFFFFFFFFu},
        {"track count", tracks, 100},
        {"track 0 key count", tracks + 4 + 64, 200},
    };
    for (const Case& c : cases) {
        std::string tampered = bytes;
        // Copied bytewise because the offset need not be a multiple of 4, variable-length data
        // coming before it.
        std::memcpy(tampered.data() + c.offset, &c.value, sizeof c.value);
        EffectFileContents file;
        EffectFileError error;
        EXPECT_FALSE(ParseEffectFile(Bytes(tampered), file, error)) << c.what << " = " << c.value;
        EXPECT_EQ(error.what, c.what);
    }
}

TEST(EffectFile, NamesWithoutTerminatorAreCutAt63) {
    EffectFileSpec spec;
    testsupport::EffectEmitterSpec emitter;
    // 64 characters fill the name field completely and leave no room for a terminator, so the last
    // character has to give way.
    emitter.key = testsupport::EffectKey(1, std::string(64, 'n'));
    emitter.key.texturePath = std::string(300, 'p');
    spec.emitters.push_back(emitter);
    testsupport::EffectTrackSpec track;
    track.name = std::string(64, 't');
    spec.tracks.push_back(track);
    const std::string bytes = testsupport::WriteEffectFile(spec);
    EffectFileContents file;
    EffectFileError error;
    ASSERT_TRUE(ParseEffectFile(Bytes(bytes), file, error));
    EXPECT_EQ(EffectFieldText(file.emitters[0].key.name, 64), std::string(63, 'n'));
    // strlen would run on past the field if no zero had been stored inside it.
    EXPECT_EQ(std::strlen(file.emitters[0].key.name), 63u) << "terminated in its field";
    // Of the 300 characters given, 259 survive. With no separator or dot in the path, the whole
    // remaining text is the name.
    EXPECT_EQ(EffectTextureName(file.emitters[0].key), std::string(259, 'p'));
    EXPECT_EQ(file.tracks[0].name, std::string(63, 't'));
}

TEST(EffectFile, TextureNameIsTheTextBetweenTheLastSeparatorAndTheLastDot) {
    // In a/b\c.d.tga the last separator of either kind leaves c.d.tga, and the last dot then
    // leaves c.d. A dot ahead of the last separator, as in dir.v2\fire, belongs to a directory and
    // cuts nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Effect\\tex\\fire.tga", "fire"},
        {"Effect/tex/fire.tga", "fire"},
        {"a/b\\c.d.tga", "c.d"},
        {"fire.tga", "fire"},
        {"fire", "fire"},
        {"./Effect/fire", "fire"},
        {"dir.v2\\fire", "fire"},
        {"", ""},
        {"Effect\\", ""},
    };
    for (const auto& [path, name] : cases) {
        AnimKey key;
        // strncpy fills the rest of the range with zeros, so these short paths are terminated
        // whatever the key held before.
        std::strncpy(key.texturePath, path, sizeof key.texturePath - 1);
        EXPECT_EQ(EffectTextureName(key), name) << path;
    }
}

}  // namespace
