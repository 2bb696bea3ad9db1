#pragma once
#include <cstdint>
#include <string>

namespace v3d {
class Entity;
class Texture;
}  // namespace v3d

struct AvatarSkinRects;

// The sex flag of a character: 1 is male, anything else female.
constexpr uint8_t kAvatarMale = 1;

// Sub-mesh slots of a model's mesh: 0 to 16 the body pieces of the base mesh, 17 to 31 the
// slots the builder adds for parts and glows.
constexpr uint32_t kAvatarBasePieces = 17;
constexpr uint32_t kAvatarSlots = 32;

// The part workers: each puts one part of the given id on a built model (its composite skin,
// the skin layout, its entity, its name, the sex) and answers whether the whole part was put
// on. With the avatars off they answer true at once and change nothing. A model without entity,
// mesh or skin is refused. A mesh file that does not load stops the worker (pieces it already
// placed stay); a texture that does not load or is not exactly the size of its rectangle leaves
// the skin as it was and answers false.
bool LoadAvatarHead(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                    const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarHair(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                    const std::string& model_name, uint8_t sex, int32_t id);
// Takes the head gear off; needs only the entity.
bool ClearAvatarCap(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                    const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarCircle(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarGloves(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarBoots(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                     const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarBody(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                    const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarWeapon(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarBow(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                   const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarMainWeapon(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                          const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarAssistantWeapon(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                               const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarShield(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                      const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarLeggins(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                       const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarSleeves(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                       const std::string& model_name, uint8_t sex, int32_t id);
bool LoadAvatarBack(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                    const std::string& model_name, uint8_t sex, int32_t id);

using AvatarWorker = bool (*)(v3d::Texture* skin, const AvatarSkinRects& rects, v3d::Entity* entity,
                              const std::string& model_name, uint8_t sex, int32_t id);
