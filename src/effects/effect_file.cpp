/*
 * Reads an effect file from memory into plain records. The layout is two counts, the mesh parts,
 * the emitters, then a track count and the tracks with their timed keys. One cursor runs through
 * all of it, so the readers must be called in that order. Before each risky read the error is set
 * to what comes next and its offset, so a failure leaves the right one behind.
 */
#include "effects/effect_file.h"

#include <cstring>
#include <type_traits>

#include "sbase/byte_cursor.h"

// These types are filled by copying file bytes straight over them, which the language allows only
// for trivially copyable types.
static_assert(std::is_trivially_copyable_v<EffectPartHeader>);
static_assert(std::is_trivially_copyable_v<AnimKey>);
static_assert(std::is_trivially_copyable_v<EmitterParameters>);

namespace {

// The reader's own copy of a record's name, terminated within its field.
void TerminateKeyText(AnimKey& key) {
    // A name that fills its whole field has no terminator, so its last character gives way to one.
    key.name[sizeof key.name - 1] = '\0';
    key.texturePath[sizeof key.texturePath - 1] = '\0';
}

bool ReadEffectKey(sbase::ByteCursor& cursor, AnimKey& key) {
    if (!cursor.Copy(&key, sizeof key)) return false;
    TerminateKeyText(key);
    return true;
}

bool ReadEffectParts(sbase::ByteCursor& cursor, uint32_t count, EffectFileContents& out,
                     EffectFileError& error) {
    error = {"mesh part count", 0};
    // Checked before the resize, so that a false count cannot ask for a huge allocation. Dividing
    // what is left avoids the overflow that multiplying the count could bring.
    if (count > cursor.Left() / kEffectPartFixedBytes) return false;
    out.parts.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        EffectPartRecord& part = out.parts[i];
        const std::string which = "mesh part " + std::to_string(i);
        uint32_t meshSize = 0, textureSize = 0;
        error = {which + " sizes", cursor.Offset()};
        if (!cursor.Word(meshSize) || !cursor.Word(textureSize)) return false;
        // The sizes together with the fixed rest of the record must fit in what is left.
        const size_t rest = sizeof part.header + sizeof part.key;
        error = {which + " mesh and texture sizes", cursor.Offset()};
        // Each subtraction is covered by the test before it; in another order the unsigned values
        // could wrap round to huge ones. With 100 bytes left after the fixed rest and a mesh of
        // 70, a texture of 31 fails.
        if (cursor.Left() < rest || meshSize > cursor.Left() - rest ||
            textureSize > cursor.Left() - rest - meshSize)
            return false;
        // The check above covers these four reads together, so their results are not tested.
        cursor.Bytes(meshSize, part.mesh);
        cursor.Bytes(textureSize, part.texture);
        cursor.Copy(&part.header, sizeof part.header);
        ReadEffectKey(cursor, part.key);
    }
    return true;
}

bool ReadEffectEmitters(sbase::ByteCursor& cursor, uint32_t count, EffectFileContents& out,
                        EffectFileError& error) {
    error = {"emitter count", 4};
    if (count > cursor.Left() / kEffectEmitterFixedBytes) return false;
    out.emitters.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        EffectEmitterRecord& emitter = out.emitters[i];
        uint32_t textureSize = 0;
        const size_t rest = sizeof emitter.parameters + sizeof emitter.key;
        error = {"emitter " + std::to_string(i) + " texture size", cursor.Offset()};
        // The word must be read first, since Left() then no longer includes it.
        if (!cursor.Word(textureSize) || cursor.Left() < rest || textureSize > cursor.Left() - rest)
            return false;
        cursor.Bytes(textureSize, emitter.texture);
        cursor.Copy(&emitter.parameters, sizeof emitter.parameters);
        ReadEffectKey(cursor, emitter.key);
    }
    return true;
}

bool ReadEffectTracks(sbase::ByteCursor& cursor, EffectFileContents& out, EffectFileError& error) {
    uint32_t count = 0;
    error = {"track count", cursor.Offset()};
    if (!cursor.Count(kEffectTrackFixedBytes, count)) return false;
    out.tracks.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        EffectTrackRecord& track = out.tracks[i];
        char name[64];
        uint32_t keys = 0;
        error = {"track " + std::to_string(i) + " name", cursor.Offset()};
        if (!cursor.Copy(name, sizeof name)) return false;
        track.name = EffectFieldText(name, sizeof name);
        error = {"track " + std::to_string(i) + " key count", cursor.Offset()};
        if (!cursor.Count(kEffectKeyBytes, keys)) return false;
        track.keys.resize(keys);
        for (auto& [time, key] : track.keys) {
            cursor.Word(time);
            ReadEffectKey(cursor, key);
        }
    }
    return true;
}

}  // namespace

// The last byte is never taken as text: a field of 4 holding "abcd" gives "abc".
std::string EffectFieldText(const char* field, size_t size) {
    return size == 0 ? std::string() : std::string(field, strnlen(field, size - 1));
}

// Cuts folders and the last extension: "fx/smoke.v2.dds" gives "smoke.v2". A dot before the last
// separator belongs to a folder, so "a.b/smoke" gives "smoke".
std::string EffectTextureName(const AnimKey& key) {
    const std::string path = EffectFieldText(key.texturePath, sizeof key.texturePath);
    const size_t separator = path.find_last_of("\\/");
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = path.find_last_of('.');
    const size_t end = dot == std::string::npos || dot < start ? path.size() : dot;
    return path.substr(start, end - start);
}

bool ParseEffectFile(std::span<const uint8_t> bytes, EffectFileContents& out, EffectFileError& error) {
    out = EffectFileContents{};
    sbase::ByteCursor cursor(bytes);
    uint32_t partCount = 0, emitterCount = 0;
    error = {"counts", 0};
    const bool read = cursor.Word(partCount) && cursor.Word(emitterCount) &&
                      ReadEffectParts(cursor, partCount, out, error) &&
                      ReadEffectEmitters(cursor, emitterCount, out, error) &&
                      ReadEffectTracks(cursor, out, error);
    // A failure partway leaves no half-read records behind. `error` means something only when this
    // returns false, as it is also set on the way to success.
    if (!read) out = EffectFileContents{};
    return read;
}
