#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "world/avatar_parts.h"

namespace v3d {
class Entity;
class OctreeSceneNode;
class RenderPass;
class SubMesh;
class Texture;
class TextureState;
}  // namespace v3d

struct AvatarSkinRects;

// One built character model: the entity on its own instance of the sex's base mesh, its node
// under the scene's root, its composite skin, the pass and texture state it is drawn with, and
// the 17 body pieces the base mesh came with, which go back into slots 0 to 16 before the model
// is destroyed. Entity, node and skin all carry the model's name.
struct AvatarModel {
    AvatarModel();
    ~AvatarModel();
    AvatarModel(const AvatarModel&) = delete;
    AvatarModel& operator=(const AvatarModel&) = delete;
    // A model handed on leaves an empty record behind, so it is released only once.
    AvatarModel(AvatarModel&& other) noexcept;
    AvatarModel& operator=(AvatarModel&& other) noexcept;

    std::string name;
    uint8_t sex = 0;
    v3d::Entity* entity = nullptr;
    v3d::OctreeSceneNode* node = nullptr;
    v3d::Texture* skin = nullptr;
    std::unique_ptr<v3d::RenderPass> pass;
    std::unique_ptr<v3d::TextureState> texture_state;
    std::array<v3d::SubMesh*, kAvatarBasePieces> base_pieces{};
};

// The base meshes of the two sexes.
extern const char kAvatarMaleBaseMesh[];
extern const char kAvatarFemaleBaseMesh[];
// The skin every model wears while the avatars are off.
extern const char kAvatarDefaultSkin[];

// Creates the entities "male_nomal" and "female_nomal" from the two base meshes, so that both
// stay loaded and every model gets an instance of its own; false when either does not load.
bool LoadAvatarBaseModels();

// The three steps of the builder: the entity `name` on the sex's base mesh, the node `name`
// under the scene's root, and the skin `name` (blank 128 x 128 ARGB with the avatars on, the
// default skin otherwise). Each answers null when it could not be made.
v3d::Entity* CreateAvatarEntity(const std::string& name, uint8_t sex);
v3d::OctreeSceneNode* CreateAvatarNode(const std::string& name);
v3d::Texture* CreateAvatarSkin(const std::string& name);

// Builds a character model under `name` into `model`, dressed with the head, hair, gloves,
// boots and body of part 0000 when the avatars are on. False, with nothing left behind, when the
// base mesh does not load or the name is taken.
bool BuildAvatarModel(const std::string& name, uint8_t sex, const AvatarSkinRects& rects, AvatarModel& model);

// Undoes a build: puts the base pieces back, frees the parts and glows the model wears, and
// destroys the entity, the node and the skin. Safe on a model that was never built. A built
// model's entity is destroyed only this way: the parts it wears are freed here.
void ReleaseAvatarModel(AvatarModel& model);

// The steps shared with the glow model: pass, texture state, entity, node and skin, the skin
// named as the pass's texture, the entity attached at the origin with the pass and its box.
// With the avatars on, the mesh gets its 15 extra slots and the base pieces are kept.
bool MakeAvatarModel(const std::string& name, uint8_t sex, AvatarModel& model);
