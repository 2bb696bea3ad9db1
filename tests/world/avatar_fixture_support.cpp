/*
 * Prepares the engine, scene and file tree that avatar tests run in, and reads back texels and
 * animation pointers for them. Setup runs in a fixed order: engine, scene, globals, links, and
 * last the base models, which are loaded from the linked tree. Teardown clears the globals before
 * the engine goes, so they don't point to a dead scene.
 */
#include <filesystem>

#include "platform/d3d9/d3d9.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "v3d/d3d9/d3d9_sub_mesh.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "world/avatar_fixture.h"
#include "world/avatar_model.h"

namespace avatartest {

namespace fs = std::filesystem;

namespace {

// A real folder whose files are links to the generated ones, so that tests can add to it.
void LinkFolder(const fs::path& from, const fs::path& to) {
    // Missing parents such as "effect" are made as well. Subfolders of the source are skipped, so
    // each folder needs its own call.
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.is_regular_file()) fs::create_symlink(entry.path(), to / entry.path().filename());
    }
}

}  // namespace

void AvatarTest::SetUp() {
    NullEngineTest::SetUp();
    ASSERT_TRUE(v3d::initialise_engine(&params_));
    scene = static_cast<v3d::OctreeSceneManager*>(v3d::get_root()->create_scene_manager("main"));
    scene->set_render_system(v3d::get_root()->get_render_system());
    g_pSceneManager = scene;
    g_nAvatar = 1;
    // The path must be absolute, because a relative link target would be resolved from the link's
    // own folder.
    const fs::path content = fs::absolute(testsupport::ContentDir() / "Characters");
    const fs::path here = dir_.path() / "Characters";
    fs::create_directories(here);
    // The base folder is one single link, so a test can take it away with one remove call and
    // leave the generated files alone.
    fs::create_directory_symlink(content / "base", here / "base");
    fs::create_symlink(content / "female_body_2103.rvo", here / "female_body_2103.rvo");
    for (const char* sex : {"Male", "Female"}) {
        LinkFolder(content / sex, here / sex);
        LinkFolder(content / "effect" / sex, here / "effect" / sex);
    }
    ASSERT_TRUE(LoadAvatarBaseModels());
}

void AvatarTest::TearDown() {
    g_nAvatar = 0;
    g_pSceneManager = nullptr;
    NullEngineTest::TearDown();
}

void AvatarTest::LinkPart(const std::string& to, const std::string& from) {
    const fs::path characters = dir_.path() / "Characters";
    // Reads where the existing link points and links there directly, so the new name doesn't
    // depend on the old one. `from` must itself be a link, and `to` must not exist yet; otherwise
    // the filesystem call throws.
    fs::create_symlink(fs::read_symlink(characters / from), characters / to);
}

// The right and bottom edges are exclusive: the rectangle 0, 96, 64, 128 gives 64 x 32 = 2048
// texels. A null texture or a failed lock gives an empty list.
std::vector<uint32_t> AvatarTest::Texels(v3d::Texture* texture, const v3d::Rect& rect) {
    std::vector<uint32_t> out;
    IDirect3DTexture9* native = texture != nullptr ? texture->get_d3d_texture() : nullptr;
    D3DLOCKED_RECT locked{};
    if (native == nullptr || FAILED(native->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return out;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        // Rows are found through the pitch, counted in bytes, since a row may be longer than its
        // visible texels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                            static_cast<size_t>(y) * locked.Pitch);
        out.insert(out.end(), row + rect.left, row + rect.right);
    }
    native->UnlockRect(0);
    return out;
}

std::vector<uint32_t> AvatarTest::FileTexels(const std::string& path) {
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    // The prefix keeps this copy apart from a texture the game code has loaded from the same file.
    v3d::Texture* texture = textures->load_texture("expected:" + path, path, 0, false);
    if (texture == nullptr) return {};
    auto texels = Texels(texture, v3d::Rect(0, 0, static_cast<int32_t>(texture->get_width()),
                                            static_cast<int32_t>(texture->get_height())));
    textures->remove_2d_texture("expected:" + path);
    return texels;
}

const v3d::Matrix4* AvatarTest::AnimationOf(const v3d::SubMesh* piece) {
    // The cast also turns a null piece into null, so an empty slot simply has no animation.
    const auto* d3d9 = dynamic_cast<const v3d::D3D9SubMesh*>(piece);
    return d3d9 != nullptr ? d3d9->get_matrices() : nullptr;
}

std::vector<v3d::SubMesh*> AvatarTest::Slots(const v3d::Mesh* mesh) { return mesh->get_submeshes(); }

}  // namespace avatartest
