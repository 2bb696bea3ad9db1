/*
 * Names, finds and copies the files of avatar parts: the two path builders fill in a caller's
 * pattern, PartFileExists checks the result on disk, and CopyPartTexture brings a texture file's
 * picture into a model's skin.
 */
#include "world/avatar_part_files.h"

#include <cstdio>
#include <filesystem>

#include "platform/win/data_file.h"
#include "v3d/core/rect.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "world/avatar_parts.h"

namespace {

constexpr size_t kPathSize = 256;

}  // namespace

const char* AvatarSexWord(uint8_t sex) { return sex == kAvatarMale ? "Male" : "Female"; }

std::string AvatarPartPath(const char* pattern, uint8_t sex, int32_t id) {
    const std::string directory = std::string("./Characters/") + AvatarSexWord(sex) + "/";
    char path[kPathSize];
    std::snprintf(path, sizeof path, pattern, directory.c_str(), AvatarSexWord(sex), id);
    return path;
}

std::string AvatarGlowPath(const char* pattern, uint8_t sex, int32_t id, int32_t index) {
    const std::string directory = std::string("./Characters/effect/") + AvatarSexWord(sex) + "/";
    char path[kPathSize];
    // Male, id 7 and index 2 turn "%s%s_body_effect_%04d_%d.tms" into
    // "./Characters/effect/Male/Male_body_effect_0007_2.tms". A texture pattern has no place for
    // the index, and snprintf ignores the extra argument.
    std::snprintf(path, sizeof path, pattern, directory.c_str(), AvatarSexWord(sex), id, index);
    return path;
}

bool PartFileExists(const std::string& path) {
    std::error_code error;
    // With the error_code overload a failed file query answers false instead of throwing.
    return std::filesystem::is_regular_file(platform::ResolveDataPath(path), error);
}

bool CopyPartTexture(v3d::Texture* skin, const v3d::Rect& rect, const std::string& path) {
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    if (textures == nullptr || skin == nullptr) return false;
    v3d::Texture* part = textures->load_texture(path, path, 0, false);
    if (part == nullptr) return false;
    // Compared at full size, so edges 64 and 128 take a texture 64 pixels wide and no other.
    const bool fits = static_cast<int64_t>(part->get_width()) == rect.right - rect.left &&
                      static_cast<int64_t>(part->get_height()) == rect.bottom - rect.top;
    if (fits) skin->blt_from(nullptr, part, &rect);
    textures->remove_2d_texture(path);
    return fits;
}
