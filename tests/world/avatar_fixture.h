#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "v3d/core/null_engine.h"
#include "v3d/core/rect.h"

namespace v3d {
class Mesh;
class OctreeSceneManager;
class SubMesh;
class Texture;
}  // namespace v3d

namespace avatartest {

// The engine on the null device with the scene "main" as the game's scene, the base models
// loaded, the avatars on, and a ./Characters tree made of links to the generated parts, into
// which a test may link more files under other names.
class AvatarTest : public enginetest::NullEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Links the generated file `from` (relative to Characters/) as `to`.
    void LinkPart(const std::string& to, const std::string& from);
    // Texels of a rectangle of a texture, row by row.
    static std::vector<uint32_t> Texels(v3d::Texture* texture, const v3d::Rect& rect);
    // Every texel of an image file, loaded under a name of its own and released again.
    static std::vector<uint32_t> FileTexels(const std::string& path);
    static const v3d::Matrix4* AnimationOf(const v3d::SubMesh* piece);
    static std::vector<v3d::SubMesh*> Slots(const v3d::Mesh* mesh);

    v3d::OctreeSceneManager* scene = nullptr;
};

}  // namespace avatartest
