#pragma once
#include <cstdint>
#include <string>

namespace v3d {
class Texture;
struct Rect;
}  // namespace v3d

// The sex word of the part files: "Male" for the male flag (1), "Female" for anything else.
const char* AvatarSexWord(uint8_t sex);

// A part file's path: the pattern's first "%s" is "./Characters/" and the sex word, the second
// the sex word, then the id as "%04d". Built in 256 bytes: a longer path is cut short and so
// names no file.
std::string AvatarPartPath(const char* pattern, uint8_t sex, int32_t id);
// The same under "./Characters/effect/", with the glow's index after the id.
std::string AvatarGlowPath(const char* pattern, uint8_t sex, int32_t id, int32_t index);

// Whether a part file is there. Missing parts are common (an id without files of its own simply
// shows nothing), so meshes are looked for before the engine would report a failed import.
bool PartFileExists(const std::string& path);

// Loads the part texture under its path, copies it whole into the rectangle of the composite
// skin and releases it again, so that a model keeps only its one skin however many parts it
// wears. False when it does not load or is not exactly the rectangle's size (a copy the skin
// would refuse or clip); the skin is then unchanged.
bool CopyPartTexture(v3d::Texture* skin, const v3d::Rect& rect, const std::string& path);
