/*
 * Turns the item at an equipment position into the ordered part operations that show it on a
 * character. EquipAppearanceSteps picks parts and ids from the position and the item's fields
 * without touching a model. AvatarPartWorker then gives the function for a step, to be called in
 * list order with that step's id.
 */
#include "world/avatar_equipment.h"

#include "data/item_base.h"

namespace {

// Equipment positions that show a part.
constexpr int32_t kHeadPosition = 0;
constexpr int32_t kGlovePosition = 2;
constexpr int32_t kBodyPosition = 3;
constexpr int32_t kCuffPosition = 4;
constexpr int32_t kShoesPosition = 6;
constexpr int32_t kLegginsPosition = 7;
constexpr int32_t kMainHandPosition = 10;
constexpr int32_t kOffHandPosition = 11;

// The armour that comes with its own back piece.
constexpr int32_t kArmourWithBack = 2190;
constexpr int32_t kTwoHanded = 1;
constexpr int32_t kBowWeaponKind = 6;

}  // namespace

AvatarWorker AvatarPartWorker(AvatarPart part) {
    switch (part) {
        case AvatarPart::Head:
            return LoadAvatarHead;
        case AvatarPart::Hair:
            return LoadAvatarHair;
        case AvatarPart::Cap:
            return ClearAvatarCap;
        case AvatarPart::Circle:
            return LoadAvatarCircle;
        case AvatarPart::Gloves:
            return LoadAvatarGloves;
        case AvatarPart::Boots:
            return LoadAvatarBoots;
        case AvatarPart::Body:
            return LoadAvatarBody;
        case AvatarPart::Weapon:
            return LoadAvatarWeapon;
        case AvatarPart::Bow:
            return LoadAvatarBow;
        case AvatarPart::MainWeapon:
            return LoadAvatarMainWeapon;
        case AvatarPart::AssistantWeapon:
            return LoadAvatarAssistantWeapon;
        case AvatarPart::Shield:
            return LoadAvatarShield;
        case AvatarPart::Leggins:
            return LoadAvatarLeggins;
        case AvatarPart::Sleeves:
            return LoadAvatarSleeves;
        case AvatarPart::Back:
            return LoadAvatarBack;
    }
    // Reached only by a value outside the enum, as each enumerator returns above; a new AvatarPart
    // needs its own case.
    return nullptr;
}

std::vector<AvatarPartStep> EquipAppearanceSteps(int32_t position, const ItemBase* item, uint8_t hair_style) {
    // An empty position becomes id 0, so gloves, sleeves, boots and leggings need no separate
    // branch for taking an item off.
    const int32_t id = item != nullptr ? item->id : 0;
    switch (position) {
        case kHeadPosition:
            if (item == nullptr) return {{AvatarPart::Cap, 0}, {AvatarPart::Hair, hair_style}};
            // Head gear drawn over the hair is marked by its Hair attribute; any other head item
            // shows nothing and leaves the hair as it is.
            if (item->hair) return {{AvatarPart::Circle, id}};
            return {{AvatarPart::Cap, id}};
        case kGlovePosition:
            return {{AvatarPart::Gloves, id}};
        case kBodyPosition:
            // The back is set with every body change: armour 2190 yields Back 2190 then Body 2190,
            // while changing to 2100 yields Back 0 then Body 2100, so the special back piece does
            // not outlast its armour.
            return {{AvatarPart::Back, id == kArmourWithBack ? kArmourWithBack : 0}, {AvatarPart::Body, id}};
        case kCuffPosition:
            return {{AvatarPart::Sleeves, id}};
        case kShoesPosition:
            return {{AvatarPart::Boots, id}};
        case kLegginsPosition:
            return {{AvatarPart::Leggins, id}};
        case kMainHandPosition:
            // Two-handed items split by skillFlag: 6 goes to Bow, any other value to Weapon.
            // Everything else goes to MainWeapon, including an empty hand, which passes id 0.
            if (item != nullptr && item->hand == kTwoHanded)
                return {{item->skillFlag == kBowWeaponKind ? AvatarPart::Bow : AvatarPart::Weapon, id}};
            return {{AvatarPart::MainWeapon, id}};
        case kOffHandPosition:
            if (item != nullptr && item->slotType == EquipSlotShield) return {{AvatarPart::Shield, id}};
            return {{AvatarPart::AssistantWeapon, id}};
        default:
            return {};
    }
}
