#pragma once
#include <cstdint>
#include <string>

namespace v3d {
class Entity;
class Texture;
}  // namespace v3d

struct AvatarModel;
struct AvatarSkinRects;

// Glow slots of the glow model: the weapon glow (right hand) and the body glow, three each.
constexpr uint32_t kWeaponGlowSlot = 17;
constexpr uint32_t kBodyGlowSlot = 20;

// Builds the second model of a character, which draws only glows added onto what lies behind
// it: of its body pieces it keeps the chest and the two gloves, which the glows follow. No glow
// is put on. False, with nothing left behind, when the base mesh does not load or the name is
// taken.
bool BuildAvatarEffectModel(const std::string& name, uint8_t sex, AvatarModel& model);

// The glow workers on a glow model (its skin, the layout, its entity, its name, the sex, the
// glow id). Each glow mesh is loaded anew under its path followed by the model's name, so every
// model holds meshes of its own. With the avatars off they answer true at once; a model without
// entity, mesh or skin is refused.
//
// The body glow: an id of 0 or less takes it off and then looks for files of that id like any
// other. A missing first mesh changes nothing and answers true; a missing second or third mesh
// empties its slot. The texture must be exactly 64 x 64.
bool LoadBodyEffect(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                    const std::string& model_name, uint8_t sex, int32_t id);
// The two-hand and one-hand weapon glows share the weapon glow slots: putting one on replaces
// the other, and an id of 0 or less only takes the glow off.
bool LoadWeaponEffect(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string& model_name, uint8_t sex, int32_t id);
bool LoadMainWeaponEffect(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                          const std::string& model_name, uint8_t sex, int32_t id);
